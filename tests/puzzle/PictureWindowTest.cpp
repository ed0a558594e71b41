/*
 * Checks how a picture is cropped, centred, to the shape of a board, and how smaller windows are
 * then mapped through that crop. The first test drives centre with a table of picture and board
 * sizes and compares the resulting scale and offset, both fractions of the picture. The second
 * passes offsets and sizes through windows made by centre.
 */
#include <gtest/gtest.h>

#include "puzzle/PictureWindow.h"

namespace pel {
namespace {

TEST(PictureWindow, ABoardTakesThePicturesCentreInItsOwnShape) {
    struct Case {
        const char* what;
        int width, height, columns, rows;
        Vec2 scale, offset;
    };
    // For 1600 x 1000 on a square board, 1000 / 1600 = 0.625 of the width is used and the other
    // 0.375 is split evenly, so the offset is 0.1875. A zero picture or board size gives the whole
    // picture instead of a division by zero.
    const Case cases[] = {
        {"a wide photo on a square board", 1600, 1000, 25, 25, {0.625f, 1.f}, {0.1875f, 0.f}},
        {"a tall photo on a square board", 1000, 1600, 29, 29, {1.f, 0.625f}, {0.f, 0.1875f}},
        {"a square picture", 512, 512, 47, 47, {1.f, 1.f}, {0.f, 0.f}},
        {"a picture of the board's shape", 6, 4, 3, 2, {1.f, 1.f}, {0.f, 0.f}},
        {"a square picture on a wide board", 2, 2, 4, 2, {1.f, 0.5f}, {0.f, 0.25f}},
        {"no texels", 0, 0, 25, 25, {1.f, 1.f}, {0.f, 0.f}},
        {"no board", 1600, 1000, 0, 25, {1.f, 1.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureWindow w = PictureWindow::centre(c.width, c.height, c.columns, c.rows);
        EXPECT_FLOAT_EQ(w.scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(w.scale.y, c.scale.y);
        EXPECT_FLOAT_EQ(w.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(w.offset.y, c.offset.y);
    }
}

TEST(PictureWindow, APictureUsedWholeLeavesEveryWindowBitForBit) {
    const PictureWindow whole = PictureWindow::centre(512, 512, 25, 25);
    for (const Vec2 o : {Vec2(-0.0133333f, 0.946667f), Vec2(0.3f, -0.2f), Vec2(1.f / 3.f, 0.f)}) {
        // The comparison is exact, without the float tolerance used elsewhere, so even 1/3 and
        // negative values must come back unrounded.
        EXPECT_EQ(whole.windowOffset(o), o);
        EXPECT_EQ(whole.windowScale(o), o);
    }
    // A window over the cut square lands inside it.
    const PictureWindow cut = PictureWindow::centre(1600, 1000, 25, 25);
    // The offset is scaled and then shifted, 0.1875 + 1 * 0.625 = 0.8125, while a size is only
    // scaled, 0.04 * 0.625 = 0.025.
    EXPECT_FLOAT_EQ(cut.windowOffset(Vec2(1.f, 0.5f)).x, 0.8125f);
    EXPECT_FLOAT_EQ(cut.windowScale(Vec2(0.04f, 0.04f)).x, 0.025f);
}

}  // namespace
}  // namespace pel
