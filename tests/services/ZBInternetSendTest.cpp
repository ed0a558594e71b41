// Server reports against a real HTTP server on loopback: the forms as a standard parser reads
// them, failures, a silent server, an endless reply and the tuning reply merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSession.h"
#include "backend/net/CurlHttpClient.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/engine/Engine.h"
#include "platform/net/DeviceInfo.h"
#include "platform/net/RecordingHttpClient.h"
#include "platform/store/PrefsStore.h"
#include "TempDir.h"
#include "services/LoopbackServer.h"
#include "services/ZBAds.h"
#include "services/ZBInternetSend.h"
#include "ui/ZBRateUs.h"

namespace pel::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The two markers differ, so a form that sends them in the wrong order fails the comparison, and
// the log search can look for one at a time.
constexpr const char* kMarker1 = "24680";
constexpr const char* kMarker2 = "13579";

// Gives constant answers, so the device name, type, model, language and date fields of a form can
// be compared with the literals in expectedForm.
struct FixedDevice : DeviceInfo {
    std::string deviceName() const override { return "Pixel Test"; }
    std::string deviceType() const override { return "Handheld"; }
    std::string deviceModel() const override { return "PT-1"; }
    std::string systemLanguage() const override { return "Turkish"; }
    std::string localDateTime() const override { return "5/14/2024 1:05:09 PM"; }
};

// A game with the protocol on for the run, posting through curl to `serverBase`.
class ReportGame {
public:
    // Order matters here: the settings file is written before the session is built from it, and
    // the fixed device replaces the real one before start(), because the opening report already
    // carries device values.
    explicit ReportGame(const std::string& serverBase, CurlHttpClient::Timeouts timeouts = {2000, 5000}) {
        const auto settings = dir_ / "settings.json";
        // The stream is a temporary, so it is flushed and closed at the semicolon and the file is
        // complete when the session reads it.
        std::ofstream(settings) << R"({"serverURL":")" << serverBase << R"(","markerValue1":")" << kMarker1
                                << R"(","markerValue2":")" << kMarker2 << R"("})";
        GameOptions options;
        options.seed = 7;
        options.developerMode = true;
        options.internetSend = true;
        options.settingsPath = settings;
        // The timeouts are captured by copy, because the stored factory can outlive the
        // constructor's parameter.
        options.makeHttpClient = [timeouts] { return std::make_unique<CurlHttpClient>(timeouts); };
        session_ = std::make_unique<GameSession>(options);
        session_->engine().setDeviceInfo(std::make_unique<FixedDevice>());
        session_->start();
    }

    MainControl& mc() { return session_->mainControl(); }
    Engine& engine() { return session_->engine(); }
    GameSession& session() { return *session_; }
    // Frames of 1/60 s with a short real pause between them so the transfers can move; bounded.
    bool pump(const std::function<bool()>& done, int maxFrames = 3000) {
        // With the default of 3000 frames the wait gives up after 50 seconds of game time and at
        // least 6 seconds of real time. A condition that never holds turns the call into a plain
        // delay: 90 frames are 1.5 seconds of play, and the false result is then ignored.
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before the step, so a condition that already holds costs no frame and leaves
            // the game as it was.
            if (done()) return true;
            session_->step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last look, since the final step may have met the condition.
        return done();
    }
    // True once no post is pending, whether it succeeded or failed. An empty journal counts as not
    // done, otherwise a wait begun before the first post would end at once.
    bool allReportsDone() {
        for (const ReportPost& p : mc().reports())
            if (p.outcome == "pending") return false;
        return !mc().reports().empty();
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        for (const LogLine& l : engine().log().lines()) out.push_back(l.text);
        return out;
    }
    // Prints the offending line on failure. Bodies of replies are logged too, so this also covers
    // a server that sends the form back.
    void expectNoMarkerInLog() {
        for (const std::string& line : logLines()) {
            EXPECT_EQ(line.find(kMarker1), std::string::npos) << line;
            EXPECT_EQ(line.find(kMarker2), std::string::npos) << line;
        }
    }

    // "tb", the pairs, the eight standard values, the two markers: the whole form in order.
    Fields expectedForm(const std::string& table, const Fields& pairs) {
        // The player's id, first version and opening count are read from the game when this is
        // called, not when the post left, so they must not change between the two.
        const GameJson& g = mc().zbPrefs->gameJson;
        Fields f{{"tb", table}};
        const Fields standard{{"vl_platform", "Linux"},
                              {"vl_user_local_id", g.userLocalID},
                              {"vl_versiyon", std::to_string(mc().version)},
                              {"vl_user_device_date", "5/14/2024 1:05:09 PM"},
                              {"vl_versiyon_ilk", std::to_string(g.firstVersion)},
                              {"vl_user_other", "Device Name:Pixel Test;Device Type:Handheld;Device Model:PT-1;"},
                              {"vl_acilis_sayisi", std::to_string(g.isOpeningGameCount)},
                              {"vl_language", "Turkish"}};
        // The caller's pairs come before the standard ones, and a name is followed directly by its
        // value. A form without pairs has 1 + 8 * 2 + 2 = 19 fields, and one pair makes it 21.
        for (const Fields* list : {&pairs, &standard})
            for (const auto& [name, value] : *list) {
                f.emplace_back("names[]", name);
                f.emplace_back("values[]", value);
            }
        // Both markers share the field name zb[], so their order alone tells them apart.
        f.emplace_back("zb[]", kMarker1);
        f.emplace_back("zb[]", kMarker2);
        return f;
    }

private:
    // Declared before the session: members are destroyed in reverse order, so the session is gone
    // before the directory with its settings file.
    TempDir dir_;
    std::unique_ptr<GameSession> session_;
};

// An empty JSON object carries no settingNumber, so this reply stays out of the tuning merge. Its
// text is also what the log check for a finished upload looks for.
void okReply(const LoopbackServer::Received&, httplib::Response& res) { res.set_content("{}", "text/plain"); }

// Without a usable base address nothing leaves the device: a post to the bare path "add/" would go
// to a host named "add" with the player's id and both markers.
TEST(ZBInternetSend, WithoutAValidServerAddressNothingIsSentAndOneWarningSaysSo) {
    // A row pairs the two places an address can come from, the settings file and the server
    // option, with the number of posts expected.
    struct Case {
        const char* name;
        const char* settingsURL;  // nullptr: no settings file
        const char* serverFlag;
        std::size_t requests;
    };
    // The count of 3 is the opening report and the level report made at the start, plus the rating
    // report clicked below. No server is started for the last address, because the recording
    // client takes the place of curl.
    const Case cases[] = {
        {"no settings file", nullptr, "", 0},
        {"refused --server, no settings file", nullptr, "ftp://example.org/", 0},
        {"settings address refused", "add", "", 0},
        {"settings address", "http://127.0.0.1:9/appss/", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        GameOptions options;
        options.seed = 7;
        options.developerMode = true;
        options.internetSend = true;
        options.serverURL = c.serverFlag;
        // A null address leaves settingsPath unset, which is how the rows without a settings file
        // are made.
        if (c.settingsURL) {
            options.settingsPath = dir / "settings.json";
            std::ofstream(options.settingsPath)
                << R"({"serverURL":")" << c.settingsURL << R"(","markerValue1":")" << kMarker1 << R"("})";
        }
        // Borrowed pointer: the session owns the client, so it may be used only while the session
        // lives. It stays null until the factory has run, hence the assertion after start().
        RecordingHttpClient* http = nullptr;
        options.makeHttpClient = [&http] {
            auto client = std::make_unique<RecordingHttpClient>();
            http = client.get();
            return client;
        };
        GameSession session(options);
        session.start();
        ASSERT_NE(http, nullptr);
        session.mainControl().zBRateUs->buttonClickedIndex(1);  // one more report
        // Ten frames give a post that was wrongly queued time to show up before the counts are
        // read.
        for (int i = 0; i < 10; ++i) session.step(1.f / 60.f);

        EXPECT_EQ(http->requests().size(), c.requests);
        EXPECT_EQ(session.mainControl().reports().size(), c.requests);
        // The switch was turned on in the options, yet without a usable address the game is
        // expected to have it off again.
        EXPECT_EQ(session.mainControl().isInternetSend, c.requests > 0);
        int warnings = 0;
        for (const LogLine& line : session.engine().log().lines())
            warnings += line.text.find("no valid server address") != std::string::npos;
        EXPECT_EQ(warnings, c.requests > 0 ? 0 : 1);
        for (const auto& r : http->requests()) EXPECT_EQ(r.url, std::string(c.settingsURL) + "add/");
    }
}

// Switched on by other means, a sender without a base address still posts nothing and says so once.
TEST(ZBInternetSend, ASenderWithoutABaseAddressPostsNothing) {
    // The internetSend option is left alone here, so start() posts nothing and the empty request
    // list at the end covers the start as well.
    GameOptions options;
    options.seed = 7;
    RecordingHttpClient* http = nullptr;
    options.makeHttpClient = [&http] {
        auto client = std::make_unique<RecordingHttpClient>();
        http = client.get();
        return client;
    };
    GameSession session(options);
    session.start();
    // Set by hand after start(), past the address check that the previous test exercises, so the
    // sender has to refuse on its own.
    session.mainControl().isInternetSend = true;
    ZBInternetSend& send = *session.mainControl().zBInternetSend;
    for (const char* address : {"", "add/", "http:///x/", "http://host/path", "http://a b/"}) {
        send.sendSiteURL = address;
        send.newSendSetting(Enum_TableName::pelmora_rate_us);
        send.sendToServer();
    }
    session.step(1.f / 60.f);
    EXPECT_TRUE(http->requests().empty());
    int warnings = 0;
    // Five refused sends must leave one warning, so the sender has to remember that it has already
    // given it.
    for (const LogLine& line : session.engine().log().lines())
        warnings += line.text == "no valid server address: reports are not sent";
    EXPECT_EQ(warnings, 1);
}

// Compares whole forms as they come off the wire. The two reports of the start are awaited first,
// then a rating, an advert and a level end report are triggered by hand, which makes five posts
// over four tables.
TEST(ZBInternetSend, PostsEachOfTheFourTablesFieldByFieldInOrder) {
    LoopbackServer server(okReply);
    ReportGame game(server.base());
    // Both start reports must be in before the level is read, as the puzzle name and piece count
    // below come from the level then in play.
    ASSERT_TRUE(game.pump([&] { return server.received().size() >= 2; }));
    MainControl& mc = game.mc();
    LevelControl& lc = *mc.levelControl;
    const std::string puzzle = lc.currentJsonLevelPuzzle.puzzleName;
    const std::string pieces = std::to_string(lc.currentJsonLevelPuzzle.puzzleTotal);

    mc.zBRateUs->buttonClickedIndex(1);  // maybe later: -1 stars
    mc.zBAds->servereGonder(0, puzzle + ",");
    game.pump([] { return false; }, 90);  // a second and a half of play for the level time
    // The report carries whole seconds, so the time is cut down, not rounded: 1.5 becomes 1. No
    // frame may run between this line and lc.sendToServer(1), or the two could differ.
    const int seconds = static_cast<int>(lc.currentLevelTime);
    const std::string workers = std::to_string(lc.currentLevel->currentWorkers.size());
    const LevelProperties& steps = *lc.currentLevelProperties;
    // The spelling, spaces and commas repeat what the game sends and must stay as they are. With
    // one worker in the level the text is "Worker Count/Total: 0/1 , Worker Capasity : 1, Income,
    // Speed: 1 , Mahine Count : 1".
    const std::string levelOther = "Worker Count/Total: " + std::to_string(steps.cr_WorkerCountIndex) + "/" + workers +
                                   " , Worker Capasity : " + std::to_string(steps.cr_WorkerCapasityIndex) +
                                   ", Income, Speed: " + std::to_string(steps.cr_SpeedIndex) +
                                   " , Mahine Count : " + std::to_string(steps.cr_MachineCountIndex);
    // A fresh level: the first step of each table.
    EXPECT_EQ(levelOther,
              "Worker Count/Total: 0/" + workers + " , Worker Capasity : 1, Income, Speed: 1 , Mahine Count : 1");
    lc.sendToServer(1);
    // Two conditions are needed: the server has a request before the game has handled its reply,
    // and the journal checks below read the outcome of that reply.
    ASSERT_TRUE(game.pump([&] { return server.received().size() >= 5 && game.allReportsDone(); }));

    const std::vector<LoopbackServer::Received> got = server.received();
    // Listed in the order of sending. The level report of the start has an empty level_other and a
    // time of 0, while the one for the level end has both filled in.
    const std::vector<Fields> expected{
        game.expectedForm("pelmora_app_opening", {}),
        game.expectedForm("pelmora_game_playing", {{"puzzle_name", puzzle},
                                                   {"puzzle_count", pieces},
                                                   {"level_no", "0"},
                                                   {"level_other", ""},
                                                   {"level_status", "0"},
                                                   {"level_time", "0"}}),
        game.expectedForm("pelmora_rate_us", {{"star_count", "-1"}}),
        game.expectedForm("pelmora_ads_showing", {{"level_no", "0"}, {"ads_info", puzzle + ","}}),
        game.expectedForm("pelmora_game_playing", {{"puzzle_name", puzzle},
                                                   {"puzzle_count", pieces},
                                                   {"level_no", "0"},
                                                   {"level_other", levelOther},
                                                   {"level_status", "1"},
                                                   {"level_time", std::to_string(seconds)}}),
    };
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(got.size(), expected.size());
    // Posts of one frame travel on their own connections and may arrive in either order; each
    // form is compared whole, in its own field order.
    std::vector<Fields> arrived;
    for (const auto& g : got) {
        EXPECT_EQ(g.path, "/appss/index.php/app/zb_data/add/");
        arrived.push_back(formFields(g.body));
    }
    std::vector<Fields> wanted = expected;
    // Sorting moves whole forms and leaves the fields inside them alone. The table name comes
    // first and decides the order; the two pelmora_game_playing forms are equal up to level_other,
    // where the empty text sorts first.
    std::sort(arrived.begin(), arrived.end());
    std::sort(wanted.begin(), wanted.end());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "form of " << wanted[i].front().second);
        EXPECT_EQ(arrived[i], wanted[i]);
    }
    // The journal keeps the same forms with the markers masked.
    ASSERT_EQ(mc.reports().size(), 5u);
    // The journal is in order of posting, so its front is the opening report whatever order the
    // server saw.
    const ReportPost& first = mc.reports().front();
    EXPECT_EQ(first.table, "pelmora_app_opening");
    EXPECT_EQ(first.address, server.base() + "add/");
    EXPECT_EQ(first.outcome, "success");
    // One table field, eight standard names with their values, and two markers.
    EXPECT_EQ(first.form.size(), 1u + 16u + 2u);
    EXPECT_EQ(first.form[first.form.size() - 2], std::make_pair(std::string("zb[]"), std::string("*****")));
    EXPECT_EQ(first.form.back(), std::make_pair(std::string("zb[]"), std::string("*****")));
    const std::vector<std::string> log = game.logLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "url : " + server.base() + "add/ - pelmora_app_opening"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Form upload complete! : pelmora_game_playing , {}"), log.end());
    game.expectNoMarkerInLog();
}

TEST(ZBInternetSend, TwoReportsOfOneFrameKeepTheirOwnFormsAndAwkwardTextArrivesIntact) {
    LoopbackServer server(okReply);
    ReportGame game(server.base());
    ASSERT_TRUE(game.pump([&] { return server.received().size() >= 2; }));
    // The name and value hold the characters that form encoding gives a meaning to (&, =, +, % and
    // the space), and the value adds line breaks, a tab and Turkish letters in UTF-8.
    const std::string awkwardName = "a&b=c+d e";
    const std::string awkwardValue = "x & y = z + 1%\nsatır\r\nğüşıöç ĞÜŞİÖÇ\t~end";
    ZBInternetSend& send = *game.mc().zBInternetSend;
    // No frame runs between the two sends, and the sender fills the same lists again for the
    // second. The first post must therefore hold its own copy of its fields.
    send.newSendSetting(Enum_TableName::pelmora_rate_us);
    // Booleans travel as "1" and "0", as the expected form below shows.
    send.addValue("on", true);
    send.addValue("off", false);
    send.sendToServer();
    send.newSendSetting(Enum_TableName::pelmora_ads_showing);
    send.addValue(awkwardName, awkwardValue);
    send.sendToServer();
    ASSERT_TRUE(game.pump([&] { return server.received().size() >= 4; }));

    // The two reports of the start were awaited, so they hold places 0 and 1 and the new ones are
    // at 2 and 3.
    std::vector<LoopbackServer::Received> got = server.received();
    // Two connections may arrive in either order; tell them by table.
    if (formFields(got[2].body).front().second != "pelmora_rate_us") std::swap(got[2], got[3]);
    EXPECT_EQ(formFields(got[2].body), game.expectedForm("pelmora_rate_us", {{"on", "1"}, {"off", "0"}}));
    EXPECT_EQ(formFields(got[3].body), game.expectedForm("pelmora_ads_showing", {{awkwardName, awkwardValue}}));
    // The server's own parser agrees.
    const auto names = got[3].params.equal_range("names[]");
    ASSERT_NE(names.first, names.second);
    EXPECT_EQ(names.first->second, awkwardName);
    EXPECT_EQ(got[3].params.find("values[]")->second, awkwardValue);
    // The sender's list holds the last report alone; "on" and "off" from the first one are gone.
    EXPECT_EQ(send.names, std::vector<std::string>({awkwardName, "vl_platform", "vl_user_local_id", "vl_versiyon",
                                                    "vl_user_device_date", "vl_versiyon_ilk", "vl_user_other",
                                                    "vl_acilis_sayisi", "vl_language"}));
}

TEST(ZBInternetSend, FailedPostsReachTheListenersWithTheBody) {
    // The port is taken from a server that is gone by the end of the inner block, so a connection
    // to it is refused.
    int refusedPort = 0;
    {
        LoopbackServer closed(okReply);
        refusedPort = closed.port();
    }
    // The reply echoes the form, markers and all: the log must still not show them.
    LoopbackServer failing([](const LoopbackServer::Received& got, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken: " + got.body, "text/plain");
    });
    struct Case {
        std::string name;
        std::string base;
        bool echoed;
    };
    for (const Case& c : {Case{"500 with a body", failing.base(), true},
                          Case{"refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/appss/", false}}) {
        SCOPED_TRACE(c.name);
        ReportGame game(c.base);
        // The reports of the start must have failed before the listener is added, or their bodies
        // would be collected too and the count of one below would not hold.
        ASSERT_TRUE(game.pump([&] { return game.allReportsDone(); }));
        std::vector<std::string> bodies;
        ZBInternetSend& send = *game.mc().zBInternetSend;
        send.addEvent_delegate_getToServerData([&](const std::string& body) { bodies.push_back(body); });
        send.newSendSetting(Enum_TableName::pelmora_rate_us);
        send.addValue("star_count", 3);
        send.sendToServer();
        ASSERT_TRUE(game.pump([&] { return !bodies.empty(); }));
        ASSERT_EQ(bodies.size(), 1u);
        const ReportPost& post = game.mc().reports().back();
        if (c.echoed) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(bodies[0].rfind("broken: tb=pelmora_rate_us", 0), 0u);
            // The listener gets the body unmasked. This proves that the markers did come back, so
            // their absence from the log is down to masking.
            EXPECT_NE(bodies[0].find(kMarker1), std::string::npos);
            EXPECT_EQ(post.outcome, "protocol error");
            EXPECT_EQ(post.status, 500);
        } else {
            // Without a connection there is no body, but the listener is still called, with an
            // empty string.
            EXPECT_EQ(bodies[0], "");
            EXPECT_EQ(post.outcome, "connection error");
        }
        bool logged = false;
        // The misspelled text is what the game writes, and the match depends on it.
        for (const std::string& line : game.logLines())
            logged |= line.rfind("Form upload errror!pelmora_rate_us , ", 0) == 0;
        EXPECT_TRUE(logged);
        game.expectNoMarkerInLog();
    }
}

TEST(ZBInternetSend, ASilentServerTimesOutWhileTheGameKeepsTicking) {
    // Atomic because the handler reads it on a server thread, and declared before the server so
    // that it outlives the handler's reference.
    std::atomic<bool> release{false};
    LoopbackServer silent([&](const LoopbackServer::Received&, httplib::Response& res) {
        // Holds the connection until the test ends, at most five seconds.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });
    // Much shorter than the default timeouts, so the posts give up while the handler is still
    // holding the connection.
    ReportGame game(silent.base(), {300, 300});
    const std::uint64_t before = game.engine().loop().frameCount();
    int framesInFlight = 0;
    ASSERT_TRUE(game.pump([&] {
        // Evaluated once before each step, so it counts the frames during which a transfer was
        // open. A client that blocked the frame until the timeout would not get past two.
        framesInFlight += game.engine().http().inFlight() > 0;
        return game.allReportsDone();
    }));
    EXPECT_GT(framesInFlight, 2);
    EXPECT_GT(game.engine().loop().frameCount(), before + 2);
    EXPECT_EQ(game.mc().reports().front().outcome, "connection error");
    bool timedOut = false;
    // A refused connection has the same outcome in the journal, so the log text is what shows that
    // this was a timeout.
    for (const std::string& line : game.logLines()) timedOut |= line.find("timed out") != std::string::npos;
    EXPECT_TRUE(timedOut);
    // Lets the handler leave its loop at the next 10 ms check instead of holding up the end of the
    // test.
    release = true;
}

// The player closes the game while a report waits for its reply: the session goes, and with it
// the curl client and the task waiting on the post, in whatever order teardown takes them.
TEST(ZBInternetSend, AReportInFlightWhenTheGameQuitsEndsWithTheGame) {
    std::atomic<bool> release{false};
    LoopbackServer holding([&](const LoopbackServer::Received&, httplib::Response& res) {
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });
    {
        // The long timeout outlasts the handler's five seconds, so the post cannot end by itself
        // before the quit. The game is on the heap so that it can be destroyed at a chosen moment.
        auto game = std::make_unique<ReportGame>(holding.base(), CurlHttpClient::Timeouts{2000, 20000});
        // Once the server has the request and withholds the reply, the transfer is certain to be
        // open.
        ASSERT_TRUE(game->pump([&] { return !holding.received().empty(); }));
        EXPECT_GT(game->engine().http().inFlight(), 0u);
        EXPECT_EQ(game->mc().reports().front().outcome, "pending");
        game->session().pause();
        game->session().quit();
        // Destroys the session while the reply is still held back. Setting release earlier could
        // let the post finish and the test would miss its case.
        game.reset();
    }
    release = true;
    EXPECT_GE(holding.received().size(), 1u);
}

TEST(ZBInternetSend, AnEndlessReplyIsCutAtTheBound) {
    // Written by the server's thread and read by the test, hence atomic.
    std::atomic<std::size_t> served{0};
    LoopbackServer endless([&](const LoopbackServer::Received& got, httplib::Response& res) {
        // Other forms get the ordinary reply, so the reports of the start finish and only the
        // rating report meets the endless one.
        if (got.body.find("pelmora_rate_us") == std::string::npos) return okReply(got, res);
        res.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
            // Stops by itself after 64 MB if nobody hangs up.
            if (offset > (64u << 20)) return false;
            // The offset counts the bytes sent so far, so 64 MB would take 1024 of these chunks.
            const std::string chunk(64 * 1024, 'x');
            served = offset + chunk.size();
            // A failed write, as after the client hangs up, returns false and ends the stream.
            return sink.write(chunk.data(), chunk.size());
        });
    });
    ReportGame game(endless.base());
    ASSERT_TRUE(game.pump([&] { return game.allReportsDone(); }));
    std::vector<std::size_t> sizes;
    ZBInternetSend& send = *game.mc().zBInternetSend;
    send.addEvent_delegate_getToServerData([&](const std::string& body) { sizes.push_back(body.size()); });
    send.newSendSetting(Enum_TableName::pelmora_rate_us);
    send.sendToServer();
    ASSERT_TRUE(game.pump([&] { return !sizes.empty(); }));
    // The part read before the cut still reaches the listener, so its size lies above zero and
    // within the bound.
    EXPECT_LE(sizes[0], HttpClient::kMaxBodyBytes);
    EXPECT_GT(sizes[0], 0u);
    EXPECT_EQ(game.mc().reports().back().outcome, "data processing error");
    // Less than 64 MB served means that the client ended the transfer, not the provider's own
    // limit.
    EXPECT_LT(served.load(), std::size_t{64} << 20);
}

TEST(ZBInternetSend, TheOpeningReplyIsMergedOnlyWhenItsSettingNumberIsHigher) {
    // The numbers and the switch are what the game must hold after the opening reply. An equal
    // setting number changes nothing, so the 40 and 60 of that row are dropped.
    struct Case {
        std::string name;
        std::string body;
        int settingNumber, percent, interval;
        // Only an explicit 0 turns this off in the rows below; 2, -1 and a missing key leave it
        // on.
        bool publisher;
    };
    // A first install holds 125, 0 percent, 300 s and the analytics switch on.
    const Case cases[] = {
        {"higher",
         R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":40,"reklamKacSaniyedeBirCiksin":60,"isPublishertatics":1})",
         126, 40, 60, true},
        {"equal",
         R"({"settingNumber":125,"reklamOyunSonuCikmaYuzdesi":40,"reklamKacSaniyedeBirCiksin":60,"isPublishertatics":1})",
         125, 0, 300, true},
        {"only settingNumber", R"({"settingNumber":200})", 200, 0, 0, true},
        {"publisher 2", R"({"settingNumber":126,"isPublishertatics":2})", 126, 0, 0, true},
        {"publisher -1", R"({"settingNumber":126,"isPublishertatics":-1})", 126, 0, 0, true},
        {"publisher 0", R"({"settingNumber":126,"reklamOyunSonuCikmaYuzdesi":5,"isPublishertatics":0})", 126, 5, 0,
         false},
        {"not JSON", "<html>Service Unavailable</html>", 125, 0, 300, true},
        {"empty", "", 125, 0, 300, true},
    };
    // A reply with a higher number replaces the advert values as a whole: {"settingNumber":200}
    // leaves the interval at 0, not at the earlier 300. Text that is not JSON and an empty body
    // leave the first values in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](const LoopbackServer::Received& got, httplib::Response& res) {
            // The table is the first field, so a prefix is enough to find the opening report. The
            // level report gets {} and cannot disturb the result.
            res.set_content(got.body.rfind("tb=pelmora_app_opening", 0) == 0 ? c.body : "{}", "text/plain");
        });
        ReportGame game(server.base());
        ASSERT_TRUE(game.pump([&] { return game.allReportsDone(); }));
        game.pump([] { return false; }, 2);  // the listener runs as the task resumes
        const GameJson& g = game.mc().zbPrefs->gameJson;
        EXPECT_EQ(g.settingNumber, c.settingNumber);
        EXPECT_EQ(g.reklamOyunSonuCikmaYuzdesi, c.percent);
        EXPECT_EQ(g.reklamKacSaniyedeBirCiksin, c.interval);
        EXPECT_EQ(g.isPublishertatics, c.publisher);
        // A taken reply is stored at once.
        const std::string stored = game.engine().prefs().getText(ZbPrefs::kKeyGameStr);
        // For a reply that was not taken, the stored record must still show 125.
        EXPECT_NE(stored.find("\"settingNumber\":" + std::to_string(c.settingNumber)), std::string::npos);
    }
}

}  // namespace
}  // namespace pel::test
