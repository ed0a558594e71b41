#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "content/pictures/PixelCanvas.h"
#include "content/pictures/ContactSheet.h"
#include "content/pictures/PicturePainter.h"
#include "content/pictures/Scene.h"
#include "content/pictures/TablePainter.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "platform/base/Color32.h"
#include "platform/base/Random.h"
#include "platform/resource/ImageCodec.h"
#include "platform/resource/Resources.h"
#include "TempDir.h"
#include "puzzle/PuzzlePicture.h"

namespace pel::test {
namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// result, which is why the caller first asserts that both files were written.
std::vector<char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 64-bit FNV-1a hash of the pixel bytes: xor with the byte, then multiply, wrapping modulo 2^64.
// Width and height are not mixed in, so only the order and values of the bytes count.
std::uint64_t digest(const Texture& t) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : t.rgba()) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The list is cut or padded to five entries, so callers get a palette of the same length whatever
// the name's row holds.
std::vector<Color> paletteOf(const std::string& name) {
    PuzzlePicture p;
    p.setPictureColors(name);
    p.colors.resize(5);
    return p.colors;
}

std::vector<std::string> paletteRowNames() {
    PuzzlePicture table;
    table.setPictureColors("");
    std::vector<std::string> names;
    for (const std::string& name : table.allPictureNames)
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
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

    // One of each family of subject paints the same twice too.
    for (const char* name : {"araba1", "siyah_kedi", "cadi", "christmas4", "denizalti", "oda", "pa_yeni4"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PicturePainter::paint(name, paletteOf(name)).rgba(), PicturePainter::paint(name, paletteOf(name)).rgba());
    }
}

// Every name the palette table lists has a subject of its own: none falls back to the bare landscape.
TEST(PicturePainter, EveryPaletteRowNamesASubject) {
    const Color32 grey{128, 128, 128, 255};
    const Look look{{Color32{30, 30, 30, 255}, Color32{80, 80, 80, 255}, grey, Color32{180, 180, 180, 255},
                     Color32{230, 230, 230, 255}},
                    grey, grey, grey, grey};
    for (const std::string& name : paletteRowNames()) {
        PixelCanvas canvas(128, 128, grey);
        Random rng(PicturePainter::seedOf(name));
        Scene scene{canvas, rng, look, 128, 64, 70, false, false, false, false, std::vector<int>(128, 64)};
        EXPECT_TRUE(paintSubject(name, scene)) << name;
    }
    PixelCanvas canvas(128, 128, grey);
    Random rng(1);
    Scene scene{canvas, rng, look, 128, 64, 70, false, false, false, false, std::vector<int>(128, 64)};
    EXPECT_FALSE(paintSubject("no_such_picture", scene));
}

// On a 40 x 40 cut a piece is about 13 pixels square; a player needs something on it to place it.
// The old flat landscapes had detail on about a fifth of their pieces.
TEST(PicturePainter, MostPiecesOfA40By40CutCarryDetail) {
    const std::vector<std::string> names = paletteRowNames();
    int total = 0, lowest = 1000;
    std::string lowestName;
    for (const std::string& name : names) {
        const int share = PicturePainter::detailedPieceShare(PicturePainter::paint(name, paletteOf(name)), 40, 4);
        total += share;
        if (share < lowest) {
            lowest = share;
            lowestName = name;
        }
    }
    EXPECT_GE(total / static_cast<int>(names.size()), 900);
    EXPECT_GE(lowest, 750) << lowestName;
}

TEST(PicturePainter, DetailedPieceShareCountsOnlyVaryingPieces) {
    const auto texture = [](int size, auto texel) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint8_t v = texel(x, y);
                rgba.insert(rgba.end(), {v, v, v, 255});
            }
        return Texture("t", size, size, std::move(rgba));
    };
    const Texture flat = texture(80, [](int, int) { return 90; });
    const Texture checks = texture(80, [](int x, int y) { return (x + y) % 2 ? 200 : 20; });
    // Only the left half varies, and only by one level, which a small threshold ignores.
    const Texture halves = texture(80, [](int x, int y) { return x < 40 ? ((x + y) % 2 ? 200 : 20) : 100 + (x + y) % 2; });
    EXPECT_EQ(PicturePainter::detailedPieceShare(flat, 40, 4), 0);
    EXPECT_EQ(PicturePainter::detailedPieceShare(checks, 40, 4), 1000);
    EXPECT_EQ(PicturePainter::detailedPieceShare(halves, 40, 4), 500);
    // A cut finer than the picture, or an empty picture, has nothing to measure.
    EXPECT_EQ(PicturePainter::detailedPieceShare(checks, 81, 4), 0);
    EXPECT_EQ(PicturePainter::detailedPieceShare(Texture(), 40, 4), 0);
}

TEST(ContactSheet, TilesEveryPictureWithItsNameBelow) {
    const Texture red("r", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 200));
    const std::vector<ContactSheet::Entry> entries{{"abc_1", &red}, {"x", &red}, {"missing", nullptr}};
    const Texture sheet = ContactSheet::make(entries, 32, 2);
    // Two columns and two rows of 32-pixel tiles with their labels and margins.
    EXPECT_EQ(sheet.width(), 2 * (32 + 6) + 6);
    EXPECT_EQ(sheet.height(), 2 * (32 + 15) + 6);
    const auto dark = [&sheet](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Color32::fromColor(sheet.getPixel(x, sheet.height() - 1 - y)).r < 50;
        return n;
    };
    EXPECT_EQ(Color32::fromColor(sheet.getPixel(6 + 16, sheet.height() - 1 - (6 + 16))).r, 200);  // a tile's middle
    EXPECT_GT(dark(6, 6 + 32, 6 + 32, 6 + 47), 10);                                              // its label
    EXPECT_EQ(dark(6, 6, 6 + 32, 6 + 32), 0);
    EXPECT_GT(dark(6, 6 + 47 + 32, 6 + 38, 6 + 47 + 47), 10);  // a missing picture keeps its name
}

// Painting is integer arithmetic from a fixed hash and generator, so these hold on every build and
// compiler. They change only when the painter or the palette row is changed on purpose.
TEST(PicturePainter, OutputIsPinnedAcrossBuilds) {
    EXPECT_EQ(PicturePainter::seedOf(""), 14695981039346656037ull);
    EXPECT_EQ(PicturePainter::seedOf("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(digest(PicturePainter::paint("balikci", paletteOf("balikci"))), 8791757543268089775ull);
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
    // Nine patterns have indexes 0 to 8, so 12 is clamped to 8, just as -1 is clamped to 0 above.
    EXPECT_EQ(TablePainter::paint(12).rgba(), TablePainter::paint(8).rgba());
}

// Every picture a level or a palette row can name, and every table texture, is in the build's
// assets; each picture is painted in its own row's colours.
TEST(Resources, EveryPaintedAssetLoadsFromTheAssetDir) {
    Resources res;
    res.addRoot(PELMORA_ASSET_DIR);
    // A set, because a picture may be named by both sources or by several levels and should be
    // counted once. Catalogue entries are split at '*', and the name is the first field before
    // ';'.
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
            // Packs the colour as 0xRRGGBB and drops alpha: red 255, green 128, blue 0 becomes
            // 0xFF8000.
            palette.push_back(std::uint32_t{b.r} << 16 | b.g << 8 | b.b);
        }
        // The palette's colours fill whole regions (sky, hills), so a grid of texels finds them.
        std::vector<bool> used(palette.size(), false);
        // Reads every fourth texel in both directions, about one in sixteen, which keeps the walk
        // over so many pictures short.
        for (int y = 0; y < t->height(); y += 4) {
            for (int x = 0; x < t->width(); x += 4) {
                const Color32 b = Color32::fromColor(t->getPixel(x, y));
                const std::uint32_t texel = std::uint32_t{b.r} << 16 | b.g << 8 | b.b;
                // The match is exact, which works because palette and texel both pass through the
                // same Color32 rounding. There is no early exit, so a colour that stands twice in
                // the palette marks both entries.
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
