#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ChildGame.h"
#include "RunCommand.h"
#include "app/QuitSignals.h"
#include "backend/store/SqlitePrefsStore.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using pel::test::ChildGame;

namespace {

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME"};

std::vector<std::string> homeIn(const pel::test::TempDir& dir) { return {"HOME=" + dir.path().string()}; }

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What a store on disk holds of a game: its level and the pieces of the saved level placed.
struct Stored {
    int level = -1;
    std::size_t placed = 0;
};

Stored readStored(const fs::path& file) {
    const pel::SqlitePrefsStore store(file);
    Stored s;
    const Json game = Json::parse(store.getText("gameStr"), nullptr, false);
    if (game.is_object()) s.level = game.value("level", -1);
    const Json puzzle = Json::parse(store.getText("lastPuzzle"), nullptr, false);
    if (puzzle.is_object() && puzzle.contains("sv_completed_picies")) s.placed = puzzle["sv_completed_picies"].size();
    return s;
}

// The level a progress line names ("pelmora: 30.0 s, level 2 (...) ..."), or -1.
int levelOf(const std::string& progress) {
    const std::size_t at = progress.find(", level ");
    return at == std::string::npos ? -1 : std::atoi(progress.c_str() + at + 8);
}

}  // namespace

// Ctrl-C, a closed terminal or a service stop is a player leaving: the headless play pauses,
// quits and commits, says so, and leaves with the status a shell expects of the signal.
TEST(QuitSignal, ThePlayCommandPausesQuitsAndSavesOnEachQuitSignal) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(pel::quitSignalName(sig));
        pel::test::TempDir dir;
        const fs::path prefs = dir / "p.db";
        ChildGame game(PELMORA_BINARY, {"--no-window", "--seconds", "86400", "--seed", "2", "--prefs", prefs.string()},
                       dir / "err.txt", homeIn(dir), kNoDisplay);
        // Well into the second level, so the progress is more than a fresh start would give.
        ASSERT_TRUE(game.waitForLine([](const std::string& l) { return levelOf(l) >= 1; })) << game.err();
        ASSERT_TRUE(game.signal(sig));
        const int status = game.finish();
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << game.err();
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        ASSERT_GE(game.lines().size(), 2u);
        EXPECT_EQ(game.lines().back(), "pelmora: paused and quit; the level is saved");
        const std::string& progress = game.lines()[game.lines().size() - 2];
        EXPECT_NE(game.err().find(std::string(pel::quitSignalName(sig)) + ": pausing and quitting"), std::string::npos)
            << game.err();
        EXPECT_EQ(readStored(prefs).level, levelOf(progress)) << progress;
    }
}

// The driver waits on its input for the next command; the signal ends that wait and the level is
// committed as the state answer showed it.
TEST(QuitSignal, TheDriverWaitingForACommandQuitsAndCommitsOnTerm) {
    pel::test::TempDir dir;
    const fs::path prefs = dir / "p.db";
    ChildGame game(PELMORA_BINARY, {"--headless", "--seed", "3", "--prefs", prefs.string()}, dir / "err.txt",
                   homeIn(dir), {"XDG_DATA_HOME"});
    for (const char* line : {R"({"cmd":"start"})", R"({"cmd":"autoplay","on":true})", R"({"cmd":"step","seconds":300})",
                             R"({"cmd":"state"})"})
        ASSERT_TRUE(game.write(line));
    ASSERT_TRUE(game.waitForLine([](const std::string& l) { return l.find("\"gameJson\"") != std::string::npos; }))
        << game.err();
    const Json state = Json::parse(game.lines().back());
    const int placed = state["puzzle"]["completedPiciesCount"];
    ASSERT_GT(placed, 0);
    ASSERT_TRUE(game.signal(SIGTERM));  // input still open: only the signal can end the wait
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << game.err();
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const Stored stored = readStored(prefs);
    EXPECT_EQ(stored.level, state["gameJson"]["level"].get<int>());
    EXPECT_EQ(stored.placed, static_cast<std::size_t>(placed));
}

// A reader that leaves early (`| head -1`) no longer kills the play: it plays its seconds, quits
// and saves exactly as with a reader to the end.
TEST(QuitSignal, AReaderThatLeavesEarlyCostsNoProgress) {
    pel::test::TempDir dir;
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME='" +
                            dir.path().string() + "' '" + PELMORA_BINARY + "' --no-window --seconds 3000 --seed 2";
    int status = -1;
    const std::string first = pel::test::runCapturing("bash -c \"" + env + " --prefs '" + (dir / "piped.db").string() +
                                                          "' 2>/dev/null | head -1; exit \\${PIPESTATUS[0]}\"",
                                                      &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(first.rfind("pelmora: the bot plays headless", 0), 0u) << first;
    const std::string all = pel::test::runCapturing(env + " --prefs '" + (dir / "full.db").string() + "' 2>/dev/null");
    EXPECT_TRUE(endsWith(all, "the level is saved\n")) << all;
    const Stored piped = readStored(dir / "piped.db"), full = readStored(dir / "full.db");
    EXPECT_GE(full.level, 2);  // several levels, most of them past the last commit point of a killed run
    EXPECT_EQ(piped.level, full.level);
    EXPECT_EQ(piped.placed, full.placed);
}

// In-process, in a child of its own: the dispositions a quit leaves behind.
TEST(QuitSignal, ASecondInterruptQuitsAtOnceAndBrokenPipesAreErrors) {
    EXPECT_EXIT(
        {
            pel::installQuitSignals();
            int fds[2];
            if (::pipe(fds) != 0) std::_Exit(2);
            ::close(fds[0]);
            if (::write(fds[1], "x", 1) != -1 || errno != EPIPE) std::_Exit(3);  // alive, with an error
            std::raise(SIGINT);
            if (pel::quitSignal() != SIGINT) std::_Exit(4);
            std::raise(SIGTERM);  // a later one of another kind changes nothing
            if (pel::quitSignal() != SIGINT) std::_Exit(5);
            std::raise(SIGINT);
            std::_Exit(6);
        },
        testing::KilledBySignal(SIGINT), "");
}

// Lines already read but not yet handled are not handled once a quit is asked.
TEST(QuitSignal, InputEndsAtTheNextLineOnceAQuitIsAsked) {
    EXPECT_EXIT(
        {
            pel::installQuitSignals();
            int fds[2];
            if (::pipe(fds) != 0) std::_Exit(2);
            const char text[] = "one\ntwo\nthree\n";
            if (::write(fds[1], text, sizeof text - 1) != static_cast<ssize_t>(sizeof text - 1)) std::_Exit(3);
            pel::QuitAwareInput input(fds[0]);
            std::string line;
            if (!std::getline(input.stream(), line) || line != "one") std::_Exit(4);
            std::raise(SIGHUP);
            std::_Exit(std::getline(input.stream(), line) ? 5 : 0);
        },
        testing::ExitedWithCode(0), "");
}

// A file size limit that the store runs into is a failed write the store reports, not a silent
// death: the play goes on and its last line says what was really saved.
TEST(QuitSignal, AFileSizeLimitIsAFailedWriteNotADeath) {
    pel::test::TempDir dir;
    int status = -1;
    const std::string out = pel::test::runCapturing(
        "bash -c \"ulimit -f 20; exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME='" +
            dir.path().string() + "' '" + PELMORA_BINARY + "' --no-window --seconds 60 --seed 2 --prefs '" +
            (dir / "p.db").string() + "' 2>/dev/null\"",
        &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << out;
    EXPECT_NE(out.find("pelmora: paused and quit; "), std::string::npos) << out;
}

// The driver's reader going away ends its input: the game quits and commits instead of dying on
// the next answer.
TEST(QuitSignal, TheDriverWhoseReaderLeftQuitsAndCommits) {
    pel::test::TempDir dir;
    const fs::path commands = dir / "in.jsonl";
    {
        std::ofstream in(commands);
        in << R"({"cmd":"start"})" << '\n' << R"({"cmd":"autoplay","on":true})" << '\n';
        // Far more answer than a pipe holds: the reader is gone long before the last line.
        for (int i = 0; i < 200; ++i) in << R"({"cmd":"step","seconds":1})" << '\n' << R"({"cmd":"state"})" << '\n';
    }
    const fs::path prefs = dir / "p.db";
    int status = -1;
    pel::test::runCapturing("bash -c \"env -u XDG_DATA_HOME HOME='" + dir.path().string() + "' '" + PELMORA_BINARY +
                                "' --headless --seed 3 --prefs '" + prefs.string() + "' < '" + commands.string() +
                                "' 2>/dev/null | head -c 1 >/dev/null; exit \\${PIPESTATUS[0]}\"",
                            &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const Stored stored = readStored(prefs);
    EXPECT_EQ(stored.level, 0);  // the started level was committed at the quit
}
