#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "content/pictures/PicturePainter.h"
#include "content/pictures/TablePainter.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "platform/base/Color32.h"
#include "platform/resource/ImageCodec.h"
#include "platform/resource/Resources.h"
#include "TempDir.h"
#include "puzzle/PuzzlePicture.h"

namespace pel::test {
namespace {

std::vector<char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint64_t digest(const Texture& t) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : t.rgba()) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::vector<Color> paletteOf(const std::string& name) {
    PuzzlePicture p;
    p.setPictureColors(name);
    p.colors.resize(5);
    return p.colors;
}

TEST(PicturePainter, SameNameAndPaletteGiveTheSameBytes) {
    const std::vector<Color> palette = paletteOf("gece");
    const Texture first = PicturePainter::paint("gece", palette);
    const Texture second = PicturePainter::paint("gece", palette);
    ASSERT_EQ(first.width(), PicturePainter::kSize);
    ASSERT_EQ(first.height(), PicturePainter::kSize);
    EXPECT_EQ(first.rgba(), second.rgba());

    TempDir dir;
    ASSERT_TRUE(writePngFile(dir / "a.png", first));
    ASSERT_TRUE(writePngFile(dir / "b.png", second));
    EXPECT_EQ(fileBytes(dir / "a.png"), fileBytes(dir / "b.png"));

    // The name alone changes the scene.
    EXPECT_NE(PicturePainter::paint("gece2", palette).rgba(), first.rgba());
}

// Painting is integer arithmetic from a fixed hash and generator, so these hold on every build and
// compiler. They change only when the painter or the palette row is changed on purpose.
TEST(PicturePainter, OutputIsPinnedAcrossBuilds) {
    EXPECT_EQ(PicturePainter::seedOf(""), 14695981039346656037ull);
    EXPECT_EQ(PicturePainter::seedOf("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(digest(PicturePainter::paint("balikci", paletteOf("balikci"))), 11786496534824310578ull);
    EXPECT_EQ(digest(TablePainter::paint(3)), 1360074238964612136ull);
}

TEST(TablePainter, NineDifferentPatternsAndClampedIndexes) {
    std::set<std::uint64_t> seen;
    for (int i = 0; i < TablePainter::kCount; ++i) {
        const Texture t = TablePainter::paint(i);
        EXPECT_EQ(t.width(), TablePainter::kSize);
        seen.insert(digest(t));
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(TablePainter::paint(-1).rgba(), TablePainter::paint(0).rgba());
    EXPECT_EQ(TablePainter::paint(12).rgba(), TablePainter::paint(8).rgba());
}

// Every picture a level or a palette row can name, and every table texture, is in the build's
// assets; each picture is painted in its own row's colours.
TEST(Resources, EveryPaintedAssetLoadsFromTheAssetDir) {
    Resources res;
    res.addRoot(PELMORA_ASSET_DIR);
    std::set<std::string> names;
    for (const std::string& entry : ZbFunc::stringToArray(LevelCatalogue::text(), "*"))
        names.insert(ZbFunc::stringToArray(entry, ";").at(0));
    PuzzlePicture table;
    table.setPictureColors("");
    names.insert(table.allPictureNames.begin(), table.allPictureNames.end());
    EXPECT_EQ(names.size(), 89u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Texture* t = res.loadTexture("puzzle_img/" + name);
        ASSERT_NE(t, nullptr);
        EXPECT_GT(t->width(), 0);
        EXPECT_GT(t->height(), 0);
        std::vector<std::uint32_t> palette;
        for (const Color& c : paletteOf(name)) {
            const Color32 b = Color32::fromColor(c);
            palette.push_back(std::uint32_t{b.r} << 16 | b.g << 8 | b.b);
        }
        // The palette's colours fill whole regions (sky, hills), so a grid of texels finds them.
        std::vector<bool> used(palette.size(), false);
        for (int y = 0; y < t->height(); y += 4) {
            for (int x = 0; x < t->width(); x += 4) {
                const Color32 b = Color32::fromColor(t->getPixel(x, y));
                const std::uint32_t texel = std::uint32_t{b.r} << 16 | b.g << 8 | b.b;
                for (std::size_t k = 0; k < palette.size(); ++k)
                    if (texel == palette[k]) used[k] = true;
            }
        }
        const auto paletteColoursUsed = std::count(used.begin(), used.end(), true);
        EXPECT_GE(paletteColoursUsed, 3);
    }
    for (int i = 0; i < TablePainter::kCount; ++i) {
        const Texture* t = res.loadTexture("table/table_" + std::to_string(i));
        ASSERT_NE(t, nullptr) << i;
        EXPECT_GT(t->width(), 0);
    }
}

}  // namespace
}  // namespace pel::test
