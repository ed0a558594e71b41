/*
 * Sends one-line JSON commands to the game and checks the answers, the live game behind them and
 * what reaches the preferences database. Many tests build a HeadlessDriver in this process with a
 * fixed seed, send lines through ask, and compare the answers with the engine reached by
 * driver.session(). Others launch the built binary through a shell, which brings in exit status,
 * stderr and storage that outlives a process. Order matters inside a test: a driver keeps its
 * clock, held keys, touches and prefs from one command to the next, and a state answer empties the
 * log it reports.
 */
#include <unistd.h>
#include <sys/stat.h>
#include <signal.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <limits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunCommand.h"
#include "app/HeadlessDriver.h"
#include "app/SessionRunner.h"
#include "platform/base/Color.h"
#include "puzzle/PuzzlePicture.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "backend/store/SqlitePrefsStore.h"
#include "platform/engine/Engine.h"
#include "TempDir.h"

using pel::GameOptions;
using pel::HeadlessDriver;
using pel::Key;
using Json = nlohmann::json;

namespace {

// The fixed seed keeps runs repeatable. Tests that hold key 6 to finish a level, or tap
// PanelAdmin, pass true. Tests that need a database on disk set prefsPath on the returned options.
GameOptions seeded(bool developerMode = false) {
    GameOptions o;
    o.seed = 3;
    o.developerMode = developerMode;
    return o;
}

// The answer must be exactly one line of JSON holding one object.
Json ask(HeadlessDriver& driver, const std::string& line) {
    const std::string answer = driver.handle(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
    // With exceptions turned off, broken JSON gives a discarded value instead of a throw, so the
    // check below can report the command together with its answer.
    Json parsed = Json::parse(answer, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << line << " -> " << answer;
    return parsed;
}

// The default is false, so an answer without an ok field fails as well.
void expectOk(const Json& answer) { EXPECT_EQ(answer.value("ok", false), true) << answer.dump(); }

// The default is true here, so a missing ok fails: a refused command has to say ok false.
// Malformed lines are different, as they answer an error with no ok field at all.
void expectRefused(const Json& answer) {
    EXPECT_EQ(answer.value("ok", true), false) << answer.dump();
    EXPECT_TRUE(answer.contains("error") && answer["error"].is_string()) << answer.dump();
}

// A newline at the end adds no empty last line, and empty text gives no lines, so the size can be
// compared directly with the number of answers expected. Blank lines inside the text are kept.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(HeadlessDriver, MalformedLinesAnswerAnErrorWithoutOkAndTheDriverGoesOn) {
    HeadlessDriver driver(seeded());
    // The list goes from text that is not JSON, through JSON that is not a command object, to
    // known commands with missing or wrongly typed fields. 1e400 is too large for a double, so it
    // cannot be read as a number of seconds.
    const char* const lines[] = {
        "nope",
        "{\"cmd\":\"start\"",
        "[1,2]",
        "\"start\"",
        "{}",
        R"({"cmd":3})",
        R"({"cmd":"jump"})",
        R"({"cmd":"step","seconds":"1"})",
        R"({"cmd":"step","seconds":1e400})",
        R"({"cmd":"key"})",
        R"({"cmd":"key","key":"A","mode":"tap"})",
        R"({"cmd":"touches"})",
        R"({"cmd":"touches","points":[[1]]})",
        R"({"cmd":"touches","points":[["a",2]]})",
        R"({"cmd":"stick","x":1})",
        R"({"cmd":"click"})",
        R"({"cmd":"click","handler":"LevelControl.nextGame","index":1.5})",
        R"({"cmd":"prefs","op":"rename","key":"k"})",
        R"({"cmd":"prefs","op":"delete"})",
        R"({"cmd":"prefs","op":"setInt","key":"k","value":"3"})",
        R"({"cmd":"prefs","op":"setInt","key":"k","value":2.5})",
        R"({"cmd":"prefs","op":"setText","key":"k","value":3})",
        R"({"cmd":"prefs","op":"setText","key":"k"})",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const Json answer = ask(driver, line);
        // The missing ok field is what tells a line that could not be understood from a command
        // that was understood and refused.
        EXPECT_FALSE(answer.contains("ok"));
        EXPECT_TRUE(answer.contains("error") && answer["error"].is_string());
    }
    EXPECT_FALSE(driver.finished());
    const Json state = ask(driver, R"({"cmd":"state"})");
    expectOk(state);
    EXPECT_EQ(state["prefs"], Json::object());  // none of the broken prefs commands wrote
    // The broken step lines above must not have run a frame before they were found to be broken.
    EXPECT_EQ(driver.session().engine().loop().frameCount(), 0u);
}

TEST(HeadlessDriver, StepRefusesValuesOutOfRangeAndRunsNothing) {
    HeadlessDriver driver(seeded());
    const char* const lines[] = {
        R"({"cmd":"step","seconds":-1})",
        R"({"cmd":"step","seconds":86401})",
        R"({"cmd":"step","seconds":1,"dt":0})",
        R"({"cmd":"step","seconds":1,"dt":-0.1})",
        R"({"cmd":"step","seconds":1,"dt":1.5})",
        R"({"cmd":"step","seconds":86400,"dt":0.000001})",  // far beyond the frame cap
        R"({"cmd":"step","seconds":86400,"dt":0.0076})",    // 11368421 frames, just beyond it
        R"({"cmd":"step","dt":0.0000009})",
        // Once answered ok with frames -9223372036854775807 and ran nothing.
        R"({"cmd":"step","seconds":1,"dt":1e-300})",
        R"({"cmd":"step","seconds":86400,"dt":5e-324})",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        expectRefused(ask(driver, line));
    }
    // 86400 / 0.0076 is about 11368421 frames. Both values are acceptable by themselves, so it is
    // the frame count that refuses the command. The limit of 10368000 equals 86400 seconds at 120
    // frames a second.
    const Json capped = ask(driver, R"({"cmd":"step","seconds":86400,"dt":0.0076})");
    EXPECT_NE(capped["error"].get<std::string>().find("at most 10368000 frames"), std::string::npos) << capped;
    // Checked after the whole list, so a refused step that ran even part of its frames would show
    // here.
    EXPECT_EQ(driver.session().engine().loop().frameCount(), 0u);

    // The smallest dt still steps.
    const Json smallest = ask(driver, R"({"cmd":"step","seconds":0.00001,"dt":0.000001})");
    expectOk(smallest);
    // 0.00001 / 0.000001 is 10. Rounding in the division must neither lose a frame nor add a tiny
    // eleventh one.
    EXPECT_EQ(smallest["frames"], 10);
}

TEST(HeadlessDriver, SplitFramesGivesWholeFramesAndOneShorterLast) {
    // The field whole counts the frames that last the full dt, and last is the length of the
    // shorter frame after them, or 0 when nothing is left over. For 0.25 by 0.1 that is two whole
    // frames and one of 0.05.
    struct Case {
        double seconds, dt;
        std::int64_t whole;
        double last;
    };
    // Rounding errors are the point of the first rows. Cutting 2.9999999999999996 down to 2 would
    // give two whole frames and a last one of nearly 0.1, where three whole frames are meant. In
    // the row 0.01 by 0.1 the time is shorter than one dt, so the short frame is the only one.
    const Case cases[] = {
        {1.0, 1.0 / 60.0, 60, 0.0},  // 1 / (1/60) is a hair off 60
        {0.5, 0.1, 5, 0.0},
        {0.3, 0.1, 3, 0.0},  // 0.3 / 0.1 is 2.9999999999999996
        {0.25, 0.1, 2, 0.05},
        {0.01, 0.1, 0, 0.01},
        {0.0, 0.1, 0, 0.0},
        // Counts beyond int64 saturate instead of wrapping to a negative count.
        {1.0, 1e-300, std::numeric_limits<std::int64_t>::max(), 0.0},
        {1.0, 5e-324, std::numeric_limits<std::int64_t>::max(), 0.0},
    };
    for (const Case& c : cases) {
        // std::to_string prints six decimals, so the two saturating cases both read "by 0.000000"
        // in a failure message.
        SCOPED_TRACE(std::to_string(c.seconds) + " by " + std::to_string(c.dt));
        const auto [whole, last] = pel::splitFrames(c.seconds, c.dt);
        EXPECT_EQ(whole, c.whole);
        // The remainder comes from inexact doubles, so 0.25 less two steps of 0.1 need not be
        // exactly 0.05.
        EXPECT_NEAR(last, c.last, 1e-12);
    }
}

TEST(HeadlessDriver, ErrorsQuoteInputCutAt200CharactersWithTheMarker) {
    HeadlessDriver driver(seeded());
    const std::string huge(10 * 1024 * 1024, 'a');
    // 10 * 1024 * 1024 is 10485760. The marker gives the size of the complete input, not the size
    // of what was cut off.
    const std::string cutHuge = std::string(200, 'a') + "...[cut, 10485760 bytes in all]";
    const std::string exactly200(200, 'b');
    std::string accents;  // 300 two-byte characters: the cut falls after 400 bytes
    for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
    // The limit counts characters while the marker counts bytes: 200 characters of two bytes are
    // 400 bytes kept, out of 300 * 2 = 600. A cut by bytes could split a character and leave
    // invalid UTF-8.
    const std::string cutAccents = accents.substr(0, 400) + "...[cut, 600 bytes in all]";
    struct Case {
        std::string line;
        std::string expectedError;
    };
    // The row with exactly 200 characters has no marker, which fixes the limit as inclusive. The
    // key and click rows show that the same cut applies to other fields and other messages, with
    // or without quotes around the text.
    const Case cases[] = {
        {R"({"cmd":")" + huge + R"("})", "unknown cmd \"" + cutHuge + "\""},
        {R"({"cmd":")" + exactly200 + R"("})", "unknown cmd \"" + exactly200 + "\""},
        {R"({"cmd":")" + accents + R"("})", "unknown cmd \"" + cutAccents + "\""},
        {R"({"cmd":"key","key":")" + huge + R"("})", "unknown key name \"" + cutHuge + "\""},
        {R"({"cmd":"click","handler":")" + huge + R"("})", "no button is bound to " + cutHuge + " with index 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedError.substr(0, 40));
        const std::string answer = driver.handle(c.line);
        // Proves that the 10 MB input is not echoed anywhere in the answer, not just missing from
        // the error field.
        EXPECT_LT(answer.size(), 1000u);
        const Json parsed = Json::parse(answer, nullptr, false);
        // The test stops here on a bad answer, since the lookup below needs an object. The printed
        // part is cut so that a failure cannot flood the output with megabytes.
        ASSERT_TRUE(parsed.is_object()) << answer.substr(0, 300);
        EXPECT_EQ(parsed["error"], c.expectedError);
    }

    // The parser quotes the bad token it read, here the whole 10 MB string up to its raw newline.
    const std::string answer = driver.handle("{\"cmd\":\"" + huge + "\n\"}");
    EXPECT_LT(answer.size(), 1000u);
    const std::string error = Json::parse(answer)["error"].get<std::string>();
    // rfind with position 0 can match at the start alone, so a result of 0 means that the error
    // begins with this text.
    EXPECT_EQ(error.rfind("not JSON: ", 0), 0u) << error;
    // Only the start of the marker is checked, because the quoted message is worded by the JSON
    // parser and its total length is not fixed here.
    EXPECT_NE(error.find("...[cut, "), std::string::npos) << error;
}

TEST(HeadlessDriver, ErrorsKeepNulsAndControlCharactersOfTheInputEscaped) {
    using namespace std::string_literals;
    HeadlessDriver driver(seeded());
    // expectedError is a std::string because the expected text contains a zero byte; compared as a
    // C string it would end there.
    struct Case {
        const char* line;
        std::string expectedError;
    };
    const Case cases[] = {
        {R"({"cmd":"ab\u0000cd"})", "unknown cmd \"ab\0cd\""s},
        {R"({"cmd":"key","key":"\u0000Z\n\t"})", "unknown key name \"\0Z\n\t\""s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // This answer is checked as raw text: the zero byte must appear as an escape and not as
        // itself. The same line is sent again below to compare the decoded error.
        const std::string answer = driver.handle(c.line);
        EXPECT_NE(answer.find("\\u0000"), std::string::npos) << answer;
        EXPECT_EQ(answer.find('\0'), std::string::npos);
        EXPECT_EQ(ask(driver, c.line)["error"], c.expectedError);  // ask also checks: one line
    }
}

TEST(HeadlessDriver, StepAnswersFramesAndTimeAndWorksBeforeStart) {
    HeadlessDriver driver(seeded());
    Json answer = ask(driver, R"({"cmd":"step","seconds":0.25,"dt":0.1})");
    expectOk(answer);
    // 0.25 by 0.1 is two whole frames and one of 0.05, and the short frame counts like the others.
    EXPECT_EQ(answer["frames"], 3);
    EXPECT_NEAR(answer["time"].get<double>(), 0.25, 1e-6);
    // Exact equality is intended: the time goes through JSON text and must come back as the same
    // double.
    EXPECT_EQ(answer["time"].get<double>(), driver.session().engine().loop().time());

    answer = ask(driver, R"({"cmd":"step"})");  // one frame of 1/60
    EXPECT_EQ(answer["frames"], 1);
    EXPECT_NEAR(answer["time"].get<double>(), 0.25 + 1.0 / 60.0, 1e-6);
    // Zero seconds is a valid request that runs no frame, unlike the negative values refused
    // elsewhere.
    EXPECT_EQ(ask(driver, R"({"cmd":"step","seconds":0})")["frames"], 0);
}

TEST(HeadlessDriver, PauseStopsTheClockUntilResume) {
    HeadlessDriver driver(seeded());
    expectOk(ask(driver, R"({"cmd":"start"})"));
    const double before = driver.session().engine().loop().time();
    expectOk(ask(driver, R"({"cmd":"pause"})"));
    Json answer = ask(driver, R"({"cmd":"step","seconds":1})");
    expectOk(answer);
    // Exact again, because a paused clock may not move at all.
    EXPECT_EQ(answer["time"].get<double>(), before);
    // The step still answers ok while paused, so the note is what tells a script that no time
    // passed.
    EXPECT_TRUE(answer.contains("note"));
    expectOk(ask(driver, R"({"cmd":"resume"})"));
    answer = ask(driver, R"({"cmd":"step","seconds":1})");
    // The default dt is 1/60, so this second is a sum of 60 frames, and the small tolerance allows
    // for the rounding they add up.
    EXPECT_NEAR(answer["time"].get<double>(), before + 1.0, 1e-5);
    EXPECT_FALSE(answer.contains("note"));
}

// What the game would read for one key, frame by frame.
class KeyRecorder {
public:
    // The callback keeps this and a reference to the engine, so the recorder must stay at its
    // address and the engine must live for as long as frames run. Create it before the step whose
    // frames are to be seen.
    KeyRecorder(pel::Engine& engine, Key key) {
        engine.loop().addFrameCallback(0, this, [this, &engine, key](float) {
            const pel::Input& in = engine.input();
            // Builds one word per frame: "held+down" on the frame the key goes down, "held" while
            // it stays down, "-+up" on the frame it is released and "-" when it is idle.
            frames.push_back(std::string(in.getKey(key) ? "held" : "-") + (in.getKeyDown(key) ? "+down" : "") +
                             (in.getKeyUp(key) ? "+up" : ""));
        });
    }
    // Grows by one entry per frame. A test clears it between phases, and the callback simply goes
    // on appending.
    std::vector<std::string> frames;
};

TEST(HeadlessDriver, KeyPressIsDownForOneFrameAndHoldLastsUntilRelease) {
    HeadlessDriver driver(seeded());
    KeyRecorder rec(driver.session().engine(), Key::Q);
    // 0.05 seconds at 1/60 is exactly three frames, so each use adds three entries to the
    // recorder.
    const std::string threeFrames = R"({"cmd":"step","seconds":0.05,"dt":0.016666666666666666})";

    expectOk(ask(driver, R"({"cmd":"key","key":"Q","mode":"press"})"));
    ask(driver, threeFrames);
    // A press ends by itself: the key is down on the first frame, reads as released on the second
    // and is idle on the third.
    EXPECT_EQ(rec.frames, (std::vector<std::string>{"held+down", "-+up", "-"}));

    rec.frames.clear();
    expectOk(ask(driver, R"({"cmd":"key","key":"Q","mode":"hold"})"));
    ask(driver, threeFrames);
    // A press while held on purpose must not end the hold.
    expectOk(ask(driver, R"({"cmd":"key","key":"Q","mode":"press"})"));
    ask(driver, threeFrames);
    expectOk(ask(driver, R"({"cmd":"key","key":"Q","mode":"release"})"));
    ask(driver, R"({"cmd":"step"})");
    // Three entries come from the hold, three from after the press and one from the release. A
    // press that restarted the key would show a second "+down" in the fourth entry, and one that
    // ended the hold would show "-+up" in the fifth.
    EXPECT_EQ(rec.frames, (std::vector<std::string>{"held+down", "held", "held", "held", "held", "held", "-+up"}));

    expectRefused(ask(driver, R"({"cmd":"key","key":"q"})"));  // names are case-sensitive
    expectRefused(ask(driver, R"({"cmd":"key","key":"Shift","mode":"hold"})"));
}

TEST(HeadlessDriver, TouchesStayDownUntilReplacedAndTheStickClearsAtZero) {
    HeadlessDriver driver(seeded());
    const pel::Input& in = driver.session().engine().input();
    expectOk(ask(driver, R"({"cmd":"touches","points":[[10,20],[30.5,40]]})"));
    // 0.1 seconds is six frames at the default dt, enough for a touch that does not move to be
    // past its first frame and read as Stationary.
    ask(driver, R"({"cmd":"step","seconds":0.1})");
    ASSERT_EQ(in.touchCount(), 2);
    // 30.5 and 40 are exact as floats, so the position can be compared without a tolerance.
    EXPECT_EQ(in.touch(1).position, pel::Vec2(30.5f, 40.f));
    EXPECT_EQ(in.touch(0).phase, pel::TouchPhase::Stationary);
    expectOk(ask(driver, R"({"cmd":"touches","points":[]})"));
    // An empty list lifts both fingers. The count is read after a frame has run, as it was for the
    // touches above.
    ask(driver, R"({"cmd":"step"})");
    EXPECT_EQ(in.touchCount(), 0);

    expectOk(ask(driver, R"({"cmd":"stick","x":0.6,"y":-0.8})"));
    // The stick is read without a step in between, so the command must take effect at once. The
    // vector (0.6, -0.8) has length 1, so limiting the stick to the unit circle would not change
    // it.
    EXPECT_NEAR(in.stickDirection().x, 0.6f, 1e-6f);
    EXPECT_NEAR(in.stickDirection().y, -0.8f, 1e-6f);
    expectOk(ask(driver, R"({"cmd":"stick","x":0,"y":0})"));
    EXPECT_EQ(in.stickDirection(), pel::Vec2(0.f));
}

TEST(HeadlessDriver, StateBeforeStartHasNoRecordsAndAfterStartShowsTheFirstLevel) {
    HeadlessDriver driver(seeded());
    Json state = ask(driver, R"({"cmd":"state"})");
    expectOk(state);
    EXPECT_TRUE(state["gameJson"].is_null());
    EXPECT_TRUE(state["lastPuzzle"].is_null());
    EXPECT_TRUE(state["levelProperties"].is_null());
    EXPECT_TRUE(state["levelControl"].is_null());  // wired up by start-up

    expectOk(ask(driver, R"({"cmd":"start"})"));
    // A second start is accepted but must do nothing. The launch count of 1 checked below would be
    // 2 if it had started the game again.
    EXPECT_EQ(ask(driver, R"({"cmd":"start"})")["note"], "already started");
    ask(driver, R"({"cmd":"step","seconds":0.5})");
    state = ask(driver, R"({"cmd":"state"})");

    // This is a reference into state, so state must not be assigned again while game is in use.
    const Json& game = state["gameJson"];
    EXPECT_EQ(game["isOpeningGameCount"], 1);
    EXPECT_EQ(game["version"], 1);
    EXPECT_EQ(game["firstVersion"], 1);
    EXPECT_EQ(game["level"], 0);
    EXPECT_EQ(game["settingNumber"], 125);
    EXPECT_FALSE(game["userLocalID"].get<std::string>().empty());
    EXPECT_EQ(state["lastPuzzle"]["puzzleName"], "cadi");
    EXPECT_EQ(state["lastPuzzle"]["level"], 0);
    EXPECT_EQ(state["prefs"]["isMyPrefs"], 1);
    // The store holds the record as JSON text inside a string. Parsing it must give the same
    // object, so what the answer shows is also what is stored.
    EXPECT_EQ(Json::parse(state["prefs"]["gameStr"].get<std::string>()), game);

    const Json& lc = state["levelControl"];
    EXPECT_EQ(lc["isPlay"], true);
    EXPECT_EQ(lc["globalSpeed"], 1.0);
    // Floats come back as the very same floats.
    const pel::LevelControl& live = *driver.session().mainControl().levelControl;
    EXPECT_GT(live.currentLevelTime, 0.f);
    // The value goes from float to double to text and back. Narrowing it to float again must give
    // the same bits, so no tolerance is used.
    EXPECT_EQ(static_cast<float>(lc["currentLevelTime"].get<double>()), live.currentLevelTime);
    EXPECT_EQ(static_cast<float>(lc["incomeControl"].get<double>()), live.incomeControl);
    // Only the presence of these fields is checked, not their values.
    for (const char* key : {"globalSpeedOrijinal", "globalIncome", "speedTouchTime", "currentLevelTime_ADS",
                            "camereParentRotationX", "cameraFieldOfView", "csay"})
        EXPECT_TRUE(lc.contains(key)) << key;

    const Json& props = state["levelProperties"];
    ASSERT_TRUE(props.is_object());
    // A field added to levelProperties fails here until the count is raised.
    EXPECT_EQ(props.size(), 6u);
    EXPECT_EQ(props["cr_WorkerCountIndex"], live.currentLevelProperties->cr_WorkerCountIndex);
    EXPECT_EQ(props["cr_MachineCapasityIndex"], live.currentLevelProperties->cr_MachineCapasityIndex);

    // The log hands each line out once.
    ASSERT_TRUE(state["log"].is_array());
    EXPECT_FALSE(state["log"].empty());
    driver.session().engine().log().info("one more");
    // The state answer above already took the start-up lines, so the line logged since then is the
    // only one left.
    EXPECT_EQ(ask(driver, R"({"cmd":"state"})")["log"], Json::array({"one more"}));
}

TEST(HeadlessDriver, StateIsValidUtf8AndUnreadableRecordsAreNull) {
    HeadlessDriver driver(seeded());
    pel::Engine& engine = driver.session().engine();
    engine.log().info("uygulama kapan\xc4\xb1yor");
    expectOk(ask(driver, R"({"cmd":"prefs","op":"setText","key":"ad","value":"\u015eeker \u011f\u00fc"})"));
    // Two kinds of unreadable record: gameStr holds text that is not a record, and lastPuzzle
    // holds a number instead of text. Both must show as null without failing the whole state
    // answer.
    expectOk(ask(driver, R"({"cmd":"prefs","op":"setText","key":"gameStr","value":"not a record"})"));
    expectOk(ask(driver, R"({"cmd":"prefs","op":"setInt","key":"lastPuzzle","value":4})"));
    // Written straight to the store, because the JSON parser would reject a command line that
    // contains this byte.
    engine.prefs().setText("broken", "a\xff");  // not UTF-8, as a damaged store could hold

    const Json state = ask(driver, R"({"cmd":"state"})");  // ask() fails unless it parses
    EXPECT_EQ(state["log"], Json::array({"uygulama kapan\xc4\xb1yor"}));
    // The literal is split after \x9e because the letter e that follows is a hex digit and would
    // be read as part of the escape.
    EXPECT_EQ(state["prefs"]["ad"],
              "\xc5\x9e"
              "eker \xc4\x9f\xc3\xbc");
    // The bytes ef bf bd are U+FFFD, the replacement character, standing in for the invalid byte.
    // The valid letter before it is kept.
    EXPECT_EQ(state["prefs"]["broken"], "a\xef\xbf\xbd");
    EXPECT_TRUE(state["gameJson"].is_null());
    EXPECT_TRUE(state["lastPuzzle"].is_null());
}

TEST(HeadlessDriver, PrefsCommandsAreCommittedAtOnce) {
    pel::test::TempDir dir;
    GameOptions o = seeded();
    o.prefsPath = dir / "p.db";
    HeadlessDriver driver(o);
    expectOk(ask(driver, R"({"cmd":"prefs","op":"setInt","key":"marker","value":-7})"));
    expectOk(ask(driver, R"({"cmd":"prefs","op":"setText","key":"name","value":"pel"})"));
    expectOk(ask(driver, R"({"cmd":"prefs","op":"setText","key":"gone","value":"x"})"));
    const Json deleted = ask(driver, R"({"cmd":"prefs","op":"delete","key":"gone"})");
    expectOk(deleted);
    // The saved field is sent when a change did not reach the disk, so its absence means that the
    // commit worked.
    EXPECT_FALSE(deleted.contains("saved")) << deleted.dump();
    EXPECT_FALSE(driver.session().engine().prefs().hasPendingWrites());
    {
        // A second store opens the file while the driver still has it open, so it sees just what
        // was committed and not what waits in the driver's memory. The block closes it before the
        // commands below write again.
        const pel::SqlitePrefsStore onDisk(dir / "p.db");
        EXPECT_EQ(onDisk.getInt("marker"), -7);
        EXPECT_EQ(onDisk.getText("name"), "pel");
        EXPECT_FALSE(onDisk.hasKey("gone"));
    }
    // 3000000000 is above 2147483647, the largest 32-bit int. It must be refused and not wrapped,
    // and the state below confirms that marker is still -7.
    expectRefused(ask(driver, R"({"cmd":"prefs","op":"setInt","key":"marker","value":3000000000})"));
    expectRefused(ask(driver, R"({"cmd":"prefs","op":"setText","key":"","value":"x"})"));
    EXPECT_EQ(ask(driver, R"({"cmd":"state"})")["prefs"], (Json{{"marker", -7}, {"name", "pel"}}));
    // Unlike the other operations here, clear takes no key.
    expectOk(ask(driver, R"({"cmd":"prefs","op":"clear"})"));
    EXPECT_EQ(ask(driver, R"({"cmd":"state"})")["prefs"], Json::object());
}

TEST(HeadlessDriver, PrefsCommandsSayWhenTheChangeWasNotSaved) {
    pel::test::TempDir dir;
    {
        GameOptions o = seeded();
        o.prefsPath = dir.path();  // a directory: the store runs from memory
        HeadlessDriver driver(o);
        const Json answer = ask(driver, R"({"cmd":"prefs","op":"setInt","key":"marker","value":1})");
        // The command still succeeds, because the value is held in memory. The saved field reports
        // the failed write separately, and why must name the path that could not be used.
        expectOk(answer);
        EXPECT_EQ(answer.value("saved", true), false) << answer.dump();
        EXPECT_NE(answer.value("why", "").find(dir.path().string()), std::string::npos) << answer.dump();
    }
    GameOptions o = seeded();
    o.prefsPath = dir / "p.db";
    HeadlessDriver driver(o);
    // Writing once first creates the database file, so the second connection below opens a store
    // that is already in use.
    expectOk(ask(driver, R"({"cmd":"prefs","op":"setInt","key":"marker","value":1})"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "p.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock
    const Json locked = ask(driver, R"({"cmd":"prefs","op":"setInt","key":"marker","value":2})");
    expectOk(locked);
    EXPECT_EQ(locked.value("saved", true), false) << locked.dump();
    // The reason is SQLite's own message, which contains the word "locked" when another connection
    // holds the write lock.
    EXPECT_NE(locked.value("why", "").find("locked"), std::string::npos) << locked.dump();
    // The lock has to be released before the next command, or that write would fail too.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // The change that could not be written waited and goes with the next one.
    const Json next = ask(driver, R"({"cmd":"prefs","op":"setText","key":"name","value":"pel"})");
    EXPECT_FALSE(next.contains("saved")) << next.dump();
    // The driver is still alive here, so the values were written by the command itself and not by
    // a flush when the driver is destroyed.
    const pel::SqlitePrefsStore onDisk(dir / "p.db");
    EXPECT_EQ(onDisk.getInt("marker"), 2);
    EXPECT_EQ(onDisk.getText("name"), "pel");
}

TEST(HeadlessDriver, ClickTapsOnlyAShownButtonAndSaysWhyNot) {
    HeadlessDriver driver(seeded(true));
    expectOk(ask(driver, R"({"cmd":"start"})"));
    // This button exists but belongs to the end panel, which is not shown during play. The next
    // click names a handler that no button has, and the two refusals must be worded differently.
    Json answer = ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex","index":5})");
    expectRefused(answer);
    EXPECT_NE(answer["error"].get<std::string>().find("hidden or disabled"), std::string::npos);
    answer = ask(driver, R"({"cmd":"click","handler":"Nobody.nothing","index":2})");
    expectRefused(answer);
    EXPECT_NE(answer["error"].get<std::string>().find("no button"), std::string::npos);

    // The developer shortcut finishes the level; its end panel then offers the next one.
    expectOk(ask(driver, R"({"cmd":"key","key":"6","mode":"hold"})"));
    // One sixth of a second is ten frames with the key held down. The release must follow, because
    // a hold lasts until it is ended.
    ask(driver, R"({"cmd":"step","seconds":0.16666666666666666})");
    expectOk(ask(driver, R"({"cmd":"key","key":"6","mode":"release"})"));
    ask(driver, R"({"cmd":"step","seconds":1.5})");  // the last drops land and are booked
    ask(driver, R"({"cmd":"step","seconds":9})");
    // Play has stopped, so the end panel is up and the click refused at the start of the test now
    // goes through.
    EXPECT_EQ(ask(driver, R"({"cmd":"state"})")["levelControl"]["isPlay"], false);
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex","index":5})"));
    const Json state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["levelControl"]["isPlay"], true);
    EXPECT_EQ(state["gameJson"]["level"], 1);
    EXPECT_EQ(state["lastPuzzle"]["puzzleName"], "kirmizi_cicek");
}

TEST(HeadlessDriver, ClicksTheUpgradeButtonsAndShowsPaletteWallPanelsAndGoldOnScreen) {
    HeadlessDriver driver(seeded(true));
    expectOk(ask(driver, R"({"cmd":"start"})"));
    // A fresh level shows only the worker button, and its first step is free.
    expectRefused(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonPropertis_ClickedIndex","index":1})"));
    // The free first step is what lets this work on a fresh level without any gold being earned.
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonPropertis_ClickedIndex","index":0})"));
    Json state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["levelProperties"]["cr_WorkerCountIndex"], 1);

    // The expected colours are read from the picture itself, so the test follows the picture if
    // its colours change.
    pel::PuzzlePicture cadi;
    cadi.setPictureColors("cadi");
    ASSERT_EQ(state["palette"].size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(state["palette"][i], pel::toHtmlRgba(cadi.colors[i]));
    // The first room level hangs nothing on its walls.
    ASSERT_EQ(state["wallPanels"].size(), 3u);
    for (const Json& panel : state["wallPanels"]) EXPECT_TRUE(panel["texture"].is_null()) << panel.dump();
    // Ties a name to its position: the entry at index 1 is the panel whose name ends in 1.
    EXPECT_EQ(state["wallPanels"][1]["name"], "DuvarPano1");
    ASSERT_TRUE(state["goldScreen"].is_object());
    EXPECT_EQ(state["goldScreen"]["visible"], false);
    // The gold has a screen position even while it is hidden, so a reader must look at visible and
    // not at whether x is present.
    EXPECT_TRUE(state["goldScreen"]["x"].is_number());

    expectOk(ask(driver, R"({"cmd":"key","key":"6","mode":"hold"})"));
    ask(driver, R"({"cmd":"step","seconds":0.16666666666666666})");
    expectOk(ask(driver, R"({"cmd":"key","key":"6","mode":"release"})"));
    // The same 10.5 seconds that the click test above spends in two steps: the last drops land and
    // the end panel appears before the click.
    ask(driver, R"({"cmd":"step","seconds":10.5})");
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex","index":5})"));
    state = ask(driver, R"({"cmd":"state"})");
    ASSERT_EQ(state["lastPuzzle"]["puzzleName"], "kirmizi_cicek");
    // The second room level hangs the first level's picture on the first panel.
    ASSERT_TRUE(state["wallPanels"][0]["texture"].is_string()) << state["wallPanels"].dump();
    // The texture is searched for the puzzle's name instead of being compared in full, so the rest
    // of the path may change.
    EXPECT_NE(state["wallPanels"][0]["texture"].get<std::string>().find("cadi"), std::string::npos);
    EXPECT_TRUE(state["wallPanels"][2]["texture"].is_null());
}

TEST(HeadlessDriver, RunAnswersEveryNonBlankLineAndRefusesThoseAfterQuit) {
    HeadlessDriver driver(seeded());
    // Nine lines go in and three of them are blank, one of those being spaces with a carriage
    // return. The six answers are for the step, the broken line, the quit and the three non-blank
    // lines after it.
    std::istringstream in(
        "{\"cmd\":\"step\"}\n\n   \r\n{bad\r\n{\"cmd\":\"quit\"}\n{\"cmd\":\"state\"}\n\nnot "
        "json\n{\"cmd\":\"quit\"}\n");
    std::ostringstream out;
    driver.run(in, out);
    const std::vector<std::string> lines = splitLines(out.str());
    ASSERT_EQ(lines.size(), 6u) << out.str();
    EXPECT_EQ(Json::parse(lines[0])["frames"], 1);
    EXPECT_TRUE(Json::parse(lines[1]).contains("error"));
    // The game never started, so quitting saved no level and wrote no line.
    EXPECT_EQ(Json::parse(lines[2]), (Json{{"ok", true}, {"log", Json::array()}}));
    // Text that is not JSON gets this same answer once the game has quit, not a parse error. The
    // loop keeps reading to the end of the input, so a script still gets one answer per line.
    for (std::size_t i = 3; i < lines.size(); ++i)
        EXPECT_EQ(Json::parse(lines[i]), (Json{{"ok", false}, {"error", "the game has quit"}})) << lines[i];
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(driver.session().engine().loop().isQuitting());
}

namespace {

// Runs the built game with `commands` on stdin; its stdout, split into lines.
std::vector<std::string> runGame(const pel::test::TempDir& dir, const std::string& name,
                                 const std::vector<std::string>& commands) {
    const auto input = dir / (name + ".jsonl");
    {
        // The inner block closes the file, which flushes it before the shell opens it as input.
        std::ofstream f(input);
        for (const std::string& c : commands) f << c << '\n';
    }
    // Single quotes keep spaces in the paths away from the shell, so no path may contain a single
    // quote. Calls that share a directory share p.db, and that is how a second run finds what the
    // first one stored. Stderr goes to its own file to keep stdout pure answers.
    const std::string command = std::string("'") + PELMORA_BINARY + "' --headless --prefs '" + (dir / "p.db").string() +
                                "' --seed 3 < '" + input.string() + "' 2> '" + (dir / (name + ".err")).string() + "'";
    int status = -1;
    const std::string out = pel::test::runCapturing(command, &status);
    // A bad exit status is recorded but the lines are still returned, so callers compare their
    // number with the number of commands before indexing.
    EXPECT_EQ(status, 0) << "stderr in " << (dir / (name + ".err"));
    return splitLines(out);
}

}  // namespace

TEST(HeadlessDriver, RelaunchedGameKeepsTheLaunchCountUserIdAndAMarkerPref) {
    pel::test::TempDir dir;
    const std::vector<std::string> first = {
        R"({"cmd":"start"})",
        R"({"cmd":"step","seconds":0.5})",
        R"({"cmd":"prefs","op":"setInt","key":"marker","value":42})",
        R"({"cmd":"state"})",
        R"({"cmd":"pause"})",
        R"({"cmd":"quit"})",
    };
    const std::vector<std::string> second = {R"({"cmd":"start"})", R"({"cmd":"state"})", R"({"cmd":"quit"})"};

    const std::vector<std::string> out1 = runGame(dir, "first", first);
    const std::vector<std::string> out2 = runGame(dir, "second", second);
    // There is one answer per command, so answers are found below by the position of their
    // command. Stopping here keeps those lookups in range.
    ASSERT_EQ(out1.size(), first.size());
    ASSERT_EQ(out2.size(), second.size());
    for (const auto* out : {&out1, &out2})
        for (const std::string& line : *out) {
            const Json answer = Json::parse(line, nullptr, false);
            EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << line;
        }

    // Index 3 is the state command of the first run, and index 1 in the next line is that of the
    // second.
    const Json before = Json::parse(out1[3]);
    const Json after = Json::parse(out2[1]);
    EXPECT_EQ(before["gameJson"]["isOpeningGameCount"], 1);
    // The count goes up by one per launch while the user id stays, which shows that the second
    // launch loaded the record instead of making a new one.
    EXPECT_EQ(after["gameJson"]["isOpeningGameCount"], 2);
    EXPECT_EQ(after["gameJson"]["userLocalID"], before["gameJson"]["userLocalID"]);
    EXPECT_EQ(after["prefs"]["marker"], 42);
    EXPECT_EQ(after["lastPuzzle"]["puzzleName"], "cadi");
}

TEST(HeadlessDriver, PlayRefusesSecondsThatAreNotAFiniteNumberInRange) {
    pel::test::TempDir dir;
    struct Case {
        const char* seconds;
        bool plays;
    };
    // Comparisons with nan are false, so a plain test for below 0 or above 86400 would let it
    // through. The last case is a value that plays, which shows that the rest of the command line
    // is valid.
    for (const Case& c : {Case{"nan", false}, Case{"-nan", false}, Case{"inf", false}, Case{"-1", false},
                          Case{"86401", false}, Case{"abc", false}, Case{"0.1", true}}) {
        SCOPED_TRACE(c.seconds);
        const auto err = dir / "play.err";
        const std::string command = std::string("'") + PELMORA_BINARY + "' --seconds '" + c.seconds + "' --prefs '" +
                                    (dir / "p.db").string() + "' --seed 3 2> '" + err.string() + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buf[4096];
        // Reads until the pipe is empty and closed, so the game cannot block on a full pipe before
        // pclose waits for it.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
        // This is the raw wait status: 0 means a normal exit with code 0, and a signal gives a
        // nonzero value too.
        const int status = ::pclose(pipe);
        std::ifstream errFile(err);
        // The extra parentheses stop this from being parsed as a function declaration. The file is
        // read after pclose, when the game has finished writing it.
        const std::string errText((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
        if (c.plays) {
            EXPECT_EQ(status, 0) << errText;
            EXPECT_NE(out.find("pelmora: paused and quit; the level is saved"), std::string::npos) << out;
        } else {
            EXPECT_NE(status, 0);
            EXPECT_EQ(out, "");  // nothing played
            EXPECT_NE(errText.find("--seconds: must be a number of seconds from 0 to 86400"), std::string::npos)
                << errText;
        }
    }
}

namespace {

// Like runGame, but the process is killed (SIGKILL) as soon as it has answered every command, with
// its input still open: no pause, no quit, nothing stored but what the frames committed.
std::vector<std::string> runGameKilled(const pel::test::TempDir& dir, const std::string& name,
                                       const std::vector<std::string>& commands) {
    // A named pipe lets the shell open the game's input by path while this process keeps the
    // writing end open, so the game does not reach the end of its input.
    const auto fifo = dir / (name + ".fifo");
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        ADD_FAILURE() << "mkfifo failed";
        return {};
    }
    // The shell prints its pid and becomes the game, so the pid is the game's.
    const std::string command = std::string("echo $$; exec '") + PELMORA_BINARY + "' --headless --prefs '" +
                                (dir / "p.db").string() + "' --seed 3 < '" + fifo.string() + "' 2> '" +
                                (dir / (name + ".err")).string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "popen failed";
        return {};
    }
    // Opening a pipe for writing blocks until a reader has opened it. The game must therefore be
    // launched first; with the order reversed, this line would wait forever.
    const int input = ::open(fifo.c_str(), O_WRONLY);
    // The commands are sent without waiting for answers. They are few and short, so they fit in
    // the pipe while the game is still starting.
    for (const std::string& c : commands) {
        const std::string line = c + "\n";
        if (::write(input, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            ADD_FAILURE() << "write failed";
    }
    std::vector<std::string> lines;
    char buf[1 << 16];
    // 0 means that the pid line has not been read yet. That line is taken out of the result, so
    // the returned lines match the commands one for one.
    pid_t pid = 0;
    std::string line;
    // A state answer may be longer than the buffer: a line is whole only at its newline.
    while (lines.size() < commands.size() && std::fgets(buf, sizeof buf, pipe)) {
        line += buf;
        // A piece without a newline is the middle of a long answer, so the loop goes on and
        // appends the next piece to it.
        if (line.back() != '\n') continue;
        line.pop_back();
        if (pid == 0)
            pid = static_cast<pid_t>(std::stol(line));
        else
            lines.push_back(line);
        line.clear();
    }
    // The pid is checked because kill with 0 would signal this test's own process group. The kill
    // comes before the input is closed, so the game cannot see the end of its input and shut down
    // in order.
    if (pid > 0) ::kill(pid, SIGKILL);
    ::close(input);
    ::pclose(pipe);
    // If the game ended early this is shorter than the commands, and the caller checks for that.
    return lines;
}

}  // namespace

TEST(HeadlessDriver, RelaunchInTheMiddleOfALevelRestoresWhatWasSaved) {
    // Autoplay plays 90 seconds of the level, about 2703 frames at this dt, so that there is
    // progress worth restoring.
    const std::vector<std::string> play = {
        R"({"cmd":"start"})",
        R"({"cmd":"autoplay","on":true})",
        R"({"cmd":"step","seconds":90,"dt":0.0333})",
    };
    const std::vector<std::string> relaunch = {R"({"cmd":"start"})", R"({"cmd":"state"})", R"({"cmd":"quit"})"};
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused, then closed" : "killed without a pause");
        pel::test::TempDir dir;
        std::vector<std::string> first = play;
        if (paused) {
            first.push_back(R"({"cmd":"pause"})");
            first.push_back(R"({"cmd":"state"})");
            first.push_back(R"({"cmd":"quit"})");
        } else {
            first.push_back(R"({"cmd":"state"})");
        }
        const std::vector<std::string> out1 =
            paused ? runGame(dir, "first", first) : runGameKilled(dir, "first", first);
        ASSERT_EQ(out1.size(), first.size()) << "the first run did not answer every command";
        // The paused run has one more command before its state, so that answer is at index 4
        // instead of 3.
        const Json before = Json::parse(paused ? out1[4] : out1[3]);
        const Json& saved = before["lastPuzzle"];
        ASSERT_TRUE(saved.is_object());
        const auto savedPieces = saved["sv_completed_picies"].size();
        // Without a saved piece the comparisons after the relaunch could pass on an empty level.
        ASSERT_GT(savedPieces, 0u);
        // This holds for the paused run alone. A killed run may have moved on since its last save,
        // so there the relaunch is compared with the saved record and not with the live puzzle.
        if (paused) {
            // The pause saved the level exactly as it stood.
            EXPECT_EQ(savedPieces, before["puzzle"]["placed"].size());
            EXPECT_EQ(saved["sv_gold"], before["gameJson"]["goldChain"]);
        }

        const std::vector<std::string> out2 = runGame(dir, "second", relaunch);
        ASSERT_EQ(out2.size(), relaunch.size());
        const Json after = Json::parse(out2[1]);
        EXPECT_TRUE(after["lastPuzzle"]["isLevelKayittanmiAcildi"].get<bool>());
        EXPECT_EQ(after["puzzle"]["completedPiciesCount"].get<std::size_t>(), savedPieces);
        // Compares the pieces themselves, where the line above compares just their number.
        EXPECT_EQ(after["puzzle"]["placed"], saved["sv_completed_picies"]);
        EXPECT_EQ(after["levelProperties"]["cr_WorkerCountIndex"], saved["sv_workerCount"]);
        EXPECT_EQ(after["levelProperties"]["cr_SpeedIndex"], saved["sv_speed"]);
        // No step is run after the relaunch, so the gold cannot have grown past the saved amount.
        EXPECT_EQ(after["gameJson"]["goldChain"], saved["sv_gold"]);
        // Workers and machines must be built again as objects, not just restored as numbers, so
        // their lists are counted.
        EXPECT_EQ(after["workers"].size(), saved["sv_workerCount"].get<std::size_t>());
        EXPECT_EQ(after["machines"].size(), saved["sv_machineCount"].get<std::size_t>());
    }
}

namespace {

TEST(HeadlessDriver, DialogsAndOffersAreTappedByTheirHandlersAndShownInTheState) {
    HeadlessDriver driver(seeded(true));
    expectOk(ask(driver, R"({"cmd":"start"})"));
    Json state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["offers"], Json::array());  // the first level has none
    EXPECT_EQ(state["rateUs"]["shown"], false);
    EXPECT_EQ(state["admin"]["toggleShown"], true);
    EXPECT_EQ(state["links"], Json::array());

    // Finish the level and move on: the first move of a first run asks, and level 1 makes offers.
    expectOk(ask(driver, R"({"cmd":"key","key":"6","mode":"hold"})"));
    ask(driver, R"({"cmd":"step","seconds":0.16666666666666666})");
    expectOk(ask(driver, R"({"cmd":"key","key":"6","mode":"release"})"));
    ask(driver, R"({"cmd":"step","seconds":10.5})");
    // The gem pieces of level 0 paid their gems; the offers are judged here with none.
    driver.session().mainControl().zbPrefs->gameJson.gemCount = 0;
    // Moving to the next level builds the offers, so the gems had to be set to 0 before this click
    // for them to come out as unavailable.
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex","index":5})"));
    state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["rateUs"]["shown"], true);
    ASSERT_EQ(state["offers"].size(), 3u);
    for (const Json& offer : state["offers"]) {
        EXPECT_GE(offer["entry"].get<int>(), 0);
        EXPECT_LT(offer["entry"].get<int>(), 12);
        EXPECT_EQ(offer["state"], "unavailable");  // no gems yet
    }

    // The index counts from 0, so index 3 is the fourth star and fills four of the five.
    expectOk(ask(driver, R"({"cmd":"click","handler":"ZBRateUs.starButtonClicked_index","index":3})"));
    ask(driver, R"({"cmd":"step","seconds":0.5})");
    state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["rateUs"]["filledStars"], Json::parse("[true,true,true,true,false]"));
    expectOk(ask(driver, R"({"cmd":"click","handler":"ZBRateUs.buttonClickedIndex","index":0})"));

    // Gems from the developer panel make the first offer buyable; buying adds its kind of worker.
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelAdmin.buttonClickedIndex","index":1})"));
    // Three taps bring the 30 gems checked below, so one tap gives 10. The same button with index
    // 1 is tapped before and after the loop, first to open the panel and then to close it.
    for (int i = 0; i < 3; ++i)
        expectOk(ask(driver, R"({"cmd":"click","handler":"PanelAdmin.buttonClickedIndex","index":56})"));
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelAdmin.buttonClickedIndex","index":1})"));
    state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["admin"]["open"], false);
    EXPECT_EQ(state["admin"]["textLevelInfo"].get<std::string>().rfind(" Level : 1 ,", 0), 0u);
    // The tap on the rating dialog is recorded as a link in the state, which lets the test check
    // it without opening a store.
    EXPECT_EQ(state["links"], Json::parse(R"(["market://details?id=com.pelmora.puzzlefactory"])"));
    EXPECT_EQ(state["rateUs"]["lastStarCount"], 4);
    // Judged when the panel was drawn, with no gems: the buttons stay disabled until it is redrawn.
    expectRefused(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex_ExtraWorker","index":1})"));
    EXPECT_EQ(ask(driver, R"({"cmd":"state"})")["gameJson"]["gemCount"], 30);
    // Draws the offers again with the 30 gems now held, which turns the first one buyable.
    driver.session().mainControl().pm->panelGame->extraWorkersPanelOpen(false);
    // Kept as a copy, because the price and entry from before the purchase are compared with the
    // state after it.
    const Json offer = ask(driver, R"({"cmd":"state"})")["offers"][0];
    ASSERT_EQ(offer["state"], "buyable");
    // The button index is one above the place in the offers list: index 1 buys offers[0], while
    // index 0 is a separate button, tapped at the end.
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex_ExtraWorker","index":1})"));
    state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["gameJson"]["gemCount"], 30 - offer["gemsCount"].get<int>());
    EXPECT_EQ(state["offers"][0]["isAdded"], true);
    ASSERT_FALSE(state["workers"].empty());
    // The new worker is the last in the list, and workerTypeOtherIndex ties it to the entry of the
    // offer that was bought.
    EXPECT_EQ(state["workers"].back()["workerType"], 2);
    EXPECT_EQ(state["workers"].back()["workerTypeOtherIndex"], offer["entry"]);
    expectOk(ask(driver, R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex_ExtraWorker","index":0})"));
}

}  // namespace

namespace {

TEST(HeadlessDriverRenderer, ReportsTheLastDrawnFrameOnlyWhenADrawerIsSet) {
    HeadlessDriver plain(seeded());
    expectOk(ask(plain, R"({"cmd":"start"})"));
    // Without a drawer the field is present but null, so a reader can tell that nothing is drawn
    // from a frame with zero figures.
    EXPECT_TRUE(ask(plain, R"({"cmd":"state"})")["renderer"].is_null());

    HeadlessDriver drawn(seeded());
    int draws = 0;
    double seenTime = -1.0;
    drawn.setFrameDrawer([&](pel::GameSession& session) {
        ++draws;
        seenTime = session.engine().loop().time();
        pel::DrawFigures f;
        f.stats.drawCalls = 7;
        f.stats.triangles = 1234;
        // Storing the number of the draw here makes the frames distinguishable: the 2 seen below
        // proves that the state reports the second frame and not the first.
        f.stats.cards = draws;
        return f;
    });
    expectOk(ask(drawn, R"({"cmd":"start"})"));
    const Json step = ask(drawn, R"({"cmd":"step","seconds":2})");
    expectOk(step);
    // One frame a command, drawn where the step left the game.
    EXPECT_EQ(draws, 2);
    // Equal times mean that the drawing happened after the step's last frame, not before or during
    // it.
    EXPECT_DOUBLE_EQ(seenTime, step["time"].get<double>());
    const Json r = ask(drawn, R"({"cmd":"state"})")["renderer"];
    EXPECT_EQ(r["drawCalls"], 7);
    EXPECT_EQ(r["triangles"], 1234);
    EXPECT_EQ(r["cards"], 2);
    EXPECT_EQ(draws, 2) << "a state answer draws nothing";
}

// The drawer sizes the session to its window at every frame, so a new size would not hold.
TEST(HeadlessDriverRenderer, RefusesANewScreenSizeWhileFramesAreDrawn) {
    // The same command succeeds without a drawer, so the refusal below comes from the drawer and
    // not from the size.
    HeadlessDriver plain(seeded());
    expectOk(ask(plain, R"({"cmd":"screen","width":540,"height":960})"));
    HeadlessDriver drawn(seeded());
    // Empty figures are enough, because having a drawer set is what makes the command refuse.
    drawn.setFrameDrawer([](pel::GameSession&) { return pel::DrawFigures{}; });
    const Json answer = ask(drawn, R"({"cmd":"screen","width":540,"height":960})");
    expectRefused(answer);
    // The message must name the option behind the refusal, so that a user knows what to leave out.
    EXPECT_NE(answer.value("error", "").find("--render"), std::string::npos) << answer.dump();
}

}  // namespace
