#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/resource/ImageCodec.h"
#include "platform/resource/Texture.h"
#include "WindowRun.h"

namespace {

using pel::test::Display;
using pel::test::Rgb;

constexpr int kPhotoWidth = 1600, kPhotoHeight = 1000;
constexpr int kDiscDiameter = 840;  // of the photo's 1000 x 1000 centre

// A wide photo: an orange disc on blue sky over green grass.
pel::Texture widePhoto() {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 4);
    const float r = kDiscDiameter * 0.5f;
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x) {
            const float dx = static_cast<float>(x) - kPhotoWidth * 0.5f, dy = static_cast<float>(y) - kPhotoHeight * 0.5f;
            if (dx * dx + dy * dy < r * r)
                rgba.insert(rgba.end(), {240, 150, 50, 255});
            else if (y < kPhotoHeight * 6 / 10)
                rgba.insert(rgba.end(), {60, 120, 200, 255});
            else
                rgba.insert(rgba.end(), {70, 160, 80, 255});
        }
    return pel::Texture("cat", kPhotoWidth, kPhotoHeight, std::move(rgba));
}

// By the shares of the channels, so the veil of the level-end panel does not matter.
bool orange(const Rgb& p) { return p.r > 60 && p.r * 10 > p.g * 14 && p.g * 10 > p.b * 15; }
bool scenery(const Rgb& p) {
    // Deep colours only: the palette's pale blue around the board is neither.
    const bool sky = p.b * 10 > p.r * 25 && p.b * 10 > p.g * 14;
    const bool grass = p.g * 10 > p.r * 18 && p.g * 10 > p.b * 16;
    return sky || grass;
}

// The board of a player's wide photo shows its disc as wide as 0.84 of the picture, as in the
// photo's centre square; squeezed whole into the square, it would be 0.525 of it. Along a row of
// the view the board is not foreshortened, so the share holds in perspective too.
TEST(WindowPhoto, AWidePhotoShowsItsCentreSquareOnTheBoardNotASqueezedOne) {
    if (const std::string why = pel::test::missingDisplay(Display::Offscreen); !why.empty()) GTEST_SKIP() << why;
    pel::test::TempDir dir;
    const std::filesystem::path pictures = dir / ".local" / "share" / "pelmora" / "puzzle_img";
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(pel::writePngFile(pictures / "cat.png", widePhoto()));
    // Pieces placed at once, their rewards landed by 10 s, while the picture still hangs in front
    // of the camera (it backs off for the whole wall just after).
    const pel::test::Run run = pel::test::runWindow(Display::Offscreen, dir, "photo",
                                                    "--picture cat --dev --seed 5 --press 6@0.3-0.5 --after 10");
    PEL_REQUIRE_SHOT(run);
    if (const char* keep = std::getenv("PELMORA_TEST_SHOTS"))
        std::filesystem::copy_file(dir / "photo.png", std::filesystem::path(keep) / "photo.png",
                                   std::filesystem::copy_options::overwrite_existing);
    const pel::Texture& shot = *run.shot;

    // The disc's middle row: the row of the board where its longest orange run lies (the board
    // lies between 370 and 600 points from the top of the first view).
    int bestRow = -1, bestRun = 0;
    for (int y = shot.height() - 600; y < shot.height() - 370; ++y) {
        int length = 0;
        for (int x = 0; x < shot.width(); ++x) {
            length = orange(pel::test::rgbOf(shot.getPixel(x, y))) ? length + 1 : 0;
            if (length > bestRun) bestRun = length, bestRow = y;
        }
    }
    ASSERT_GT(bestRun, 40) << "no disc on the board";
    int left = shot.width(), right = -1;
    for (int x = 0; x < shot.width(); ++x)
        if (scenery(pel::test::rgbOf(shot.getPixel(x, bestRow)))) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GT(right - left, 100) << "no scenery beside the disc on row " << bestRow;
    EXPECT_NEAR(static_cast<double>(bestRun) / (right - left + 1), 0.84, 0.06)
        << bestRun << " of " << right - left + 1 << " on row " << bestRow;
}

}  // namespace
