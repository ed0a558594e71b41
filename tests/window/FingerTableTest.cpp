/*
 * Checks how the window turns touches and keys into game input, without opening a window.
 * Normalised finger positions must become drawable pixels with y pointing up, the table must keep
 * fingers in order of arrival while hiding those the interface took, and game keys must survive
 * the trip to SDL keycodes and back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backend/window/SdlWindow.h"

namespace {

using pel::FingerTable;
using pel::Vec2;

TEST(FingerTable, FingersArriveInDrawablePixelsFromTheBottomLeft) {
    const Vec2 drawable(1080.f, 1920.f);  // a high-DPI window of 540 x 960 points
    struct Case {
        float x, y;
        Vec2 want;
    };
    // The y axis flips: (0.25, 0.75) gives 0.25 * 1080 = 270 and (1 - 0.75) * 1920 = 480. A NaN
    // coordinate ends at 0.
    const Case cases[] = {
        {0.f, 0.f, Vec2(0.f, 1920.f)},                                      // top left
        {1.f, 1.f, Vec2(1080.f, 0.f)},                                      // bottom right
        {0.25f, 0.75f, Vec2(270.f, 480.f)}, {-0.1f, 1.2f, Vec2(0.f, 0.f)},  // dragged off the window: held at its edge
        {NAN, 0.5f, Vec2(0.f, 960.f)},
    };
    for (const Case& c : cases) {
        const Vec2 got = FingerTable::toPixels(c.x, c.y, drawable);
        EXPECT_FLOAT_EQ(got.x, c.want.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(got.y, c.want.y) << c.x << "," << c.y;
    }
}

TEST(FingerTable, KeepsTheOrderFingersCameDownInAndLeavesOutOneTheInterfaceTook) {
    FingerTable fingers;
    // The true marks the finger as taken: positions() leaves it out, yet it counts for empty()
    // until its own up.
    fingers.down(7, Vec2(10.f, 10.f), true);  // on a button
    fingers.down(3, Vec2(100.f, 100.f), false);
    fingers.down(9, Vec2(200.f, 200.f), false);
    fingers.move(9, Vec2(250.f, 260.f));
    fingers.move(42, Vec2(1.f, 1.f));  // never came down: nothing
    EXPECT_EQ(fingers.positions(), (std::vector<Vec2>{Vec2(100.f, 100.f), Vec2(250.f, 260.f)}));
    fingers.down(3, Vec2(120.f, 120.f), false);  // a repeated down moves it to the end, once
    EXPECT_EQ(fingers.positions(), (std::vector<Vec2>{Vec2(250.f, 260.f), Vec2(120.f, 120.f)}));
    fingers.up(9);
    fingers.up(3);
    EXPECT_TRUE(fingers.positions().empty());
    EXPECT_FALSE(fingers.empty()) << "the taken finger is still down";
    fingers.up(7);
    EXPECT_TRUE(fingers.empty());
}

TEST(SdlWindowKeys, EveryGameKeyMapsToAnSdlKeyAndBack) {
    // Two keys sharing one keycode would fail here, since keyFor can give back only one of them.
    for (int k = 0; k < pel::kKeyCount; ++k) {
        const auto key = static_cast<pel::Key>(k);
        EXPECT_EQ(pel::SdlWindow::keyFor(pel::SdlWindow::keycodeFor(key)), key) << pel::keyName(key);
    }
}

}  // namespace
