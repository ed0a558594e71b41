/*
 * Checks what colours a level gets when its picture has no palette row. A half-played level naming
 * such a picture is written to the preferences, the game is started so that it resumes that save,
 * and the picture's colours, the camera background and the log are then read back. The session has
 * to exist before the save is written, and the save before the start. One test supplies a picture
 * with known colours, the other a name with no picture behind it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "platform/base/Color32.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/resource/ImageCodec.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/store/RecordJson.h"
#include "TempDir.h"
#include "puzzle/PuzzlePicture.h"

namespace pel::test {
namespace {

// A level start on a picture that has no palette row: a player's own picture, or none at all.
class LevelControlPaletteTest : public GameFixture {
protected:
    // Level 0 half played on `picture`, so the start resumes it instead of taking the catalogue's.
    void resumeLevelOn(const std::string& picture) {
        // The stored level number and the saved puzzle's level are both 0; a saved level from
        // another level number would be passed over for the catalogue's.
        storeSettings(0);
        Log log;
        Random random(3);
        JsonLevelPuzzleSave r;
        // The name leads a semicolon-separated entry in the catalogue's form, here a 23 x 23
        // board, so 529 pieces.
        r.setFirstSetting(log, random, picture + ";23;23;529;1_9;1_9;Background;;1;1;;;", 0, 0);
        r.sv_completed_picies = {0, 1, 2};
        JsonLevelPuzzleSave::saveJson(prefs(), r);
    }
    Color cameraBackground() { return mc().zBCamera->cam->backgroundColor; }
};

// Stripes of five colours with falling areas, so the extracted palette is known.
Texture stripes(const std::vector<Color32>& colours) {
    constexpr int kSize = 60;
    std::vector<std::uint8_t> rgba;
    // The rows add up to 60, so five colours fill the 60 x 60 texture exactly; the falling counts
    // leave no tie in the order of the extracted palette.
    const int rows[] = {20, 15, 12, 8, 5};
    for (std::size_t k = 0; k < colours.size(); ++k)
        for (int i = 0; i < rows[k] * kSize; ++i)
            rgba.insert(rgba.end(), {colours[k].r, colours[k].g, colours[k].b, 255});
    return Texture("stripes", kSize, kSize, std::move(rgba));
}

TEST_F(LevelControlPaletteTest, PlayersOwnPictureIsListedAndLendsItsColours) {
    const std::vector<Color32> colours = {
        {30, 90, 160, 255}, {240, 200, 60, 255}, {200, 60, 50, 255}, {250, 245, 235, 255}, {40, 40, 40, 255}};
    TempDir root;
    std::filesystem::create_directories(root / "puzzle_img");
    ASSERT_TRUE(writePngFile(root.path() / "puzzle_img" / "my_photo.png", stripes(colours)));

    GameOptions o = options();
    // The extra root is part of the options, so it must be set before makeSession.
    o.extraAssetRoots = {root.path()};
    makeSession(o);
    const std::vector<std::string> listed = engine().resources().list("puzzle_img");
    EXPECT_NE(std::find(listed.begin(), listed.end(), "my_photo"), listed.end());
    // The player's folder adds to the built-in pictures and does not hide them.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "cadi"), listed.end());

    resumeLevelOn("my_photo");
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "my_photo");
    std::vector<Color> expected;
    for (const Color32& c : colours) expected.push_back(c.toColor());
    EXPECT_EQ(lc().currentPuzzlePicture->colors, expected);
    EXPECT_TRUE(logHas("no palette row for my_photo"));
    EXPECT_TRUE(logHas("palette of my_photo taken from its picture"));
    // The camera background is the fourth palette colour, index 3, for extracted and neutral
    // palettes alike.
    EXPECT_EQ(cameraBackground(), expected[3]);
    ASSERT_NE(lc().puzzleMaterial->mainTexture, nullptr);
    EXPECT_EQ(lc().puzzleMaterial->mainTexture->width(), 60);
    EXPECT_TRUE(lc().isPlay);
}

TEST_F(LevelControlPaletteTest, WithoutRowOrPictureTheLevelPlaysInTheNeutralPalette) {
    makeSession();
    resumeLevelOn("nowhere");
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "nowhere");
    const std::vector<Color>& colors = lc().currentPuzzlePicture->colors;
    ASSERT_EQ(colors.size(), 5u);
    for (const Color& c : colors) EXPECT_TRUE(c.r == c.g && c.g == c.b && c.a == 1.f);  // greys
    EXPECT_TRUE(logHas("no picture for nowhere either, using the neutral palette"));
    EXPECT_EQ(cameraBackground(), colors[3]);
    EXPECT_TRUE(lc().isPlay);
}

}  // namespace
}  // namespace pel::test
