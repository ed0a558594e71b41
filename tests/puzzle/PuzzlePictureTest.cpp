/*
 * Tests the two ways a PuzzlePicture fills its palette: setPictureColors looks a picture name up,
 * and extractColorsFrom counts the texels of a texture. Both leave their result in the public
 * colors field, and the tests compare it as a whole, so the order of the colours matters as much
 * as their values. The name lookup also fills otherColors with texts and allPictureNames with the
 * list of names. Textures are built in memory from runs of colour, so the frequency of each colour
 * is known exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZbFunc.h"
#include "platform/base/Color32.h"
#include "platform/resource/Texture.h"
#include "puzzle/PuzzlePicture.h"

namespace pel::test {
namespace {

std::vector<Color> hexes(std::initializer_list<const char*> list) {
    std::vector<Color> out;
    for (const char* h : list) out.push_back(ZbFunc::stringToColor(h));
    return out;
}

// A picture made of runs of texels: `count` texels of each colour, bottom row first.
Texture runs(int width, int height, const std::vector<std::pair<Color32, int>>& parts) {
    // The counts have to add up to width * height, since nothing here pads the buffer: a 16 x 16
    // picture needs 256 texels, as 100 + 60 + 40 + 30 + 16 + 10 gives.
    std::vector<std::uint8_t> rgba;
    for (const auto& [c, count] : parts)
        for (int i = 0; i < count; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return Texture("synthetic", width, height, std::move(rgba));
}

TEST(PuzzlePicture, Araba1TakesTheLastFieldAndKeepsTheOthersAsText) {
    PuzzlePicture p;
    p.setPictureColors("araba1");
    EXPECT_EQ(p.pictureName, "araba1");
    // These are the colours of the second text below, in its order. The first text holds the same
    // five in another order, so reading the wrong field fails here.
    EXPECT_EQ(p.colors, hexes({"#F2C36B", "#F2E3B6", "#8C4F77", "#F2A099", "#BF6A4B"}));
    // Six-digit codes carry no alpha, so the colours must come out fully opaque.
    for (const Color& c : p.colors) EXPECT_EQ(c.a, 1.f);
    EXPECT_EQ(p.otherColors,
              (std::vector<std::string>{"#8C4F77#F2E3B6#F2C36B#BF6A4B#F2A099", "#F2C36B#F2E3B6#8C4F77#F2A099#BF6A4B"}));
    EXPECT_EQ(p.allPictureNames.size(), 90u);
    EXPECT_EQ(p.allPictureNames.front(), "araba1");
    EXPECT_FALSE(p.allimgColors.empty());
}

TEST(PuzzlePicture, PaCanyonWithEmptyFieldsKeepsOnlyThePaletteText) {
    PuzzlePicture p;
    p.setPictureColors("pa_canyon");
    EXPECT_EQ(p.colors, hexes({"#D962A3", "#F2AD85", "#F27979", "#F27294", "#3A1C59"}));
    // An empty field adds no entry, so the list has one text and no blanks.
    EXPECT_EQ(p.otherColors, std::vector<std::string>{"#D962A3#F2AD85#F27979#F27294#3A1C59"});
}

TEST(PuzzlePicture, Wed3AppendsBothOfItsRows) {
    PuzzlePicture p;
    p.setPictureColors("wed3");
    const auto five = hexes({"#6B8DF2", "#A2BDF2", "#F29F05", "#DFF2F0", "#BFA004"});
    // Stops the test on a wrong size, because the iterators below would run past the end of a
    // shorter vector.
    ASSERT_EQ(p.colors.size(), 10u);
    EXPECT_EQ(std::vector<Color>(p.colors.begin(), p.colors.begin() + 5), five);
    EXPECT_EQ(std::vector<Color>(p.colors.begin() + 5, p.colors.end()), five);
    EXPECT_EQ(p.otherColors.size(), 6u);  // palette, "x" and the palette text, twice
    EXPECT_EQ(p.otherColors[1], "x");
}

TEST(PuzzlePicture, NamesWithoutAnExactRowGetNothing) {
    // The names miss in different ways: unknown, only the start of a real name, other case, a
    // trailing space, and empty. The lookup must neither trim, fold case nor match prefixes.
    for (const char* name : {"my_photo", "araba", "ARABA1", "araba1 ", ""}) {
        SCOPED_TRACE(name);
        PuzzlePicture p;
        p.setPictureColors(name);
        EXPECT_EQ(p.pictureName, name);
        EXPECT_TRUE(p.colors.empty());
        EXPECT_TRUE(p.otherColors.empty());
        // The list of names is filled even when no row matches.
        EXPECT_EQ(p.allPictureNames.size(), 90u);
    }
}

TEST(PuzzlePicture, EachCallStartsAfresh) {
    PuzzlePicture p;
    // The picture with the longer result goes first: without a reset the second call would leave
    // 10 + 5 colours and 6 + 1 texts.
    p.setPictureColors("wed3");
    p.setPictureColors("pa_canyon");
    EXPECT_EQ(p.colors.size(), 5u);
    EXPECT_EQ(p.otherColors.size(), 1u);
    EXPECT_EQ(p.allPictureNames.size(), 90u);
}

TEST(PuzzlePicture, ExtractionTakesTheMostFrequentColoursThatAreClearlyApart) {
    const Color32 red{255, 0, 0, 255}, nearRed{255, 40, 0, 255}, green{0, 160, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255}, black{0, 0, 0, 255};
    // Near-red outnumbers white and black but lies too close to red to count as a colour of its own.
    const Texture picture =
        runs(16, 16, {{red, 100}, {green, 60}, {blue, 40}, {nearRed, 30}, {white, 16}, {black, 10}});
    PuzzlePicture p;
    // This name has no row, so colors is empty before the extraction.
    p.setPictureColors("my_photo");
    p.extractColorsFrom(picture);
    EXPECT_EQ(p.colors,
              (std::vector<Color>{red.toColor(), green.toColor(), blue.toColor(), white.toColor(), black.toColor()}));
}

TEST(PuzzlePicture, ExtractionIgnoresTransparentTexels) {
    const Color32 clear{255, 0, 255, 0}, a{200, 120, 40, 255}, b{20, 60, 140, 255}, c{240, 240, 200, 255},
        d{90, 30, 90, 255}, e{10, 10, 10, 255};
    // The transparent colour fills 40 of the 64 texels and would come first if it were counted.
    const Texture picture = runs(8, 8, {{clear, 40}, {a, 8}, {b, 6}, {c, 5}, {d, 3}, {e, 2}});
    PuzzlePicture p;
    p.extractColorsFrom(picture);
    EXPECT_EQ(p.colors, (std::vector<Color>{a.toColor(), b.toColor(), c.toColor(), d.toColor(), e.toColor()}));
}

TEST(PuzzlePicture, ExtractionFromFewColoursStillGivesFiveDistinctOnes) {
    const Color32 dark{30, 40, 90, 255}, light{240, 220, 180, 255};
    // Checks only the count, opacity and that no two of the five are equal. The values of the
    // filled-in colours stay open; the lines after each call pin just those found in the picture.
    const auto expectFiveDistinct = [](const std::vector<Color>& colors) {
        ASSERT_EQ(colors.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(colors[i].a, 1.f);
            for (std::size_t j = i + 1; j < 5; ++j) EXPECT_NE(colors[i], colors[j]) << i << " " << j;
        }
    };
    PuzzlePicture p;
    p.extractColorsFrom(runs(4, 4, {{dark, 10}, {light, 6}}));
    expectFiveDistinct(p.colors);
    EXPECT_EQ(p.colors[0], dark.toColor());
    EXPECT_EQ(p.colors[1], light.toColor());

    p.extractColorsFrom(runs(2, 2, {{dark, 4}}));
    expectFiveDistinct(p.colors);
    EXPECT_EQ(p.colors[0], dark.toColor());

    // A default texture has no colours to offer. The same object still held five from the call
    // before, so this also shows that old results are cleared.
    p.extractColorsFrom(Texture());
    EXPECT_TRUE(p.colors.empty());
}

}  // namespace
}  // namespace pel::test
