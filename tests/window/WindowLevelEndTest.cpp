#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "WindowRun.h"

namespace {

using pel::test::Display;
using pel::test::Rgb;

// The first level, finished at once (key 6) with a worker for the last pieces in the machine.
const std::string kFinishFirstLevel = "--dev --seed 3 --press 6@1-1.2 --tap 90,830@1.5";

int difference(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Window points are from the top left, as a player taps; the shot's rows count from the bottom.
Rgb pixel(const pel::Texture& shot, int x, int yFromTop) {
    return pel::test::rgbOf(shot.getPixel(x, pel::test::kShotHeight - 1 - yFromTop));
}

// While the finished picture is carried to the wall, nothing of the upgrade bar is left to tap.
TEST(WindowLevelEnd, ThePlayButtonsLeaveWhileThePictureIsCarriedToTheWall) {
    if (const std::string why = pel::test::missingDisplay(Display::Offscreen); !why.empty()) GTEST_SKIP() << why;
    pel::test::TempDir dir;
    const pel::test::Run playing = pel::test::runWindow(Display::Offscreen, dir, "playing", "--dev --seed 3 --after 1");
    PEL_REQUIRE_SHOT(playing);
    const pel::test::Run carried = pel::test::runWindow(Display::Offscreen, dir, "carried", kFinishFirstLevel + " --after 7");
    PEL_REQUIRE_SHOT(carried);
    // The worker button's light blue, as it shows during play.
    const Rgb buttonBlue{0x81, 0xCC, 0xFF};
    const pel::UiRect bar{{10.f, static_cast<float>(pel::test::kShotHeight) - 930.f}, {160.f, 120.f}};  // the worker button
    ASSERT_GT(pel::test::shareOf(*playing.shot, bar, buttonBlue, 40), 0.1);
    EXPECT_EQ(pel::test::shareOf(*carried.shot, bar, buttonBlue, 40), 0.0);
}

// The end of a room level: the title above, the whole wall of three pictures in the band between
// it and the Next button, both ends of the wall inside the screen.
TEST(WindowLevelEnd, ARoomLevelEndsOnTheWholeWallUnderItsTitle) {
    if (const std::string why = pel::test::missingDisplay(Display::Offscreen); !why.empty()) GTEST_SKIP() << why;
    pel::test::TempDir dir;
    const pel::test::Run run = pel::test::runWindow(Display::Offscreen, dir, "wall", kFinishFirstLevel + " --after 18");
    PEL_REQUIRE_SHOT(run);
    const pel::Texture& shot = *run.shot;
    const auto at = [&](int x, int y) { return pixel(shot, x, y); };
    // The veiled room behind the wall, just under the title.
    const Rgb background = at(270, 300);
    // Down the middle: the title's rows, then background, then the wall's rows.
    const Rgb title = at(270, 120);
    ASSERT_GT(difference(title, background), 60);
    int titleBottom = -1, wallTop = -1, wallBottom = -1;
    for (int y = 0; y < 300; ++y)
        if (difference(at(270, y), title) < 20) titleBottom = y;
    for (int y = titleBottom + 6; y < 640; ++y)  // past the box's smoothed edge
        if (difference(at(270, y), background) > 40) {
            if (wallTop < 0) wallTop = y;
            wallBottom = y;
        }
    ASSERT_GT(titleBottom, 0);
    ASSERT_GT(wallTop, titleBottom + 40) << "the title keeps clear of the pictures";
    ASSERT_GT(wallBottom - wallTop, 100) << "the wall's pictures are seen, not a sliver";
    EXPECT_LT(wallBottom, 648) << "above the Next button";
    // Across the wall's middle row its colours reach from near one screen edge to near the other,
    // and the room's background shows at both edges: the whole wall is in view.
    const int row = (wallTop + wallBottom) / 2;
    EXPECT_LT(difference(at(3, row), background), 20);
    EXPECT_LT(difference(at(536, row), background), 20);
    EXPECT_GT(difference(at(45, row), background), 40);
    EXPECT_GT(difference(at(495, row), background), 40);
}

// A gem level's end: the gem picture hangs inside its panel; nothing of it spills onto the ledge
// under the wall's pictures, which runs on unbroken below its neighbours.
TEST(WindowLevelEnd, AHungGemPictureStaysInsideItsPanel) {
    if (const std::string why = pel::test::missingDisplay(Display::Offscreen); !why.empty()) GTEST_SKIP() << why;
    pel::test::TempDir dir;
    const std::string store = (dir / "prefs.db").string();
    // The first level finished, so the relaunch plays the second: a room level of gems.
    const pel::test::Run first = pel::test::runWindow(Display::Offscreen, dir, "first", kFinishFirstLevel + " --after 12", store);
    PEL_REQUIRE_SHOT(first);
    // Its offers closed, its pieces sent at once, four workers for the ones still in the machine.
    const pel::test::Run run = pel::test::runWindow(
        Display::Offscreen, dir, "gems",
        "--dev --seed 3 --tap 470,255@0.5 --press 6@1-1.2 --tap 90,880@1.5 --tap 90,880@2 --tap 90,880@2.5 "
        "--tap 90,880@3 --after 30",
        store);
    PEL_REQUIRE_SHOT(run);
    const pel::Texture& shot = *run.shot;
    const auto at = [&](int x, int y) { return pixel(shot, x, y); };
    const Rgb background = at(270, 300);
    // The ledge's lowest row, found down the left panel's column.
    int ledge = -1;
    for (int y = 380; y < 640; ++y)
        if (difference(at(100, y), background) > 40) ledge = y;
    ASSERT_GT(ledge, 400) << "no wall in view";
    const Rgb ledgeColour = at(100, ledge - 2);
    int spilled = 0;
    for (int x = 200; x <= 340; x += 4)
        for (const int y : {ledge - 2, ledge - 5}) spilled += difference(at(x, y), ledgeColour) > 30 ? 1 : 0;
    EXPECT_EQ(spilled, 0) << "gem pixels on the ledge under the middle panel, row " << ledge;
}

}  // namespace
