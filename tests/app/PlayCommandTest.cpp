/*
 * Runs the built game as a child process through the shell and judges it by what a player would
 * see: exit status, standard output and standard error. Most tests go through play(), which puts a
 * test's environment and options into one command line and splits the output into lines; the test
 * of refused command lines builds its own. Each test works in a TempDir of its own, to which the
 * stores, pictures and HOME it names point. The progress bar cases are the exception: they call
 * progressBar directly, with no process started.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "platform/resource/ImageCodec.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

struct PlayRun {
    // A wait status as the <sys/wait.h> macros read it, not a plain exit code: 0 can be compared
    // directly, but a code such as 2 must be taken out with WEXITSTATUS.
    int exitStatus = -1;
    std::vector<std::string> out;
    std::string err;
};

// The game as a player starts it: `env` before the binary, `args` after it.
PlayRun play(const pel::test::TempDir& dir, const std::string& env, const std::string& args,
             const std::string& seconds = "1") {
    const fs::path errFile = dir / "stderr.txt";
    // The shell reads env and args as they stand, so callers quote their own paths and may use
    // shell syntax such as $(...). Standard error goes to a file, which leaves only standard
    // output in the captured text; each run in the same folder overwrites that file.
    const std::string command =
        env + " '" + PELMORA_BINARY + "' --seconds " + seconds + " --seed 2 " + args + " 2> '" + errFile.string() + "'";
    PlayRun run;
    const std::string text = pel::test::runCapturing(command, &run.exitStatus);
    std::istringstream lines(text);
    // getline drops the line ends and a final newline adds no empty entry, so out.back() is the
    // last line the game printed.
    for (std::string line; std::getline(lines, line);) run.out.push_back(line);
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace

TEST(PlayCommand, StoreProblemsReachStandardErrorAndTheLastLineTellsTheTruth) {
    pel::test::TempDir dir;
    const fs::path adir = dir / "adir";
    fs::create_directories(adir);
    const fs::path zero = dir / "damaged.db";
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // game opens the file.
    std::ofstream{zero} << "not a database";
    const fs::path notAFolder = dir / "home-file";
    std::ofstream{notAFolder} << "x";
    const std::string movedTo = zero.string() + ".damaged-1";
    struct Case {
        const char* name;
        std::string env;
        std::string args;
        // Empty means that standard error must stay wholly empty, not just lack a warning.
        std::string warning;   // on stderr
        std::string lastLine;  // on stdout, the start of it
    };
    // Every case must exit with 0, even where nothing could be saved: a store problem is reported
    // but does not fail the run. The HOME case passes no --prefs, so the store's place follows
    // from the environment; XDG_DATA_HOME is unset there so that a value inherited from the tester
    // cannot take the place of HOME.
    const Case cases[] = {
        {"a directory", "", "--prefs '" + adir.string() + "'", "cannot use " + adir.string(),
         "pelmora: paused and quit; nothing could be saved: cannot use " + adir.string()},
        {"a damaged file", "", "--prefs '" + zero.string() + "'", "moved it to " + movedTo,
         "pelmora: paused and quit; the level is saved (the damaged store was moved to " + movedTo},
        {"a HOME that is no folder", "env -u XDG_DATA_HOME HOME='" + notAFolder.string() + "'", "",
         "running from memory only",
         "pelmora: paused and quit; nothing could be saved: cannot use " + notAFolder.string()},
        {"a fresh file", "", "--prefs '" + (dir / "fresh.db").string() + "'", "",
         "pelmora: paused and quit; the level is saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayRun run = play(dir, c.env, c.args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        ASSERT_FALSE(run.out.empty());
        // rfind with position 0 can match only at the very start, so this is a "starts with" test;
        // whatever follows the expected text is left open.
        EXPECT_EQ(run.out.back().rfind(c.lastLine, 0), 0u) << run.out.back();
        if (c.warning.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find("pelmora: warn: prefs: "), std::string::npos) << run.err;
        // An empty warning is found at position 0, so this line passes by itself for the fresh
        // file, where the check above has already asked for silence.
        EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    }
}

// Pictures from the player's folder as --picture names them: one of a phone's upper-case
// extension plays; a huge file and a name that is not UTF-8 are refused before any level starts.
TEST(PlayCommand, PicturesAreFoundOrRefusedBeforeALevelStarts) {
    pel::test::TempDir dir;
    const fs::path pictures = dir / "pelmora" / "puzzle_img";
    fs::create_directories(pictures);
    std::vector<std::uint8_t> texels;
    // Four bytes a texel, 64 * 64 * 4 = 16384 in all. The first byte wraps at 256 (i = 37 gives
    // 259, stored as 3), which makes stripes instead of one flat colour.
    for (int i = 0; i < 64 * 64; ++i) texels.insert(texels.end(), {static_cast<std::uint8_t>(i * 7), 90, 160, 255});
    ASSERT_TRUE(pel::writePngFile(pictures / "photo.PNG", pel::Texture("photo", 64, 64, std::move(texels))));
    std::ofstream(pictures / "big.png") << "\x89PNG\r\n\x1a\n";
    // 3 * 2^30 bytes are the 3072 MB the message names. The wide type is needed because 3 << 30
    // does not fit a 32-bit int.
    fs::resize_file(pictures / "big.png", std::uintmax_t{3} << 30);  // sparse
    const std::string env = "XDG_DATA_HOME='" + dir.path().string() + "' HOME='" + dir.path().string() + "'";
    struct Case {
        const char* name;
        std::string args;
        int exitStatus;
        std::string said;  // on stdout when it plays, on stderr when refused
    };
    // The shell's printf turns \351 into the single byte 0xE9, which opens a UTF-8 sequence that
    // never continues. The message is expected to show U+FFFD (EF BF BD) in its place, so what
    // reaches the terminal is valid text.
    const Case cases[] = {
        {"photo.PNG", "--picture photo", 0, "picture \"photo\""},
        {"3 GB", "--picture big", 2, "big.png is 3072 MB, more than a picture file may be (64 MB)"},
        {"not UTF-8", "--picture \"$(printf 'caf\\351')\"", 2, "--picture: the name \"caf\xEF\xBF\xBD\" is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayRun run = play(dir, env, "--no-window " + c.args);
        // A run killed by a signal has no exit code, so this must hold before WEXITSTATUS means
        // anything.
        ASSERT_TRUE(WIFEXITED(run.exitStatus)) << run.exitStatus;
        EXPECT_EQ(WEXITSTATUS(run.exitStatus), c.exitStatus) << run.err;
        if (c.exitStatus == 0) {
            ASSERT_FALSE(run.out.empty());
            EXPECT_NE(run.out.front().find(c.said), std::string::npos) << run.out.front();
        } else {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
            // The streamed text is evaluated only when the check fails, and then out has a line,
            // so front() is never called on an empty vector.
            EXPECT_TRUE(run.out.empty()) << run.out.front();
        }
    }
}

#include "app/ProgressBar.h"

namespace {

TEST(PlayCommandProgress, TheBarFillsWithThePiecesPlacedAndIsFullOnlyWhenAllAre) {
    struct Case {
        long long done, total;
        const char* bar;
    };
    // The cells are rounded down: 62 * 10 / 625 = 0.99 fills none, 63 gives 1.008 and fills one,
    // 624 gives 9.98 and fills nine. Rounding to nearest would show a full bar with a piece still
    // missing. Counts outside the range are held to an empty or full bar, and a total of 0 gives
    // an empty one.
    for (const Case& c : {Case{0, 625, "[----------]"}, Case{62, 625, "[----------]"}, Case{63, 625, "[#---------]"},
                          Case{624, 625, "[#########-]"}, Case{625, 625, "[##########]"},
                          Case{900, 625, "[##########]"}, Case{-5, 625, "[----------]"}, Case{3, 0, "[----------]"}})
        EXPECT_EQ(pel::progressBar(c.done, c.total, 10), c.bar) << c.done << " of " << c.total;
}

// Without a display the bot plays and every report line shows the level, the bar, the pieces,
// the gold and what the bot bought.
TEST(PlayCommandProgress, HeadlessReportsShowTheBarAndTheUpgradesBought) {
    pel::test::TempDir dir;
    // No --no-window here: with the display variables removed, the game has to choose headless
    // play by itself, also on a developer's desktop.
    const PlayRun run =
        play(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" + dir.path().string() + "'",
             "--prefs '" + (dir / "p.db").string() + "'", "300");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    int reports = 0;
    for (const std::string& line : run.out) {
        // Other lines, such as the closing one, are not reports and must not be counted.
        if (line.find(" pieces placed") == std::string::npos) continue;
        ++reports;
        EXPECT_NE(line.find("level 0 (cadi) ["), std::string::npos) << line;
        EXPECT_NE(line.find(" of 625 pieces placed, gold "), std::string::npos) << line;
        EXPECT_NE(line.find(", upgrades bought "), std::string::npos) << line;
    }
    EXPECT_EQ(reports, 10);  // every 30 simulated seconds
    EXPECT_EQ(run.out.back().find("pelmora: paused and quit; "), 0u) << run.out.back();
}

}  // namespace

namespace {

struct Refused {
    const char* name;
    std::string args;
    // A piece of the message that must occur exactly once, so choose text that the rest of the
    // error output does not repeat.
    std::string why;  // on stderr
};

}  // namespace

// Every command line the game refuses, whatever the option, exits with 2 before anything plays,
// with the reason once. Numbers are decimal and whole: no base prefix, no sign on a seed.
TEST(PlayCommand, EveryRefusedCommandLineExitsWithTwoSayingWhyOnce) {
    pel::test::TempDir dir;
    // The default data folder below HOME, which the game uses here because the command unsets
    // XDG_DATA_HOME.
    const fs::path pictures = dir / ".local" / "share" / "pelmora" / "puzzle_img";
    fs::create_directories(pictures);
    std::ofstream(pictures / "bad.png") << "not a picture";
    fs::create_directories(dir / "folder.png");
    const std::string prefs = " --prefs '" + (dir / "p.db").string() + "'";
    // Seconds of 86401 are one past a full day of 86400. The last case gets through option parsing
    // and fails only when bad.png is read, yet it must end the same way as the others.
    const Refused cases[] = {
        {"hexadecimal seconds", "--no-window --seconds 0x10", "--seconds: must be a number of seconds"},
        {"seconds with a sign", "--no-window --seconds +5", "--seconds: must be a number of seconds"},
        {"seconds out of range", "--no-window --seconds 86401", "--seconds: must be a number of seconds"},
        {"hexadecimal screenshot time", "--screenshot '" + (dir / "s.png").string() + "' --after 0x2",
         "--after: must be a number of seconds"},
        {"a negative seed", "--no-window --seed -3", "--seed: must be a whole number"},
        {"an octal-looking seed with junk", "--no-window --seed 010x", "--seed: must be a whole number"},
        {"a version that is no number", "--no-window --version abc", "--version: must be a whole number"},
        {"a version below 1", "--no-window --version 0", "--version: must be a whole number of at least 1"},
        {"an unknown option", "--no-window --sideways", "--sideways"},
        {"an option that needs another", "--no-window --after 2", "--after requires --screenshot"},
        {"a window size out of range", "--size 100x100", "--size must be WxH"},
        {"a scripted press without a screenshot", "--press 6@1", "--press requires --screenshot"},
        {"a scripted key unknown", "--screenshot '" + (dir / "s.png").string() + "' --press Hyper@1", "unknown key"},
        {"a screenshot into no folder", "--screenshot '" + (dir / "no" / "such" / "s.png").string() + "'", "no folder"},
        {"a screenshot onto a folder", "--screenshot '" + (dir / "folder.png").string() + "'",
         "exists and is not a regular file"},
        {"a picture that cannot be read", "--no-window --seconds 1 --picture bad", "not a PNG or JPEG picture"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path errFile = dir / "stderr.txt";
        int status = -1;
        // play() would put its own --seconds and --seed in front; here each case must be the only
        // source of the options it tests.
        const std::string out = pel::test::runCapturing("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME='" +
                                                            dir.path().string() + "' '" + PELMORA_BINARY + "' " +
                                                            c.args + prefs + " 2> '" + errFile.string() + "'",
                                                        &status);
        std::ifstream errIn(errFile);
        const std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status << "\n" << err;
        EXPECT_EQ(out, "");  // nothing played
        const std::size_t first = err.find(c.why);
        EXPECT_NE(first, std::string::npos) << err;
        // The search resumes one character after the first hit. If there was none, npos + 1 wraps
        // to 0 and the whole text is searched again in vain, so only the check above fails.
        EXPECT_EQ(err.find(c.why, first + 1), std::string::npos) << "said more than once:\n" << err;
    }
    EXPECT_FALSE(fs::exists(dir / "no"));  // no folder chain made for a screenshot
}

// The bot's headless play keeps a save of its own beside the player's, so the player's first
// window session still starts at the beginning; --prefs names another.
TEST(PlayCommand, TheBotsHeadlessPlayKeepsItsOwnSave) {
    pel::test::TempDir dir;
    const fs::path folder = dir / "data" / "pelmora";
    // Both ways into headless play: with no flag the missing display decides, with --no-window the
    // option does. The folder is shared, so the second round starts with the save the first one
    // left.
    for (const char* flag : {"", "--no-window"}) {
        SCOPED_TRACE(*flag ? flag : "no display");
        const PlayRun run = play(dir,
                                 "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" + dir.path().string() +
                                     "' XDG_DATA_HOME='" + (dir / "data").string() + "'",
                                 flag, "5");
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(fs::exists(folder / "headless.db"));
        EXPECT_FALSE(fs::exists(folder / "prefs.db"));
    }
}
