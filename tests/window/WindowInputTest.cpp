#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "app/ScriptedInput.h"
#include "app/WindowOverlay.h"
#include "backend/store/SqlitePrefsStore.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "WindowRun.h"

// Scripted hands in the real window: keys and presses go through SDL's own event queue, so they
// meet the window's translation and the interface's hit-testing as a player's do.
namespace {

using pel::ScriptedInput;
using pel::test::Display;
using pel::test::Rgb;
using pel::test::rgbOf;

constexpr std::uint64_t kSeed = 3;
const pel::Vec2 kScreen(540.f, 960.f);

// The same seeded game headless, stepped in the screenshot's fixed frames; `beforeFrame` injects
// what the window's events would give that frame.
void playHeadless(pel::GameSession& session, double seconds,
                  const std::function<void(std::int64_t frame, pel::Input&)>& beforeFrame = {}) {
    session.setScreenSize(kScreen);
    session.start();
    session.setScreenSize(kScreen);
    const std::int64_t frames = ScriptedInput::frameAt(seconds);
    for (std::int64_t f = 0; f < frames; ++f) {
        if (beforeFrame) beforeFrame(f, session.engine().input());
        session.step(static_cast<float>(ScriptedInput::kFrameSeconds));
    }
}

pel::GameOptions seeded(bool developer = false) {
    pel::GameOptions options;
    options.seed = kSeed;
    options.developerMode = developer;
    return options;
}

// A point given as the interface counts it (pixels from the bottom left) as a player clicks it.
std::string windowPoint(pel::Vec2 pixels) {
    return std::to_string(static_cast<int>(pixels.x)) + "," + std::to_string(static_cast<int>(kScreen.y - pixels.y));
}

class WindowInput : public testing::TestWithParam<Display> {
protected:
    void SetUp() override {
        if (const std::string why = pel::test::missingDisplay(GetParam()); !why.empty()) GTEST_SKIP() << why;
    }
};

// Developer key 6 held for a moment sends a hundred pieces a frame to the frame; 14 s later the
// level is over and the level-end panel has slid in with its title on the palette's colour.
TEST_P(WindowInput, ADeveloperKeyFinishesTheLevelAndTheLevelEndPanelShowsItsTitleColour) {
    const double press = 1.0, release = 1.2, after = 14.0;
    pel::GameSession session(seeded(true));
    playHeadless(session, after, [&](std::int64_t f, pel::Input& input) {
        if (f == ScriptedInput::frameAt(press)) input.pressKey(pel::Key::Digit6);
        if (f == ScriptedInput::frameAt(release)) input.releaseKey(pel::Key::Digit6);
    });
    pel::MainControl& mc = session.mainControl();
    ASSERT_TRUE(mc.pm->panelGame->isLevelEndShown()) << "the headless game has no level end to compare with";
    const pel::UiElement* title = mc.pm->gameEndUI->findPath("Top")->getComponent<pel::UiElement>();
    ASSERT_NE(title, nullptr);
    const pel::UiRect titleRect = session.canvas().screenRect(*title);
    const Rgb titleColour = rgbOf(title->color);
    const Rgb background = rgbOf(mc.zBCamera->cam->backgroundColor);

    pel::test::TempDir dir;
    const pel::test::Run run = pel::test::runWindow(
        GetParam(), dir, "end", "--dev --seed " + std::to_string(kSeed) + " --after 14 --press 6@1-1.2");
    PEL_REQUIRE_SHOT(run);
    // The title's plate shows its colour around the level number and the "Completed!" line.
    EXPECT_GE(pel::test::shareOf(*run.shot, titleRect, titleColour, 3), 0.6);
    EXPECT_LT(pel::test::shareOf(*run.shot, titleRect, background, 3), 0.1) << "no panel where the game has it";
}

// From the first level to the next with the mouse: after the level end, a click on the panel's
// Next button where the interface has it starts level 1, which the store then holds.
TEST(WindowInputNext, AClickOnNextAfterTheLevelEndStartsTheNextLevel) {
    const double press = 1.0, release = 1.2, at = 15.0, after = 18.0;
    pel::GameSession session(seeded(true));
    playHeadless(session, at, [&](std::int64_t f, pel::Input& input) {
        if (f == ScriptedInput::frameAt(press)) input.pressKey(pel::Key::Digit6);
        if (f == ScriptedInput::frameAt(release)) input.releaseKey(pel::Key::Digit6);
    });
    pel::UiRect next;
    session.canvas().forEachElement([&](pel::UiElement& el, const std::string&) {
        if (el.clickHandler == "PanelGame.buttonClickedIndex" && el.clickIndex == 5 && el.node().activeInHierarchy())
            next = session.canvas().screenRect(el);
    });
    ASSERT_GT(next.size.x, 0.f) << "no Next button shown at " << at << " s";

    pel::test::TempDir dir;
    const std::string args = "--dev --seed " + std::to_string(kSeed) + " --after " + std::to_string(after) +
                             " --press 6@1-1.2 --tap " + windowPoint(next.centre()) + "@" + std::to_string(at);
    const pel::test::Run run = pel::test::runWindow(Display::Offscreen, dir, "next", args);
    PEL_REQUIRE_SHOT(run);
    pel::SqlitePrefsStore prefs(dir / "next.db");
    pel::Log log;
    const auto level = pel::JsonLevelPuzzleSave::getJson(prefs, log);
    ASSERT_TRUE(level) << run.output;
    EXPECT_EQ(level->level, 1) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowInput, testing::Values(Display::Offscreen, Display::Xvfb),
                         pel::test::displayParamName);

// The worker step of the saved level, as a relaunch reads it; -1 without a level record.
int savedWorkers(const std::filesystem::path& store) {
    pel::SqlitePrefsStore prefs(store);
    pel::Log log;
    const auto level = pel::JsonLevelPuzzleSave::getJson(prefs, log);
    return level ? level->sv_workerCount : -1;
}

// A click or a touch on the worker button where the interface has it buys a worker: the saved
// level has one worker more than the same run without it.
TEST(WindowInputTap, AClickOrATouchOnTheWorkerButtonBuysAWorker) {
    // The first moment the button can be bought, and where it is then.
    pel::GameSession session(seeded());
    pel::UiRect button;
    std::int64_t buyable = -1;
    playHeadless(session, 120.0, [&](std::int64_t f, pel::Input&) {
        const pel::PanelGame& panel = *session.mainControl().pm->panelGame;
        if (buyable < 0 && panel.btnProperties[0] && panel.btnPropertiesStatus[0] == 1) {
            buyable = f;
            button = session.canvas().screenRect(*panel.btnProperties[0]);
        }
    });
    ASSERT_GE(buyable, 0) << "the worker button never became buyable";
    const double at = std::ceil(static_cast<double>(buyable) * ScriptedInput::kFrameSeconds) + 1.0;
    const std::string after = " --seed " + std::to_string(kSeed) + " --after " + std::to_string(at + 1.0);

    pel::test::TempDir dir;
    const pel::test::Run plain = pel::test::runWindow(Display::Offscreen, dir, "plain", after);
    PEL_REQUIRE_SHOT(plain);
    const int without = savedWorkers(dir / "plain.db");
    ASSERT_GE(without, 0) << plain.output;
    // A mouse click, and a finger on a touch screen (which SDL reports normalised to the window).
    for (const std::string way : {"tap", "touch"}) {
        SCOPED_TRACE(way);
        const pel::test::Run clicked =
            pel::test::runWindow(Display::Offscreen, dir, way,
                                 after + " --" + way + " " + windowPoint(button.centre()) + "@" + std::to_string(at));
        PEL_REQUIRE_SHOT(clicked);
        EXPECT_EQ(savedWorkers(dir / (way + ".db")), without + 1) << clicked.output;
    }
}

// Held still beside the level, the pointer is the crew's speed-up: a dark badge with the factor
// shows above it and no ring. Moved a little, it shows the thumb stick: the ring at its radius around where
// it came down and the knob where it points, both a veil of white over what the plain run shows,
// with the scene untouched between them.
TEST(WindowInputStick, AStillPointerShowsTheSpeedBadgeAndAMovedOneTheRingAndKnob) {
    const pel::Vec2 centre(20.f, 480.f);  // pixels from the bottom left, over the background
    // Out of the stick's dead zone, short of a motion step, so the view stays where it was.
    const pel::Vec2 moved = centre + pel::Vec2(30.f, 0.f);
    const std::string args = " --seed " + std::to_string(kSeed) + " --after 2";
    pel::test::TempDir dir;
    const pel::test::Run plain = pel::test::runWindow(Display::Offscreen, dir, "plain", args);
    PEL_REQUIRE_SHOT(plain);
    const std::string hold = " --tap " + windowPoint(centre) + "@1-5";
    const pel::test::Run still = pel::test::runWindow(Display::Offscreen, dir, "still", args + hold);
    PEL_REQUIRE_SHOT(still);
    const pel::test::Run held =
        pel::test::runWindow(Display::Offscreen, dir, "held", args + hold + " --move " + windowPoint(moved) + "@1.9");
    PEL_REQUIRE_SHOT(held);

    const float r = pel::Input::kDefaultStickRadiusPixels;
    const auto veiled = [](const Rgb& under) {
        const float a = pel::WindowOverlay::kStickColor.a;
        const auto mix = [a](int c) { return static_cast<int>(std::lround(c * (1.f - a) + 255.f * a)); };
        return Rgb{mix(under.r), mix(under.g), mix(under.b)};
    };
    struct Point {
        const char* what;
        pel::Vec2 at;
        bool covered;
    };
    const Point points[] = {
        {"knob centre", moved, true},
        {"ring above", centre + pel::Vec2(0.f, r - 8.f), true},
        {"ring below", centre - pel::Vec2(0.f, r - 8.f), true},
        {"between knob and ring", centre + pel::Vec2(0.f, 0.6f * r), false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.what);
        const int x = static_cast<int>(p.at.x), y = static_cast<int>(p.at.y);
        const Rgb under = rgbOf(plain.shot->getPixel(x, y));
        const Rgb got = rgbOf(held.shot->getPixel(x, y));
        EXPECT_TRUE(pel::test::near(got, p.covered ? veiled(under) : under, 6))
            << "got " << got.r << "," << got.g << "," << got.b << " over " << under.r << "," << under.g << ","
            << under.b;
        if (p.covered) {
            EXPECT_TRUE(pel::test::near(rgbOf(still.shot->getPixel(x, y)), under, 6)) << "a still finger shows no ring";
        }
    }
    // The badge: a dark plate with light text, its left half on screen at the window's edge.
    const pel::Vec2 badge = centre + pel::Vec2(0.f, pel::WindowOverlay::kBadgeAbove);
    const pel::UiRect plate{badge + pel::Vec2(0.f, -15.f), pel::Vec2(36.f, 30.f)};
    const auto dark = [](const Rgb& c) { return std::max({c.r, c.g, c.b}) < 90; };
    const auto light = [](const Rgb& c) { return std::min({c.r, c.g, c.b}) > 200; };
    EXPECT_GE(pel::test::shareWhere(*still.shot, plate, dark), 0.4);
    EXPECT_GE(pel::test::shareWhere(*still.shot, plate, light), 0.05) << "the factor's text";
    EXPECT_LT(pel::test::shareWhere(*plain.shot, plate, dark), 0.1);
    EXPECT_LT(pel::test::shareWhere(*held.shot, plate, dark), 0.1) << "a moved finger shows no badge";
}

// A store that cannot be used (here a folder) is told to the player in a dark banner across the
// top, with its text, for a few seconds; a good store shows none.
TEST(WindowInputBanner, AStoreThatCannotBeUsedShowsABannerAtTheTop) {
    pel::test::TempDir dir;
    const std::filesystem::path folder = dir / "a-folder";
    std::filesystem::create_directories(folder);
    const std::string args = " --seed " + std::to_string(kSeed) + " --after 1";
    const pel::test::Run broken = pel::test::runWindow(Display::Offscreen, dir, "broken", args, folder.string());
    PEL_REQUIRE_SHOT(broken);
    EXPECT_NE(broken.output.find("cannot use " + folder.string()), std::string::npos) << "stderr keeps the warning";
    const pel::test::Run good = pel::test::runWindow(Display::Offscreen, dir, "good", args);
    PEL_REQUIRE_SHOT(good);

    // The first lines of the banner: from 12 px below the top, across the width.
    const pel::UiRect top{pel::Vec2(20.f, kScreen.y - 60.f), pel::Vec2(kScreen.x - 40.f, 45.f)};
    const auto dark = [](const Rgb& c) { return std::max({c.r, c.g, c.b}) < 80; };
    const auto yellow = [](const Rgb& c) { return c.r > 180 && c.g > 150 && c.b < 140; };
    EXPECT_GE(pel::test::shareWhere(*broken.shot, top, dark), 0.6);
    EXPECT_GE(pel::test::shareWhere(*broken.shot, top, yellow), 0.01) << "the banner has no text";
    EXPECT_LT(pel::test::shareWhere(*good.shot, top, dark), 0.3) << "a good store shows a banner too";
}

}  // namespace

namespace {

// The window at the tallest and the widest portrait aspects the interface lays out for: the
// screenshot has the window's size and the worker button shows its light face where the same game
// at that screen size has it.
TEST(WindowInputSize, TheInterfaceFollowsTheWindowFromNineByTwentyOneToThreeByFour) {
    for (const auto& [w, h] : {std::pair{450, 1050}, std::pair{720, 960}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const pel::Vec2 screen(static_cast<float>(w), static_cast<float>(h));
        pel::GameSession session(seeded());
        session.setScreenSize(screen);
        session.start();
        session.setScreenSize(screen);
        for (std::int64_t f = 0; f < ScriptedInput::frameAt(2.0); ++f)
            session.step(static_cast<float>(ScriptedInput::kFrameSeconds));
        const pel::PanelGame& panel = *session.mainControl().pm->panelGame;
        ASSERT_NE(panel.btnProperties[0], nullptr);
        const pel::UiRect button = session.canvas().screenRect(*panel.btnProperties[0]);
        ASSERT_GT(button.size.x, 0.f);

        pel::test::TempDir dir;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const pel::test::Run run = pel::test::runWindow(
            Display::Offscreen, dir, "size", "--seed " + std::to_string(kSeed) + " --after 2 --size " + size);
        if (run.output.find("without a GL context") != std::string::npos) GTEST_SKIP() << run.output;
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(run.shot) << run.readError;
        ASSERT_EQ(run.shot->width(), w);
        ASSERT_EQ(run.shot->height(), h);
        EXPECT_GE(pel::test::shareOf(*run.shot, button, Rgb{0x81, 0xCC, 0xFF}, 3), 0.25);
    }
    pel::test::TempDir dir;
    for (const char* bad : {"100x100", "540", "540x5000", "x960", "540x960x2", "-540x960"}) {
        const pel::test::Run run = pel::test::runWindow(Display::Offscreen, dir, "bad", std::string("--size ") + bad);
        EXPECT_NE(run.status, 0) << bad;
        EXPECT_NE(run.output.find("--size must be WxH"), std::string::npos) << bad << ": " << run.output;
    }
}

}  // namespace
