/*
 * Checks how a picture is reduced to one sampled colour per board cell and how those colours are
 * sorted into groups and styles. Small textures with known texels are built first; a run then
 * needs the material, the board size and create2_renklerineAyir, in that order, before the colour
 * and index tables are read. The similarity and sampling steps are also called on their own. The
 * material is shared state: sampling reads its texture and offset, and a grouping run overwrites
 * its window.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/resource/Texture.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/store/MemoryPrefsStore.h"
#include "puzzle/PuzzleDiamond.h"
#include "puzzle/PuzzlePC.h"

namespace pel {
namespace {

// A texture from rows of colours given top row first, as the picture is seen.
Texture picture(const std::vector<std::vector<Color>>& topDown) {
    // There must be at least one row, since front() on an empty vector is undefined, and the rows
    // must be equally long because the width comes from the first one.
    const int h = static_cast<int>(topDown.size());
    const int w = static_cast<int>(topDown.front().size());
    std::vector<std::uint8_t> rgba;
    // Texel rows are stored bottom first, so the last visible row is written first. Adding 0.5
    // before the cast rounds to nearest: 0.5 * 255 = 127.5 becomes 128, not 127.
    for (int row = h - 1; row >= 0; --row)
        for (const Color& c : topDown[static_cast<std::size_t>(row)])
            for (const float v : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(v * 255.f + 0.5f));
    return Texture("test", w, h, std::move(rgba));
}

// Takes a byte level from 0 to 255, which picture turns back into the same byte.
Color grey(int level) { return Color::rgba(level / 255.f, level / 255.f, level / 255.f); }

// Groups a board of the texture's own size.
struct Grouping {
    // The material points at the texture member, not at the parameter, and the diamond keeps a
    // pointer to the material. A Grouping must therefore stay where it was built; a copy would
    // still refer to the first one's members.
    explicit Grouping(const Texture& t) : texture(t) {
        material.mainTexture = &texture;
        diamond.firstSetting(nullptr, &material);
        // With one cell per texel, each cell centre falls inside its own texel: on a width of 4,
        // cell 1 is sampled at 1.5 / 4, which is texel 1.
        diamond.totalX = texture.width();
        diamond.totalY = texture.height();
        diamond.create2_renklerineAyir();
    }
    Texture texture;
    Material material;
    PuzzleDiamond diamond;
};

TEST(PuzzleDiamond, ColoursAreSimilarWhenEveryChannelIsStrictlyWithinTolerance) {
    struct Case {
        const char* what;
        Color a, b;
        bool similar;
    };
    // The boundary rows subtract from zero so that the difference is exactly the tolerance, with
    // no rounding, and must be rejected. Alpha takes no part in the result.
    const Case cases[] = {
        {"identical", Color::rgba(0.3f, 0.6f, 0.9f), Color::rgba(0.3f, 0.6f, 0.9f), true},
        {"exactly 0.1 in red", Color::rgba(0.f, 0.f, 0.f), Color::rgba(0.1f, 0.f, 0.f), false},
        {"exactly 0.1 in green", Color::rgba(0.f, 0.1f, 0.f), Color::rgba(0.f, 0.f, 0.f), false},
        {"exactly 0.1 in blue", Color::rgba(0.f, 0.f, 0.f), Color::rgba(0.f, 0.f, 0.1f), false},
        {"0.099 in every channel", Color::rgba(0.f, 0.f, 0.f), Color::rgba(0.099f, 0.099f, 0.099f), true},
        {"0.099 the other way", Color::rgba(0.5f, 0.5f, 0.5f), Color::rgba(0.401f, 0.401f, 0.401f), true},
        {"alpha only", Color::rgba(0.2f, 0.2f, 0.2f, 1.f), Color::rgba(0.2f, 0.2f, 0.2f, 0.f), true},
        {"far apart", Color::rgba(0.f, 0.f, 0.f), Color::rgba(1.f, 1.f, 1.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PuzzleDiamond::AreColorsSimilar(c.a, c.b, 0.1f), c.similar);
        // Swapping the colours must not change the answer; a signed difference would accept a far
        // larger gap in one of the two orders.
        EXPECT_EQ(PuzzleDiamond::AreColorsSimilar(c.b, c.a, 0.1f), c.similar);
    }
}

TEST(PuzzleDiamond, SamplesTheTexelAtTheOffsetCountedFromTheBottomLeft) {
    // 4 x 2 texels; texel (col, row) has red col/10 and green row/10.
    std::vector<std::vector<Color>> rows(2, std::vector<Color>(4));
    // Here row counts from the bottom while picture expects the top row first, hence the index 1 -
    // row.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            rows[static_cast<std::size_t>(1 - row)][static_cast<std::size_t>(col)] =
                Color::rgba(col / 10.f, row / 10.f, 0.f);
    const Texture t = picture(rows);
    struct Case {
        Vec2 offset;
        int col, row;
    };
    // The offset is multiplied by the texture size and truncated: 0.99 * 4 = 3.96 gives column 3,
    // and 0.49 * 2 = 0.98 gives row 0.
    const Case cases[] = {
        {{0.f, 0.f}, 0, 0},      {{0.5f, 0.5f}, 2, 1},   {{0.99f, 0.49f}, 3, 0},
        {{0.2499f, 0.5f}, 0, 1}, {{-0.2f, -0.4f}, 0, 0},  // truncation goes towards zero
        {{-0.3f, 0.f}, 0, 0},                             // -1.2 truncates to -1: clamped to the edge
        {{1.5f, 2.f}, 3, 1},                              // beyond the picture: clamped to the edge
    };
    PuzzleDiamond d;
    Material m;
    m.mainTexture = &t;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        m.textureOffset = c.offset;
        m.textureScale = Vec2(7.f);  // the scale plays no part
        EXPECT_EQ(d.rengiBul(m), t.getPixel(c.col, c.row));
    }
    // Without a texture the sample is transparent black, whatever offset the material still holds.
    m.mainTexture = nullptr;
    EXPECT_EQ(d.rengiBul(m), Color::rgba(0.f, 0.f, 0.f, 0.f));
}

TEST(PuzzleDiamond, SamplesEveryCellCentreWithRowZeroAtTheTop) {
    // A 3 x 2 board on a 6 x 4 picture: each cell covers 2 x 2 texels, the centre reads the
    // upper right one of them.
    std::vector<std::vector<Color>> rows(4, std::vector<Color>(6));
    // In this test r counts from the top. Steps of an eighth keep all 24 texels distinct, so an
    // equal colour identifies a single texel.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = Color::rgba(c / 8.f, r / 8.f, 0.5f);
    Texture t = picture(rows);
    Material m;
    m.mainTexture = &t;
    PuzzleDiamond d;
    d.firstSetting(nullptr, &m);
    d.totalX = 3;
    d.totalY = 2;
    d.create2_renklerineAyir();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            // Cell (0, 0) has its centre 1/6 across and 3/4 up; times 6 x 4 that is texel (1, 3).
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // Cell row y spans picture rows 2y and 2y+1 from the top; texel rows count from the bottom.
            EXPECT_EQ(d.imgColors(x, y), t.getPixel(2 * x + 1, 3 - 2 * y));
        }
    // The shared material keeps the last cell's window.
    EXPECT_NEAR(m.textureScale.x, 1.f / 3.f, 1e-6f);
    EXPECT_NEAR(m.textureScale.y, 0.5f, 1e-6f);
    // Columns are the outer loop, so the last cell is (2, 1). The stored offset is its centre, 2/3
    // plus half a cell across and a quarter of the way up, not its corner.
    EXPECT_NEAR(m.textureOffset.x, 2.f / 3.f + 1.f / 6.f, 1e-6f);
    EXPECT_NEAR(m.textureOffset.y, 0.25f, 1e-6f);
}

TEST(PuzzleDiamond, GroupsColumnByColumnIntoTheOldestSimilarGroup) {
    // Each pair of these colours is far apart in at least one channel, so each founds a group,
    // numbered in order of first visit.
    const Color a = grey(40), b = grey(200), c = Color::rgba(0.9f, 0.1f, 0.1f);
    // Visiting (0,0), (0,1), (1,0), (1,1): a, b, c, then b again.
    Grouping g(picture({{a, c}, {b, Color{b.r, b.g, b.b, 0.2f}}}));
    const PuzzleDiamond& d = g.diamond;
    EXPECT_EQ(d.diamondColorSmiliarIndexs(0, 0), 0);
    EXPECT_EQ(d.diamondColorStyleIndexs(0, 0), 0);
    EXPECT_EQ(d.diamondColorSmiliarIndexs(0, 1), 1);
    EXPECT_EQ(d.diamondColorSmiliarIndexs(1, 0), 2);
    EXPECT_EQ(d.diamondColorSmiliarIndexs(1, 1), 1);  // same colour, other alpha
    ASSERT_EQ(d.colorSmiliarList.size(), 3u);
    // A group is represented by its founder's colour; the later member with alpha 0.2 does not
    // replace it.
    EXPECT_EQ(d.colorSmiliarList[1], d.imgColors(0, 1));

    // A colour close to a group's member but not to its founder founds a group of its own.
    Grouping chain(picture({{grey(128), grey(148), grey(168), grey(128)}}));
    // 148 is 20 / 255 = 0.078 from 128 and joins group 0. 168 is just as close to 148 but 0.157
    // from the founder 128, so it starts group 1.
    const int expected[] = {0, 0, 1, 0};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(chain.diamond.diamondColorSmiliarIndexs(x, 0), expected[x]) << x;
    EXPECT_EQ(chain.diamond.colorSmiliarList.size(), 2u);
}

TEST(PuzzleDiamond, StylesRepeatAfterEighteenGroups) {
    std::vector<Color> row;
    // The base-3 digits of k become the channels in steps of 0.4, so two different k differ by at
    // least 0.4 somewhere: k = 19 gives 0.4, 0, 0.8.
    for (int k = 0; k < 20; ++k) row.push_back(Color::rgba((k % 3) * 0.4f, (k / 3 % 3) * 0.4f, (k / 9) * 0.4f));
    Grouping g(picture({row}));
    ASSERT_EQ(g.diamond.colorSmiliarList.size(), 20u);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(g.diamond.diamondColorSmiliarIndexs(x, 0), x);
        // Group numbers keep growing while styles wrap, so groups 18 and 19 share styles 0 and 1
        // with the first two.
        EXPECT_EQ(g.diamond.diamondColorStyleIndexs(x, 0), x % 18);
    }
}

TEST(PuzzleDiamond, FlatPictureOrMissingTextureGivesOneGroup) {
    Grouping flat(picture(std::vector<std::vector<Color>>(5, std::vector<Color>(5, Color::rgba(0.3f, 0.5f, 0.7f)))));
    Texture none;
    Grouping missing(none);  // no texels: every sample is transparent black
    // The constructor took the board size from the empty texture, so a 3 x 3 board is set by hand
    // and the grouping is run again.
    missing.diamond.totalX = missing.diamond.totalY = 3;
    missing.diamond.create2_renklerineAyir();
    for (const PuzzleDiamond* d : {&flat.diamond, &missing.diamond}) {
        EXPECT_EQ(d->colorSmiliarList.size(), 1u);
        for (int x = 0; x < d->totalX; ++x)
            for (int y = 0; y < d->totalY; ++y) EXPECT_EQ(d->diamondColorStyleIndexs(x, y), 0);
    }
    EXPECT_EQ(missing.diamond.imgColors(2, 2), Color::rgba(0.f, 0.f, 0.f, 0.f));

    // firstSetting is not called here, so the grouping has to cope with having no material at all.
    PuzzleDiamond noPicture;
    noPicture.totalX = noPicture.totalY = 2;
    noPicture.create2_renklerineAyir();
    EXPECT_EQ(noPicture.colorSmiliarList.size(), 1u);
}

TEST(PuzzleDiamond, FirstSettingStoresItsOwnersAndLogs) {
    Engine engine(std::make_unique<MemoryPrefsStore>(), 1);
    // The puzzle has to live in the engine's scene, because the message is read back from that
    // engine's log.
    auto& puzzle = engine.scene().createNode("Puzzle").addComponent<PuzzlePC>();
    Material m;
    PuzzleDiamond d;
    d.firstSetting(&puzzle, &m);
    EXPECT_EQ(d.puzzlePC, &puzzle);
    EXPECT_EQ(d.mainPicture, &m);
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_EQ(engine.log().lines().back().text, "diamond diamond");
}

}  // namespace
}  // namespace pel
