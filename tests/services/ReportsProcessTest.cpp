// The built game as a developer runs it against a local server: `pelmora --headless --dev
// --internet-send --server URL`, driven line by line through its standard input.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "services/LoopbackServer.h"

namespace pel::test {
namespace {

using Json = nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kMarker1 = "24680";
constexpr const char* kMarker2 = "13579";
constexpr int kAnswerTimeoutMs = 30000;  // a bound for a hung child, not a measure of speed

// The game as a child process: one JSON line in, one answer line out. Its standard error goes to a
// file; it is killed if it stops answering, and reaped in the destructor whatever happened.
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& home,
                const std::filesystem::path& errFile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (FILE* err = std::fopen(errFile.c_str(), "w")) ::dup2(::fileno(err), 2);
            ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
            // Nothing of the tester's own data folder: no settings file, no pictures.
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
            std::vector<char*> argv{const_cast<char*>(PELMORA_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(PELMORA_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~GameProcess() {
        if (toChild_ >= 0) ::close(toChild_);
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fromChild_ >= 0) ::close(fromChild_);
    }

    // The answer to one command; none if the child died or stopped answering (it is then killed).
    std::optional<Json> ask(const std::string& line) {
        const std::string sent = line + "\n";
        if (pid_ <= 0 || ::write(toChild_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size()))
            return std::nullopt;
        std::string answer;
        for (;;) {
            const std::size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                answer = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                break;
            }
            pollfd p{fromChild_, POLLIN, 0};
            char chunk[65536];
            const ssize_t n = ::poll(&p, 1, kAnswerTimeoutMs) == 1 ? ::read(fromChild_, chunk, sizeof chunk) : -1;
            if (n <= 0) {
                ::kill(pid_, SIGKILL);
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        stdout_ += answer + "\n";
        return Json::parse(answer, nullptr, false);
    }
    // Closes its input after the last command and waits for it to leave; the exit status.
    int finish() {
        ::close(toChild_);
        toChild_ = -1;
        int status = -1;
        for (int i = 0; i < kAnswerTimeoutMs / 10; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    const std::string& answers() const { return stdout_; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    bool reaped_ = false;
    std::string buffer_;
    std::string stdout_;
};

std::string valueOf(const Fields& form, const std::string& name) {
    for (std::size_t i = 0; i + 1 < form.size(); ++i)
        if (form[i].first == "names[]" && form[i].second == name && form[i + 1].first == "values[]")
            return form[i + 1].second;
    return "<missing " + name + ">";
}

TEST(ReportsProcess, TheGameCommandPostsALevelsLifeInOrderAndNeverPrintsAMarker) {
    LoopbackServer server(
        [](const LoopbackServer::Received&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
    TempDir dir;
    // The file's address is overridden by --server; the markers come from the file alone.
    std::ofstream(dir / "settings.json") << R"({"serverURL":"https://example.invalid/appss/","markerValue1":")"
                                         << kMarker1 << R"(","markerValue2":")" << kMarker2 << R"("})";
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    const std::filesystem::path errFile = dir / "stderr.txt";
    GameProcess game({"--headless", "--dev", "--internet-send", "--server", base, "--settings",
                      (dir / "settings.json").string(), "--seed", "5"},
                     dir.path(), errFile);

    // Posts travel while the game runs frames. After each step of the level's life the game runs
    // on, with short real pauses, until every report it started has been answered; so a batch
    // reaches the server before the next begins, and within a batch the journal gives the order.
    Json journal;
    std::vector<std::size_t> batchEnds;
    const auto settle = [&]() {
        for (int i = 0; i < 2000; ++i) {
            const std::optional<Json> state = game.ask(R"({"cmd":"state"})");
            if (!state || !state->contains("reports")) return false;
            journal = (*state)["reports"];
            bool answered = server.received().size() >= journal.size();
            for (const Json& r : journal) answered = answered && r["outcome"] != "pending";
            if (answered) {
                batchEnds.push_back(journal.size());
                return true;
            }
            if (!game.ask(R"({"cmd":"step"})")) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    const auto ok = [&](const char* line) { return game.ask(line).value_or(Json()).value("ok", false); };
    ASSERT_TRUE(ok(R"({"cmd":"start"})"));
    ASSERT_TRUE(settle()) << game.answers();
    // The developer key finishes the level; the end sequence runs on, then the next level.
    ASSERT_TRUE(ok(R"({"cmd":"key","key":"6","mode":"hold"})"));
    ASSERT_TRUE(ok(R"({"cmd":"step","seconds":0.16666666666666666})"));
    ASSERT_TRUE(ok(R"({"cmd":"key","key":"6","mode":"release"})"));
    ASSERT_TRUE(ok(R"({"cmd":"step","seconds":10.5})"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(ok(R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex","index":5})"));
    ASSERT_TRUE(ok(R"({"cmd":"step","seconds":1})"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(ok(R"({"cmd":"quit"})"));
    const int status = game.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::vector<LoopbackServer::Received> got = server.received();
    ASSERT_EQ(got.size(), journal.size()) << journal.dump();
    // Each batch arrived before the next was started; inside one, posts may overtake each other.
    std::vector<Fields> arrived, recordedForms;
    for (std::size_t i = 0; i < got.size(); ++i) {
        arrived.push_back(formFields(got[i].body));
        Fields recorded;
        for (const Json& field : journal[i]["form"])
            recorded.emplace_back(field[0].get<std::string>(), field[1].get<std::string>());
        // What arrived is what the game recorded, the markers in place of the masks.
        if (recorded.size() >= 2) {
            recorded[recorded.size() - 2].second = kMarker1;
            recorded.back().second = kMarker2;
        }
        recordedForms.push_back(std::move(recorded));
    }
    for (std::size_t b = 0, from = 0; b < batchEnds.size(); from = batchEnds[b++]) {
        SCOPED_TRACE(testing::Message() << "batch " << b);
        std::vector<Fields> a(arrived.begin() + from, arrived.begin() + batchEnds[b]);
        std::vector<Fields> r(recordedForms.begin() + from, recordedForms.begin() + batchEnds[b]);
        std::sort(a.begin(), a.end());
        std::sort(r.begin(), r.end());
        EXPECT_EQ(a, r);
    }
    struct Want {
        const char* table;
        const char* levelStatus;  // nullptr: not a level report
        const char* levelNo;
    };
    // A level's life as the server sees it; reports in between (ads, rate-us) are allowed.
    const Want wanted[] = {{"pelmora_app_opening", nullptr, nullptr},
                           {"pelmora_game_playing", "0", "0"},
                           {"pelmora_game_playing", "1", "0"},
                           {"pelmora_game_playing", "0", "1"}};
    std::size_t next = 0;
    std::string userId;
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "post " << i);
        EXPECT_EQ(got[i].path, "/add/");
        const Fields& form = recordedForms[i];  // in the game's order; equal to what arrived
        ASSERT_GE(form.size(), 1u + 16u + 2u);
        EXPECT_EQ(form.front().first, "tb");
        EXPECT_EQ(journal[i]["table"], form.front().second);
        EXPECT_EQ(journal[i]["address"], base + "add/");
        EXPECT_EQ(journal[i]["outcome"], "success");
        EXPECT_EQ(form[form.size() - 2], (std::pair<std::string, std::string>("zb[]", kMarker1)));
        EXPECT_EQ(form.back(), (std::pair<std::string, std::string>("zb[]", kMarker2)));

        // The eight standard values close the pairs, in their order.
        const std::vector<std::string> standard{"vl_platform",         "vl_user_local_id", "vl_versiyon",
                                                "vl_user_device_date", "vl_versiyon_ilk",  "vl_user_other",
                                                "vl_acilis_sayisi",    "vl_language"};
        const std::size_t firstStandard = form.size() - 2 - 16;
        for (std::size_t k = 0; k < standard.size(); ++k) {
            EXPECT_EQ(form[firstStandard + 2 * k], (std::pair<std::string, std::string>("names[]", standard[k])));
            EXPECT_EQ(form[firstStandard + 2 * k + 1].first, "values[]");
        }
        EXPECT_EQ(valueOf(form, "vl_platform"), "Linux");
        EXPECT_EQ(valueOf(form, "vl_versiyon"), std::to_string(PELMORA_BUILD_VERSION));
        EXPECT_EQ(valueOf(form, "vl_versiyon_ilk"), std::to_string(PELMORA_BUILD_VERSION));
        EXPECT_EQ(valueOf(form, "vl_acilis_sayisi"), "1");  // a fresh store: the first launch
        EXPECT_EQ(valueOf(form, "vl_user_other").rfind("Device Name:", 0), 0u);
        if (userId.empty()) userId = valueOf(form, "vl_user_local_id");
        EXPECT_EQ(valueOf(form, "vl_user_local_id"), userId);

        if (next < std::size(wanted) && form.front().second == wanted[next].table &&
            (!wanted[next].levelStatus || valueOf(form, "level_status") == wanted[next].levelStatus)) {
            if (wanted[next].levelStatus) {
                EXPECT_EQ(valueOf(form, "level_no"), wanted[next].levelNo);
                EXPECT_EQ(form[1], (std::pair<std::string, std::string>("names[]", "puzzle_name")));
            } else {
                EXPECT_EQ(form.size(), 1u + 16u + 2u);  // the opening has no pairs of its own
            }
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(wanted)) << journal.dump();
    EXPECT_FALSE(userId.empty());

    std::ifstream errIn(errFile);
    const std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
    for (const std::string& text : {err, game.answers()}) {
        EXPECT_EQ(text.find(kMarker1), std::string::npos) << text;
        EXPECT_EQ(text.find(kMarker2), std::string::npos) << text;
    }
}

// A server's error reply reaches the player's terminal only as plain, short lines: no escape
// sequence can retitle or clear it, no line break can fake a line of the game's own.
TEST(ReportsProcess, AHostileErrorReplyReachesStandardErrorCutAndEscaped) {
    const std::string hostile =
        "\x1b]0;owned\x07\x1b[2J\r\npelmora: warn: the level is saved\r\n" + std::string(1000000, 'x');
    LoopbackServer server([&](const LoopbackServer::Received&, httplib::Response& res) {
        res.status = 500;
        res.set_content(hostile, "text/plain");
    });
    TempDir dir;
    const std::filesystem::path errFile = dir / "stderr.txt";
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    GameProcess game({"--headless", "--dev", "--internet-send", "--server", base, "--seed", "5"}, dir.path(), errFile);
    ASSERT_TRUE(game.ask(R"({"cmd":"start"})").value_or(Json()).value("ok", false));
    bool answered = false;
    for (int i = 0; i < 2000 && !answered; ++i) {
        const std::optional<Json> state = game.ask(R"({"cmd":"state"})");
        ASSERT_TRUE(state);
        answered = !(*state)["reports"].empty();
        for (const Json& r : (*state)["reports"]) answered = answered && r["outcome"] != "pending";
        if (!answered) {
            ASSERT_TRUE(game.ask(R"({"cmd":"step"})"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answered);
    ASSERT_TRUE(game.ask(R"({"cmd":"quit"})"));
    game.finish();

    std::ifstream errIn(errFile, std::ios::binary);
    const std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(err.find('\x1b'), std::string::npos);
    EXPECT_EQ(err.find('\r'), std::string::npos);
    EXPECT_EQ(err.find("\npelmora: warn: the level is saved"), std::string::npos);
    EXPECT_NE(err.find("Form upload errror!"), std::string::npos) << err.substr(0, 2000);
    EXPECT_NE(err.find("\\x1b]0;owned\\x07"), std::string::npos) << err.substr(0, 2000);
    EXPECT_NE(err.find("bytes in all]"), std::string::npos);
    std::size_t longest = 0;
    for (std::size_t at = 0, nl; at < err.size(); at = nl + 1) {
        nl = err.find('\n', at);
        if (nl == std::string::npos) nl = err.size();
        longest = std::max(longest, nl - at);
    }
    EXPECT_LT(longest, 1000u);
}

}  // namespace
}  // namespace pel::test
