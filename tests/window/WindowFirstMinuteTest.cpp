// The first minute in the real window, as a new player sees it: the hand on the worker button,
// the hold hint once the first worker walks, the level number, and the machine inside the picture
// on a 9:21 screen, each where the same seeded game headless has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameSession.h"
#include "app/ScriptedInput.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "level/LevelControl.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "WindowRun.h"

namespace {

using pel::ScriptedInput;
using pel::test::Display;
using pel::test::Rgb;

constexpr std::uint64_t kSeed = 3;
const pel::Vec2 kScreen(540.f, 960.f);

pel::GameOptions seeded() {
    pel::GameOptions options;
    options.seed = kSeed;
    return options;
}

void play(pel::GameSession& session, pel::Vec2 screen, double seconds) {
    session.setScreenSize(screen);
    session.start();
    session.setScreenSize(screen);
    for (std::int64_t f = 0; f < ScriptedInput::frameAt(seconds); ++f)
        session.step(static_cast<float>(ScriptedInput::kFrameSeconds));
}

// The screen rectangle of the element at `path` (from the canvas), or an empty one.
pel::UiRect rectAt(pel::GameSession& session, const std::string& path) {
    pel::UiRect rect;
    session.canvas().forEachElement([&](pel::UiElement& el, const std::string& p) {
        if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0)
            rect = session.canvas().screenRect(el);
    });
    return rect;
}

pel::UiRect around(pel::Vec2 centre, float half) {
    return pel::UiRect{centre - pel::Vec2(half), pel::Vec2(2.f * half)};
}

bool white(const Rgb& c) { return std::min({c.r, c.g, c.b}) > 225; }
bool dark(const Rgb& c) { return std::max({c.r, c.g, c.b}) < 90; }

TEST(WindowFirstMinute, TheHandShowsOnTheWorkerButtonThenTheHoldHintOnceTheWorkerWalks) {
    pel::GameSession start(seeded());
    play(start, kScreen, 2.0);
    const pel::UiRect palm = rectAt(start, "GuideHand/Palm/Fill");
    const pel::UiRect hint = rectAt(start, "GuideHold");
    const pel::UiRect level = rectAt(start, "LevelNumber");
    const pel::UiRect button = start.canvas().screenRect(*start.mainControl().pm->panelGame->btnProperties[0]);
    ASSERT_GT(palm.size.x, 0.f);
    ASSERT_GT(hint.size.x, 0.f);

    pel::test::TempDir dir;
    const std::string args = "--seed " + std::to_string(kSeed);
    const pel::test::Run fresh = pel::test::runWindow(Display::Offscreen, dir, "fresh", args + " --after 2");
    PEL_REQUIRE_SHOT(fresh);
    const std::string tap = std::to_string(static_cast<int>(button.centre().x)) + "," +
                            std::to_string(static_cast<int>(kScreen.y - button.centre().y));
    const pel::test::Run hired =
        pel::test::runWindow(Display::Offscreen, dir, "hired", args + " --tap " + tap + "@1 --after 4");
    PEL_REQUIRE_SHOT(hired);

    // The hand's palm, white over the lilac floor, and gone once the worker is hired.
    EXPECT_GE(pel::test::shareWhere(*fresh.shot, around(palm.centre(), 6.f), white), 0.8);
    EXPECT_LE(pel::test::shareWhere(*hired.shot, around(palm.centre(), 6.f), white), 0.1);
    // The hint: a dark plate with light words, only after the hire.
    EXPECT_GE(pel::test::shareWhere(*hired.shot, hint, dark), 0.4);
    EXPECT_GE(pel::test::shareWhere(*hired.shot, hint, white), 0.02) << "the hint has no text";
    EXPECT_LE(pel::test::shareWhere(*fresh.shot, hint, dark), 0.05);
    // "Level 1" between the counters, in both.
    for (const pel::test::Run* run : {&fresh, &hired})
        EXPECT_GE(pel::test::shareWhere(*run->shot, level, white), 0.01) << "no level number";
}

// On a 9:21 screen the machine beside the frame is drawn whole inside the picture, where the game
// projects it: the view is as wide as 9:16's (it was cut off at the left edge).
TEST(WindowFirstMinute, A9By21ScreenShowsTheMachineWholeWhereTheGameProjectsIt) {
    const pel::Vec2 screen(540.f, 1260.f);
    pel::GameSession session(seeded());
    play(session, screen, 2.0);
    const pel::LevelPC& level = *session.mainControl().levelControl->currentLevel;
    ASSERT_FALSE(level.currentMachines.empty());
    const pel::Camera& cam = *session.mainControl().zBCamera->cam;
    const pel::SceneNode& machine = level.currentMachines[0]->node();
    const pel::MeshRenderer* body = machine.getComponentInChildren<pel::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->mesh, nullptr);
    const pel::Vec3 centre = (body->mesh->boundsMin + body->mesh->boundsMax) * 0.5f;
    const pel::Vec3 at = cam.worldToScreenPoint(body->node().transformPoint(centre));
    ASSERT_GT(at.x, 20.f) << "the machine's centre lies inside the screen";

    pel::test::TempDir dir;
    const pel::test::Run run = pel::test::runWindow(Display::Offscreen, dir, "tall",
                                                    "--seed " + std::to_string(kSeed) + " --after 2 --size 540x1260");
    if (run.output.find("without a GL context") != std::string::npos) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(run.shot) << run.readError;
    ASSERT_EQ(run.shot->height(), 1260);
    const auto painted = [](const Rgb& c) { return c.r > c.g + 50 && c.r > c.b + 90; };  // the orange body
    EXPECT_GE(pel::test::shareWhere(*run.shot, around(pel::Vec2(at.x, at.y), 30.f), painted), 0.15);
    // Nothing of it at the very edge: the machine stands whole inside.
    EXPECT_LE(pel::test::shareWhere(*run.shot, pel::UiRect{pel::Vec2(0.f, at.y - 40.f), pel::Vec2(3.f, 80.f)}, painted),
              0.01);
}

}  // namespace
