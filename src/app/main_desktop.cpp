/*
 * Turns a command line into one of four runs: a balance report, a session of JSON lines on stdin
 * and stdout, play in a window, or headless play by the bot. main keeps numbers as text until the
 * parser has accepted them, then converts them, checks the window size, screenshot target and
 * scripted input, and fills one GameOptions for drive, playInWindow or play. simulate takes only
 * its own few arguments. When no window can be had, main goes on to headless play unless a
 * screenshot was asked for. The runs written here return 2 for a refused argument and 1 for a
 * start or write that failed.
 */
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BalanceRun.h"
#include "app/ConsoleOut.h"
#include "app/DesktopGame.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/PictureOption.h"
#include "app/ProgressBar.h"
#include "app/QuitSignals.h"
#include "app/SessionRunner.h"
#include "app/SessionView.h"
#include "backend/net/CurlHttpClient.h"
#include "backend/window/SdlWindow.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/resource/ImageCodec.h"
#include "puzzle/PuzzlePC.h"

namespace {

// The fixed step of headless play. It does not depend on the machine's speed, so 900 s is 54000
// steps however long they take to compute.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxPlaySeconds = 86400.0;
// Measured in game time, not wall time: a report every 30 s is one every 1800 frames.
constexpr double kProgressEverySeconds = 30.0;
// The help text of --away spells this product out as 315360000, so the two must change together.
constexpr std::int64_t kMaxAwaySeconds = 10LL * 365 * 86400;

// $XDG_DATA_HOME/pelmora/prefs.db, else ~/.local/share/pelmora/prefs.db; empty (a store in memory)
// when neither is known. XDG asks for relative values to be ignored.
std::filesystem::path defaultPrefsPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value such as "data" is not an error: it falls through to HOME, and so does an
    // empty one.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "pelmora" / "prefs.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "pelmora" / "prefs.db";
    // Callers that take parent_path() of the result test for empty first; otherwise their file
    // names would become relative to the working directory.
    return {};
}

// Warnings and errors go to stderr as they happen; stdout belongs to the progress or the answers.
void printProblem(const pel::LogLine& line) {
    if (line.level == pel::LogLevel::Info) return;
    const std::string_view level = pel::logLevelName(line.level);
    // The level name is a string_view, which need not end in a zero byte, so its length goes along
    // as the precision, and that must be an int.
    std::fprintf(stderr, "pelmora: %.*s: %s\n", static_cast<int>(level.size()), level.data(), line.text.c_str());
}

// Without a level or a puzzle this prints "-" and 0 of 0 pieces, but zbPrefs is read without a
// test, so call it only once start-up has finished. play checks that before its first frame.
void printProgress(pel::GameSession& session, const pel::Autoplay& bot, double playedSeconds) {
    pel::MainControl& mc = session.mainControl();
    const pel::LevelControl* lc = mc.levelControl;
    const pel::PuzzlePC* puzzle = lc ? lc->currentPuzzle : nullptr;
    const int placed = puzzle ? puzzle->completedPiciesCount : 0;
    const auto total = puzzle ? puzzle->piciesGameList.size() : 0u;
    pel::printOut("pelmora: %.1f s, level %d (%s) %s %d of %zu pieces placed, gold %d, upgrades bought %d\n",
                  playedSeconds, mc.zbPrefs->gameJson.level, lc ? lc->currentJsonLevelPuzzle.puzzleName.c_str() : "-",
                  pel::progressBar(placed, static_cast<long long>(total)).c_str(), placed, total,
                  mc.zbPrefs->gameJson.goldChain, bot.purchases());
}

// The whole text as a number in decimal digits (no sign, no base prefix, no spaces).
template <class T>
bool wholeNumber(std::string_view text, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // The empty test comes first because front() on an empty view is undefined. The '-' test
    // matters for the signed types, for which from_chars would accept "-3" and "-0". An overflow
    // shows in ec, and leftovers show in stop: "0x10" stops at the x after reading 0. On failure
    // out keeps its old value, so a caller's default survives.
    if (text.empty() || text.front() == '-' || ec != std::errc() || stop != end) return false;
    out = value;
    return true;
}

// Seconds for --seconds and --after: a finite decimal number from 0 to 86400 as a whole.
bool decimalSeconds(std::string_view text, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The general format takes exponents, so "1e3" is 1000 s. from_chars also reads "inf" and
    // "nan", which isfinite turns away, and "5s" fails because stop is not at the end.
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 ||
        value > kMaxPlaySeconds)
        return false;
    out = value;
    return true;
}

// "WxH" with both sides whole numbers from 200 to 4096.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    // The first x splits the text. In "540x960x2" the second part is "960x2", whose reading stops
    // early, so it is refused; a capital X is not found at all.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const auto whole = [](std::string_view part, int& out) {
        const char* end = part.data() + part.size();
        const auto [stop, ec] = std::from_chars(part.data(), end, out);
        return !part.empty() && ec == std::errc() && stop == end && out >= 200 && out <= 4096;
    };
    // Read into locals, because the lambda writes its number before the range is checked. A good
    // width with a bad height then leaves the caller's pair as it was.
    int w = 0, h = 0;
    // For "540x" the second substr starts exactly at the end, which is allowed and gives an empty
    // part; the lambda refuses that.
    if (!whole(std::string_view(text).substr(0, x), w) || !whole(std::string_view(text).substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// Without a window: start, play `seconds` of game time as fast as the machine allows, then pause
// and quit so the level is saved as a player leaving would save it.
int play(const pel::GameOptions& gameOptions, double seconds, const std::string& picture) {
    pel::GameOptions options = gameOptions;
    options.logSink = printProblem;  // from the first line: the store speaks while the session opens it
    pel::GameSession session(options);
    // Chosen before start(), so that a level built during start-up can already use it. A picture
    // that is refused counts as a bad argument, hence 2.
    if (!pel::chooseCommandLinePicture(session, picture)) return 2;
    session.start();
    pel::MainControl& mc = session.mainControl();
    // levelControl is dereferenced right after this test, so an unfinished start-up has to leave
    // here.
    if (!mc.isStartedUp()) {
        std::fprintf(stderr, "pelmora: start-up did not finish\n");
        return 1;
    }
    const pel::LevelControl& lc = *mc.levelControl;
    // Nobody can tap the buttons without a window, so the bot plays: it buys upgrades as they become
    // affordable and moves on at each level end.
    pel::SessionRunner runner(session);
    // The bot must be switched on before bot() is dereferenced below.
    runner.setBot(true);
    const pel::Autoplay& bot = *runner.bot();
    pel::printOut("pelmora: the bot plays headless; level %d, picture \"%s\", %d x %d pieces\n",
                  mc.zbPrefs->gameJson.level, lc.currentJsonLevelPuzzle.puzzleName.c_str(),
                  lc.currentJsonLevelPuzzle.puzzleX, lc.currentJsonLevelPuzzle.puzzleY);
    // A choice still waiting after start() means start-up took up a saved level instead of
    // building a new one.
    if (!lc.chosenPicture().empty())
        pel::printOut("pelmora: a level in progress was resumed; picture \"%s\" comes with the next new level\n",
                      lc.chosenPicture().c_str());
    // Stdout into a pipe or file is buffered in blocks; without the flush these lines could stay
    // unseen for much of the run.
    std::fflush(stdout);

    // Yields the count of full frames and the shorter rest: 0.025 s is one frame of 1/60 s and a
    // last one of about 0.0083 s.
    const auto [whole, last] = pel::splitFrames(seconds, kFrameSeconds);
    // 30 divided by 1/60 need not be exactly 1800 in floating point. Rounding keeps a quotient
    // just below it from being cut to 1799.
    const auto framesPerReport = static_cast<std::int64_t>(std::llround(kProgressEverySeconds / kFrameSeconds));
    // Declared outside the loop because the code after it needs the number of frames played, which
    // is f - 1 however the loop ended. The signal is tested between frames, so a frame under way
    // is completed.
    std::int64_t f = 1;
    for (; f <= whole && pel::quitSignal() == 0; ++f) {
        runner.frame(static_cast<float>(kFrameSeconds));
        // The time is computed from the frame number rather than summed up, so rounding errors do
        // not pile up over a long run.
        if (f % framesPerReport == 0) printProgress(session, bot, static_cast<double>(f) * kFrameSeconds);
    }
    if (pel::quitSignal() != 0) {
        // Reports the stopping point unless the loop has just done so. A signal after 2000 frames
        // leaves f at 2001 and prints 33.3 s; one before the first frame leaves f at 1 and prints
        // nothing.
        if ((f - 1) % framesPerReport != 0) printProgress(session, bot, static_cast<double>(f - 1) * kFrameSeconds);
    } else {
        if (last > 0.0) runner.frame(static_cast<float>(last));
        // The same guard against a doubled last line: 900 s is 54000 frames, a multiple of 1800,
        // so the loop already reported it. 10 s is 600 frames and gets its only report here.
        if (whole % framesPerReport != 0 || last > 0.0) printProgress(session, bot, seconds);
    }

    // Reached by a finished run and by one cut short by a signal, so both save in the same way.
    // The summary is read only after quit().
    session.pause();
    session.quit();
    pel::printOut("pelmora: paused and quit; %s\n", session.saveSummary().c_str());
    return pel::leaveOnQuitSignal();
}

// The balance report: the catalogue's first `levels` levels played headless by `player`, written as
// BASE.csv and BASE.svg (both checked before anything plays).
int simulate(int levels, pel::BalancePlayer player, std::uint64_t seed, const std::string& base) {
    // The endings are appended, not swapped in, so a base of "run.1" gives run.1.csv and
    // run.1.svg.
    const std::filesystem::path csvFile = base + ".csv", svgFile = base + ".svg";
    for (const auto& file : {csvFile, svgFile})
        if (const std::string why = pel::replaceableFileProblem(file); !why.empty()) {
            std::fprintf(stderr, "pelmora: --out: %s\n", why.c_str());
            return 2;
        }
    pel::printOut("pelmora: the %s plays catalogue levels 0 to %d (seed %llu)\n", pel::balancePlayerName(player),
                  levels - 1, static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    pel::BalanceRun run;
    run.count = levels;
    run.player = player;
    run.seed = seed;
    run.onLevel = [levels](const pel::BalanceRow& r, int done) {
        pel::printOut("pelmora: %s level %d, %s %dx%d %s %s: %s%.1f min, %d upgrades, %d gems\n",
                      pel::progressBar(done, levels).c_str(), r.level, r.picture.c_str(), r.gridX, r.gridY,
                      r.format.c_str(), r.shape.c_str(), r.finished ? "" : "given up after ", r.minutes, r.upgrades,
                      r.gems);
        std::fflush(stdout);
    };
    const std::vector<pel::BalanceRow> rows = run.play();
    // Too few rows end the run before either file is written, so a partial table never replaces an
    // earlier report.
    if (static_cast<int>(rows.size()) != levels) {
        std::fprintf(stderr, "pelmora: --simulate: start-up did not finish\n");
        return 1;
    }
    std::string error;
    const std::string csv = pel::balanceCsv(rows), svg = pel::balanceSvg(rows, player);
    // The table goes first and the chart only if that worked; a failure of the chart therefore
    // leaves the new table in place. Both texts are copied into byte vectors because the writer
    // takes bytes.
    if (!pel::writeFileReplacing(csvFile, std::vector<unsigned char>(csv.begin(), csv.end()), &error) ||
        !pel::writeFileReplacing(svgFile, std::vector<unsigned char>(svg.begin(), svg.end()), &error)) {
        std::fprintf(stderr, "pelmora: --simulate: %s\n", error.c_str());
        return 1;
    }
    pel::printOut("pelmora: wrote %s and %s\n", csvFile.string().c_str(), svgFile.string().c_str());
    return pel::leaveOnQuitSignal();
}

// Serves JSON commands from stdin until a quit, the end of input or a signal. The picture and the
// optional renderer are settled before the first command is read, so a failure there produces an
// exit code and no answers.
int drive(const pel::GameOptions& gameOptions, const std::string& picture, bool render) {
    pel::GameOptions options = gameOptions;
    options.logSink = printProblem;  // the store's warnings while it opens reach stderr too
    pel::HeadlessDriver driver(options);
    if (!pel::chooseCommandLinePicture(driver.session(), picture)) return 2;
    // The frame drawer below holds a reference to this local. It is declared after the driver and
    // so destroyed before it, which means no frame may be drawn once run() has returned and the
    // function is leaving.
    std::unique_ptr<pel::SessionView> view;
    if (render) {
        std::string why;
        pel::SdlWindow::Options windowOptions;
        // Nobody watches these frames, so a step should not wait for a display's refresh.
        windowOptions.vsync = false;
        view = pel::SessionView::openOffscreen(windowOptions, &why);
        if (!view) {
            std::fprintf(stderr, "pelmora: --render: no window to draw in: %s\n", why.c_str());
            return 1;
        }
        driver.setFrameDrawer([&view](pel::GameSession& session) { return view->drawMeasured(session); });
    }
    // A quit signal ends the input, also while the driver waits for a line, and so does a reader
    // that went away (nobody is left to read the answers).
    pel::QuitAwareInput input(0, [] { return !std::cout; });
    driver.run(input.stream(), std::cout);
    // End of input without "quit" still leaves the way a quit does, so the store is committed.
    if (!driver.finished()) driver.session().quit();
    // Comes last, after the session has quit, because its result is the exit code of the whole
    // run.
    return pel::leaveOnQuitSignal();
}

}  // namespace

// The kind of run is picked in a fixed order: --simulate, then --headless, then a window unless
// --no-window is given, and the bot's headless play as what remains.
int main(int argc, char** argv) {
    // Before any thread starts, so every thread has the same dispositions.
    pel::installQuitSignals();
    // Numbers are read here, in decimal and as a whole, rather than by the parser, which takes
    // "0x10" for 16, "010" for 8 and "-3" for a huge unsigned seed. A range check alone would also
    // let "nan" through (every comparison with it is false), so only finite values pass.
    const CLI::Validator seedText(
        [](std::string& text) {
            // For the parser an empty string means accepted and any other text is the error
            // message. The value read here is dropped; the same text is converted again once
            // parsing has succeeded.
            std::uint64_t value = 0;
            return wholeNumber(text, value) ? std::string() : "must be a whole number from 0 to 2^64-1, got " + text;
        },
        "");
    const CLI::Validator versionText(
        [](std::string& text) {
            int value = 0;
            // Digits too large for an int already fail in wholeNumber, so they get the same
            // message as 0 does.
            return wholeNumber(text, value) && value >= 1 ? std::string()
                                                          : "must be a whole number of at least 1, got " + text;
        },
        "");
    const CLI::Validator secondsText(
        [](std::string& text) {
            double value = 0.0;
            return decimalSeconds(text, value) ? std::string()
                                               : "must be a number of seconds from 0 to 86400, got " + text;
        },
        "SECONDS in [0 - 86400]");
    const CLI::Validator awayText(
        [](std::string& text) {
            std::int64_t value = 0;
            return wholeNumber(text, value) && value <= kMaxAwaySeconds
                       ? std::string()
                       : "must be whole seconds from 0 to " + std::to_string(kMaxAwaySeconds) + ", got " + text;
        },
        "");
    CLI::App app{"Pelmora: an idle puzzle factory. Plays in a window; without a display the bot plays headless."};
    bool headless = false;
    bool render = false;
    std::string prefsPath;
    // The validators refuse an empty text, so an empty string here after parsing means the option
    // was not given and its default stands.
    std::string seedArg, versionArg, secondsArg, afterArg;
    bool dev = false;
    std::string picture;
    std::string screenshot;
    bool autoplay = false;
    bool noWindow = false;
    bool internetSend = false;
    std::vector<std::string> presses, taps, moves, touches;
    std::string windowSize;
    std::string awayArg;
    std::string simulateArg, playerArg = "bot", outArg = "balance";
    std::string serverURL;
    std::string settingsPath;
    // The pointer is kept because later options name it in needs and excludes, so it has to be
    // registered before them. An exclusion works in both directions, so stating it on one of the
    // two options is enough.
    auto* headlessFlag = app.add_flag("--headless", headless,
                                      "Drive the game with JSON lines: one command per line on stdin, one answer "
                                      "per line on stdout");
    app.add_flag("--render", render,
                 "With --headless: draw the frame each start and step leaves, offscreen through the real "
                 "renderer at 540 x 960 (the screen size then), and report its figures in the state answer")
        ->needs(headlessFlag);
    // Kept so that main can later ask whether --prefs was given at all; the path alone does not
    // tell.
    auto* prefsOption = app.add_option("--prefs", prefsPath,
                                       "Preference database (default: " + defaultPrefsPath().string() +
                                           "; with --headless: "
                                           "in memory)");
    auto* seedOption = app.add_option("--seed", seedArg, "Random seed (default: from the clock)")->check(seedText);
    auto* devFlag = app.add_flag("--dev", dev, "Developer mode: the keyboard shortcuts that change the game");
    app.add_flag("--internet-send", internetSend,
                 "Developer mode: send the server reports and ask for the tuning values for this run")
        ->needs(devFlag);
    app.add_option("--server", serverURL,
                   "Base address of the data endpoint (http:// or https://, ending in /), replacing the settings' one");
    app.add_option("--settings", settingsPath,
                   "Settings file with the server address, marker values and ad account (default: <data "
                   "folder>/pelmora/settings.json)");
    app.add_option("--version", versionArg, "Build version the game believes it is (at least 1)")->check(versionText);
    // In a window the 900 s default must not apply, so main looks at this pointer and passes the
    // time on only if it was typed.
    auto* secondsOption =
        app.add_option("--seconds", secondsArg,
                       "Seconds to play (headless: simulated, default 900; in a window: until closed)")
            ->check(secondsText)
            ->excludes(headlessFlag);
    auto* screenshotOption =
        app.add_option("--screenshot", screenshot,
                       "Play --after seconds in fixed frames of 1/60 s, write this PNG and quit (with no display "
                       "it draws offscreen)")
            ->excludes(headlessFlag);
    app.add_option("--after", afterArg, "Seconds of play before the screenshot (default 3)")
        ->check(secondsText)
        ->needs(screenshotOption);
    // Scripted hands for the screenshot run; checked below, where the window's size is known.
    app.add_option("--press", presses,
                   "With --screenshot: press KEY at SECONDS (KEY@SECONDS, released a frame later) or hold it "
                   "(KEY@FROM-TO); keys as the game names them: A-Z, 0-9, UpArrow, Space, Enter, ...")
        ->needs(screenshotOption);
    app.add_option("--tap", taps,
                   "With --screenshot: press the left button at X,Y (window points from the top left) at SECONDS "
                   "(X,Y@SECONDS) or hold it (X,Y@FROM-TO)")
        ->needs(screenshotOption);
    app.add_option("--move", moves,
                   "With --screenshot: move the mouse to X,Y at SECONDS (X,Y@SECONDS); a held "
                   "button drags")
        ->needs(screenshotOption);
    app.add_option("--touch", touches,
                   "With --screenshot: a finger on X,Y (window points from the top left) at SECONDS (X,Y@SECONDS) or "
                   "held (X,Y@FROM-TO); each --touch is a finger of its own")
        ->needs(screenshotOption);
    app.add_option("--size", windowSize,
                   "Window size in points, WxH, each side 200 to 4096 (default 540x960); the interface lays itself "
                   "out for any portrait aspect from 9:21 to 3:4")
        ->excludes(headlessFlag);
    app.add_flag("--autoplay", autoplay, "In a window too, the bot plays: it buys upgrades and moves on at level ends")
        ->excludes(headlessFlag);
    auto* noWindowFlag = app.add_flag("--no-window", noWindow, "Play headless even when a display is there")
                             ->excludes(headlessFlag)
                             ->excludes(screenshotOption);
    app.add_option("--away", awayArg,
                   "Developer mode, in a window: the start pays this many seconds away (0 to 315360000) in "
                   "place of the time since the last pause")
        ->check(awayText)
        ->needs(devFlag)
        ->excludes(headlessFlag)
        ->excludes(noWindowFlag);
    // Only the exclusions are settled by the parser. The number of levels, the player's name and
    // the report's base name are checked after parsing, just before the report starts.
    auto* simulateOption =
        app.add_option("--simulate", simulateArg,
                       "Balance report: play catalogue levels 0 to LEVELS-1 headless (LEVELS 1 to 49) and write "
                       "the table as --out's .csv and the chart as its .svg")
            ->excludes(headlessFlag)
            ->excludes(screenshotOption);
    app.add_option("--player", playerArg,
                   "With --simulate: bot (buys the moment it can), tapper (taps what it can pay every 10 s) or "
                   "holder (the tapper, holding the screen between taps); default bot")
        ->needs(simulateOption);
    app.add_option("--out", outArg, "With --simulate: where the report goes, BASE.csv and BASE.svg (default balance)")
        ->needs(simulateOption);
    app.add_option("--picture", picture,
                   "Picture of the next new level, by file name without .png: a built-in one or the player's own "
                   "from <data folder>/pelmora/puzzle_img/");
    // Every command line refused, whatever the option, exits with 2; asking for --help is no refusal.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error. Its return value is ignored because the library has a
        // different code for each kind of error; --help also arrives as an exception, with code 0.
        app.exit(e);
        return e.get_exit_code() == 0 ? 0 : 2;
    }
    // The validators above passed, so these readings hold.
    std::uint64_t seed = 0;
    int version = PELMORA_BUILD_VERSION;
    double seconds = 900.0, after = 3.0;
    // The results of these four readings can be ignored: a text that failed would leave the
    // default in place, and the validators have already refused such texts.
    if (!seedArg.empty()) wholeNumber(seedArg, seed);
    if (!versionArg.empty()) wholeNumber(versionArg, version);
    if (!secondsArg.empty()) decimalSeconds(secondsArg, seconds);
    if (!afterArg.empty()) decimalSeconds(afterArg, after);
    pel::SdlWindow::Options window;
    // Without --size the default width and height of the window options stay, and the scripted
    // positions below are checked against them.
    if (!windowSize.empty() && !parseWindowSize(windowSize, window.width, window.height)) {
        std::fprintf(stderr, "pelmora: --size must be WxH with each side from 200 to 4096, got \"%s\"\n",
                     windowSize.c_str());
        return 2;
    }
    // Refused before the run rather than after it: the run may be long.
    if (!screenshot.empty()) {
        if (const std::string why = pel::replaceableFileProblem(screenshot); !why.empty()) {
            std::fprintf(stderr, "pelmora: --screenshot: %s\n", why.c_str());
            return 2;
        }
    }
    pel::ScriptedInput script;
    {
        // Built after --size has been read, because positions in the scripted options are given in
        // window points.
        const pel::Vec2 points(static_cast<float>(window.width), static_cast<float>(window.height));
        using Add = bool (pel::ScriptedInput::*)(std::string_view, pel::Vec2, std::string*);
        // addPress needs no window size. The wrapper drops that argument so keys fit the same
        // table as the pointer options.
        const auto press = [](pel::ScriptedInput& s, std::string_view text, pel::Vec2, std::string* why) {
            return s.addPress(text, why);
        };
        // Holds a reference to the option's list, not a copy, so an entry must not outlive the
        // vectors in main. The table ends with this block.
        struct Option {
            const char* name;
            const std::vector<std::string>& texts;
            std::function<bool(pel::ScriptedInput&, std::string_view, pel::Vec2, std::string*)> add;
        };
        const Add tap = &pel::ScriptedInput::addTap, touch = &pel::ScriptedInput::addTouch,
                  move = &pel::ScriptedInput::addMove;
        // Texts are added in this order, not in that of the command line, so with a bad --tap and
        // a bad --press it is the press that gets reported.
        const Option scripted[] = {{"--press", presses, press},
                                   {"--tap", taps, std::mem_fn(tap)},
                                   {"--touch", touches, std::mem_fn(touch)},
                                   {"--move", moves, std::mem_fn(move)}};
        std::string why;
        for (const Option& o : scripted)
            for (const std::string& text : o.texts)
                if (!o.add(script, text, points, &why)) {
                    std::fprintf(stderr, "pelmora: %s: %s\n", o.name, why.c_str());
                    return 2;
                }
    }

    pel::GameOptions options;
    options.developerMode = dev;
    options.internetSend = internetSend;
    options.serverURL = serverURL;
    if (!settingsPath.empty())
        options.settingsPath = settingsPath;
    else if (const std::filesystem::path user = defaultPrefsPath(); !user.empty())
        options.settingsPath = user.parent_path() / "settings.json";
    // Real posts only when a developer asked for them; otherwise they are recorded and none leaves.
    if (internetSend) options.makeHttpClient = [] { return std::make_unique<pel::CurlHttpClient>(); };
    options.version = version;
    // Asks whether the option was given instead of comparing with 0, since --seed 0 is a valid
    // seed and not a request for the default.
    if (*seedOption) options.seed = seed;
    // With --headless and no --prefs the path is left unset, which keeps that session's store in
    // memory.
    if (*prefsOption) {
        options.prefsPath = prefsPath;
    } else if (!headless) {
        options.prefsPath = defaultPrefsPath();
        // A screenshot only looks: it starts from the player's progress and leaves the save as it was.
        options.prefsCopyOnly = !screenshot.empty();
    }
    // The player's own pictures: <data folder>/pelmora/puzzle_img/*.png, whatever --prefs says.
    if (const std::filesystem::path user = defaultPrefsPath(); !user.empty())
        options.extraAssetRoots.push_back(user.parent_path());
    if (!headless && options.prefsPath.empty())
        std::fprintf(stderr, "pelmora: neither XDG_DATA_HOME nor HOME is set; progress is kept in memory only\n");

    // Handled before the other runs. The GameOptions filled above are not handed over, so the
    // report does not depend on --prefs, --settings or --version.
    if (!simulateArg.empty()) {
        int levels = 0;
        if (!wholeNumber(simulateArg, levels) || levels < 1 || levels > pel::BalanceRun::kMaxLevels) {
            std::fprintf(stderr, "pelmora: --simulate must be a number of levels from 1 to %d, got \"%s\"\n",
                         pel::BalanceRun::kMaxLevels, simulateArg.c_str());
            return 2;
        }
        const std::optional<pel::BalancePlayer> player = pel::balancePlayerNamed(playerArg);
        if (!player) {
            std::fprintf(stderr, "pelmora: --player must be bot, tapper or holder, got \"%s\"\n", playerArg.c_str());
            return 2;
        }
        if (outArg.empty()) {
            std::fprintf(stderr, "pelmora: --out must name a file (without .csv or .svg)\n");
            return 2;
        }
        // Without --seed the report uses 1 rather than the clock, so that repeated reports start
        // from the same seed and can be compared.
        return simulate(levels, *player, *seedOption ? seed : 1, outArg);
    }
    if (headless) return drive(options, picture, render);
    if (!noWindow) {
        pel::DesktopOptions desktop;
        // Left unset unless typed, so an ordinary window stays open until it is closed.
        if (*secondsOption) desktop.seconds = seconds;
        desktop.autoplay = autoplay;
        desktop.screenshot = screenshot;
        desktop.screenshotAfter = after;
        desktop.script = script;
        // Only a screenshot may do without a display. Other runs get kNoWindow back and go on to
        // the bot's play below.
        desktop.allowOffscreen = !screenshot.empty();
        desktop.picture = picture;
        desktop.windowWidth = window.width;
        desktop.windowHeight = window.height;
        // Tests the text, not the number, so --away 0 still replaces the time since the last
        // pause, with none at all.
        if (!awayArg.empty()) {
            std::int64_t away = 0;
            wholeNumber(awayArg, away);
            desktop.awaySeconds = away;
        }
        if (const std::filesystem::path user = defaultPrefsPath(); !user.empty())
            desktop.dataFolder = user.parent_path();
        // play and drive set the sink in their own copies of the options; the window run receives
        // these directly.
        options.logSink = printProblem;
        std::string why;
        const int status = pel::playInWindow(options, desktop, &why);
        // kNoWindow is the one status that lets main go on; any other is already the exit code.
        if (status != pel::kNoWindow) return status;
        // A missing screenshot is a failure. Falling back to the bot would run for a long time and
        // write no picture.
        if (!screenshot.empty()) {
            std::fprintf(stderr, "pelmora: cannot take a screenshot without a GL context: %s\n", why.c_str());
            return 1;
        }
        pel::printOut(
            "pelmora: no display (%s): the bot plays headless; for a window run it on a desktop or under "
            "xvfb-run, for a picture add --screenshot FILE\n",
            why.c_str());
    }
    // The bot's play is not the player's: it keeps a save of its own beside the player's, so the
    // player's first window session still starts at the beginning.
    if (!*prefsOption && !options.prefsPath.empty())
        options.prefsPath = options.prefsPath.parent_path() / "headless.db";
    // Reached through --no-window or a missing display, never with --screenshot, so prefsCopyOnly
    // is false here and the bot's progress is kept for its next run.
    return play(options, seconds, picture);
}
