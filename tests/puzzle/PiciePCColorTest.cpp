/*
 * Checks how a piece sorts its main colour into a class and where it reads that colour from its
 * picture. The first tests hand colours straight to the classifier, with the boundary cases placed
 * as near to a threshold as float allows. The fixture tests give a piece a material over a small
 * generated texture, move the material's offset, and let the piece sample one texel and classify
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/Color.h"
#include "platform/resource/Texture.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PiciePC.h"

namespace pel::test {
namespace {

using EC = EnumColorclassification;

// Steps to the neighbouring float towards zero, the smallest change that can put a value under a
// threshold.
float below(float v) { return std::nextafter(v, 0.f); }
float above(float v) { return std::nextafter(v, 1.f); }
// `n` floats up (n > 0) or down from v.
float ulps(float v, int n) {
    for (int i = 0; i < (n < 0 ? -n : n); ++i) v = std::nextafter(v, n > 0 ? 1.f : 0.f);
    return v;
}

TEST(PiciePC, ClassifiesWhiteRedGreyBlackAndAnUnclassedDarkRed) {
    struct Case {
        Color color;
        EC expected;
    };
    const PiciePC piece;
    // Brightness is judged before hue, so full red with value 1 counts as Whites. The unclassed
    // dark red has hue 1 - 0.1 / 6, about 0.983, which is past 11/12, and no class takes hues from
    // there up.
    for (const Case& c :
         {Case{{1.f, 0.f, 0.f}, EC::Whites}, Case{{0.5f, 0.f, 0.f}, EC::Reds}, Case{{0.5f, 0.f, 0.05f}, EC::Empty},
          Case{{0.5f, 0.5f, 0.5f}, EC::Grays}, Case{{0.1f, 0.1f, 0.1f}, EC::Black}}) {
        SCOPED_TRACE(testing::Message() << c.color.r << "," << c.color.g << "," << c.color.b);
        EXPECT_EQ(piece.renkSinifi(c.color), c.expected);
    }
}

// Each threshold probed at the threshold itself and just below it. The colours are chosen so the
// conversion lands there; for the hue rules the test pins that first (the hue is computed in float,
// so "just below" is the nearest hue the conversion can reach, a float step or two under).
TEST(PiciePC, ColourClassRulesSwitchExactlyAtTheirThresholds) {
    struct Case {
        const char* name;
        Color color;
        EC expected;
        float hueThreshold;  // 0: not a hue rule
        bool atThreshold;
    };
    // As an example of a hue case, (0.5, 0.375, 0.25) gives (0.375 - 0.25) / 0.25 / 6 = 1/12.
    // Where red or blue is the channel that moves, the step that lowers the hue may go up or down:
    // a little more red takes the hue under 1/4, a little less blue takes it under 5/12. The value
    // cases lean on double comparison, where 0.2f widens to about 0.200000003.
    const Case cases[] = {
        {"value just below 0.2", {below(0.2f), 0.1f, 0.1f}, EC::Black, 0.f, false},
        {"value 0.2f is not below 0.2", {0.2f, 0.1f, 0.1f}, EC::Reds, 0.f, true},
        {"value just below 0.8f", {below(0.8f), 0.4f, 0.4f}, EC::Reds, 0.f, false},
        {"value 0.8f lies above 0.8 in double", {0.8f, 0.4f, 0.4f}, EC::Whites, 0.f, true},
        {"saturation just below 0.25", {0.5f, above(0.375f), above(0.375f)}, EC::Grays, 0.f, false},
        {"saturation 0.25", {0.5f, 0.375f, 0.375f}, EC::Reds, 0.f, true},
        {"hue just below 1/12", {0.5f, ulps(0.375f, -1), 0.25f}, EC::Reds, 0.0833333358f, false},
        {"hue 1/12", {0.5f, 0.375f, 0.25f}, EC::Yellows, 0.0833333358f, true},
        {"hue just below 1/4", {ulps(0.375f, 1), 0.5f, 0.25f}, EC::Yellows, 0.25f, false},
        {"hue 1/4", {0.375f, 0.5f, 0.25f}, EC::Greens, 0.25f, true},
        {"hue just below 5/12", {0.25f, 0.5f, ulps(0.375f, -2)}, EC::Greens, 0.416666657f, false},
        {"hue 5/12", {0.25f, 0.5f, 0.375f}, EC::Cyans, 0.416666657f, true},
        {"hue just below 7/12", {0.25f, ulps(0.375f, 3), 0.5f}, EC::Cyans, 0.583333313f, false},
        {"hue 7/12", {0.25f, 0.375f, 0.5f}, EC::Blues, 0.583333313f, true},
        {"hue just below 3/4", {ulps(0.375f, -3), 0.25f, 0.5f}, EC::Blues, 0.75f, false},
        {"hue 3/4", {0.375f, 0.25f, 0.5f}, EC::Magentas, 0.75f, true},
        {"hue just below 11/12", {0.5f, 0.25f, ulps(0.375f, 3)}, EC::Magentas, 0.916666687f, false},
        {"hue 11/12 stays Empty", {0.5f, 0.25f, 0.375f}, EC::Empty, 0.916666687f, true},
    };
    const PiciePC piece;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pinning the hue first separates a change in the conversion from a change in the class
        // rules. The lower bound makes sure that a case named as just below has not slipped far
        // from its threshold.
        if (c.hueThreshold > 0.f) {
            const float hue = rgbToHsv(c.color).h;
            if (c.atThreshold) {
                ASSERT_EQ(hue, c.hueThreshold);
            } else {
                ASSERT_LT(hue, c.hueThreshold);
                ASSERT_GT(hue, c.hueThreshold - 1e-6f);
            }
        }
        EXPECT_EQ(piece.renkSinifi(c.color), c.expected);
    }
}

class PiciePCMainColourTest : public testing::Test {
protected:
    // 10 x 4 texels; texel (x, y) has red byte 20x and green byte 60y (blue 77 keeps every texel a colour).
    PiciePCMainColourTest() {
        // Texels are laid out row by row, so y is the outer loop. The largest bytes are 9 * 20 =
        // 180 and 3 * 60 = 180, which fit without wrapping and keep the grid's texels distinct.
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 10; ++x)
                rgba.insert(rgba.end(),
                            {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 60), 77, 255});
        texture_ = Texture("grid", 10, 4, std::move(rgba));
        material_.mainTexture = &texture_;
        piece_.puzzlePicture = &material_;
    }
    void sampleAt(float ox, float oy) {
        material_.textureOffset = Vec2(ox, oy);
        piece_.piciesAnaRengiBul();
    }

    // The material points at the texture and the piece at the material. Members are destroyed in
    // reverse order, so in this order neither pointer outlives its target.
    Texture texture_;
    Material material_;
    PiciePC piece_;
};

TEST_F(PiciePCMainColourTest, ReadsTheWindowCornerTruncatingInSinglePrecision) {
    struct Case {
        const char* name;
        float ox, oy;
        int column, row;
    };
    // The texel is the offset times the picture's size, cut to a whole number and held inside the
    // grid: 0.29 * 10 = 2.9 gives column 2, and 1.2 * 10 = 12 is pulled back to 9.
    for (const Case& c : {Case{"inside", 0.55f, 0.5f, 5, 2}, Case{"truncated, not rounded", 0.29f, 0.74f, 2, 2},
                          // 0.7f * 10 is 6.99999988 in double but rounds to 7 in float.
                          Case{"float product", 0.7f, 0.f, 7, 0},
                          Case{"left of and below the picture: edge texel", -0.03f, -0.08f, 0, 0},
                          Case{"beyond the top right: edge texel", 1.2f, 1.5f, 9, 3}}) {
        SCOPED_TRACE(c.name);
        sampleAt(c.ox, c.oy);
        EXPECT_EQ(piece_.mainColorPicie, texture_.getPixel(c.column, c.row));
        EXPECT_EQ(piece_.enumColorclassification, piece_.renkSinifi(texture_.getPixel(c.column, c.row)));
    }
    sampleAt(0.55f, 0.5f);
    // Bytes (100, 120, 77) give a hue of (2 - 23 / 43) / 6, about 0.244, just short of the 1/4
    // where Greens begin.
    EXPECT_EQ(piece_.enumColorclassification, EC::Yellows);  // (0.39, 0.47, 0.3)
}

TEST_F(PiciePCMainColourTest, WithoutAPictureTheClassIsEmptyAndTheColourStays) {
    const Color kept = Color::rgba(0.1f, 0.2f, 0.3f);
    for (const bool noMaterial : {true, false}) {
        SCOPED_TRACE(noMaterial ? "no material" : "material without texture");
        piece_.mainColorPicie = kept;
        // Starting from a class other than Empty makes the reset visible.
        piece_.enumColorclassification = EC::Reds;
        if (noMaterial)
            piece_.puzzlePicture = nullptr;
        else
            material_.mainTexture = nullptr;
        piece_.piciesAnaRengiBul();
        EXPECT_EQ(piece_.mainColorPicie, kept);
        EXPECT_EQ(piece_.enumColorclassification, EC::Empty);
    }
}

}  // namespace
}  // namespace pel::test
