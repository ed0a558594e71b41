/*
 * Plays levels on pictures from a player's own folder and follows them through start, save,
 * relaunch, room walls and texture memory. Test images with known pixels are written as PNG files,
 * a session is made with that folder as an extra asset root, a picture is chosen on the
 * controller, and the started level is compared with the catalogue entry it borrows its grid and
 * scene from. Pictures are added before the session is made, and the choice comes before the start
 * that should use it. Relaunches are played by pausing, quitting and making a second session over
 * the same preferences file.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "factory/LevelPC.h"
#include "platform/base/Color32.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/resource/ImageCodec.h"
#include "platform/scene/MeshRenderer.h"
#include "TempDir.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzleDiamond.h"
#include "puzzle/PuzzlePC.h"
#include "puzzle/PuzzlePicture.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

// The catalogue is one text with entries separated by an asterisk. An index outside it makes at()
// throw, and so does a negative one, which turns into a huge size_t.
std::string catalogueEntry(int index) {
    return ZbFunc::stringToArray(LevelCatalogue::text(), "*").at(static_cast<std::size_t>(index));
}

const std::vector<Color32> kStripeColours = {
    {30, 90, 160, 255}, {240, 200, 60, 255}, {200, 60, 50, 255}, {250, 245, 235, 255}, {40, 40, 40, 255}};

// Stripes of five colours with falling areas, so the palette taken from the pixels is known.
Texture stripes() {
    constexpr int kSize = 60;
    std::vector<std::uint8_t> rgba;
    // The row counts add up to kSize, so the pixels fill the texture exactly, and they fall
    // strictly, so the palette order by area has no ties.
    const int rows[] = {20, 15, 12, 8, 5};
    for (std::size_t k = 0; k < kStripeColours.size(); ++k)
        for (int i = 0; i < rows[k] * kSize; ++i)
            rgba.insert(rgba.end(), {kStripeColours[k].r, kStripeColours[k].g, kStripeColours[k].b, 255});
    return Texture("stripes", kSize, kSize, std::move(rgba));
}

// The colours in stripe order, largest area first, which is the order the extracted palette is
// expected in. Comparisons against it are exact.
std::vector<Color> stripePalette() {
    std::vector<Color> colours;
    for (const Color32& c : kStripeColours) colours.push_back(c.toColor());
    return colours;
}

// Levels played on pictures the player chose or dropped into their own folder.
class LevelControlPictureTest : public GameFixture {
protected:
    // The folder is made before a test can add a picture, because writing the PNG needs an
    // existing directory.
    LevelControlPictureTest() { std::filesystem::create_directories(playerRoot() / "puzzle_img"); }

    std::filesystem::path playerRoot() const { return dir_.path() / "player"; }
    void addPlayersPicture(const std::string& name, const Texture& picture) {
        // A failed assertion here returns from this helper only; the calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(writePngFile(playerRoot() / "puzzle_img" / (name + ".png"), picture));
    }
    GameOptions playerOptions(bool onDisk = false) const {
        GameOptions o = options();
        o.extraAssetRoots = {playerRoot()};
        // With onDisk the preferences go to a file in dir_, which outlives the session, so a
        // second makeSession in the same test finds what the first one stored.
        if (onDisk) o.prefsPath = dir_.path() / "prefs.db";
        return o;
    }
    // The level controller before start-up has linked it to the application controller.
    LevelControl& controller() { return *mc().node().getComponent<LevelControl>(); }
    const Texture* shownPicture() { return lc().puzzleMaterial->mainTexture; }
    // Reads the save back from the preferences on each call, so it shows what was written and not
    // the controller's copy.
    std::optional<JsonLevelPuzzleSave> stored() { return JsonLevelPuzzleSave::getJson(prefs(), engine().log()); }
    // Holding the key places one piece a frame, so five frames give five pieces. A piece counts as
    // completed only when its drop has ended, hence the settling at the end.
    void placePieces(int frames) {
        engine().input().pressKey(Key::Digit8);
        stepFrames(frames);
        engine().input().releaseKey(Key::Digit8);
        settlePlacements();
    }

private:
    // Holds both the player's folder and the preferences file, and so must live through all
    // sessions of a test.
    TempDir dir_;
};

TEST_F(LevelControlPictureTest, ChosenPictureTakesTheNextFreshLevelAndIsResumedAfterARelaunch) {
    addPlayersPicture("my_photo", stripes());
    makeSession(playerOptions(true));
    // The choice is made after the session exists and before startGame, since the start is what
    // uses it up.
    ASSERT_TRUE(controller().choosePicture("my_photo"));
    EXPECT_EQ(controller().chosenPicture(), "my_photo");
    startGame();

    // Entry 0 (cadi) gives everything but the picture.
    const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
    EXPECT_EQ(r.puzzleName, "my_photo");
    // Only the name is replaced: the saved entry text is still cadi's, so grid, scene and format
    // come from the catalogue.
    EXPECT_EQ(r.puzzleStrJsonComplete, catalogueEntry(0));
    EXPECT_EQ(r.puzzleIndex, 0);
    EXPECT_EQ(r.puzzleX, 25);
    EXPECT_EQ(r.puzzleY, 25);
    EXPECT_EQ(r.roomOrBackground, "Room");
    EXPECT_EQ(r.gameplayingFormat, EnumGameplayingFormat::Normal);
    EXPECT_EQ(r.piciesShapeType, EnumPiciesShapeType::Jigsaw);
    EXPECT_EQ(r.imagesIndex, 0);
    // 25 x 25 pieces, the grid of entry 0.
    EXPECT_EQ(lc().currentPuzzle->piciesGameList.size(), 625u);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->puzzleName, "my_photo");
    // Compares pointers: the material must show the very texture the resources hold, not a second
    // copy.
    EXPECT_EQ(shownPicture(), engine().resources().cached("puzzle_img/my_photo"));
    EXPECT_EQ(lc().currentPuzzlePicture->colors, stripePalette());
    // Starting the level consumes the choice.
    EXPECT_TRUE(controller().chosenPicture().empty());
    placePieces(5);
    // Pausing saves the level; without it the five placed pieces would not be there for the next
    // session to resume.
    session().pause();
    session().quit();

    makeSession(playerOptions(true));  // a relaunch, without choosing again
    startGame();
    EXPECT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "my_photo");
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 5);
    EXPECT_EQ(lc().currentPuzzlePicture->colors, stripePalette());
    ASSERT_NE(shownPicture(), nullptr);
    EXPECT_EQ(shownPicture()->width(), 60);

    // The choice was taken once: the level after it is the catalogue's again.
    gameJson().level = 1;
    // Level 1 is set by hand, as no level end has raised it. Entry 1 is kirmizi_cicek, which shows
    // that the earlier choice does not return.
    lc().nextGame(0);
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "kirmizi_cicek");
}

TEST_F(LevelControlPictureTest, ChosenPictureIsKeptByARelaunchBeforeAnyPieceLands) {
    addPlayersPicture("my_photo", stripes());
    makeSession(playerOptions(true));
    ASSERT_TRUE(controller().choosePicture("my_photo"));
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "my_photo");
    // No piece has been placed, so the picture can only survive through the save, not through any
    // progress on the board.
    ASSERT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
    session().pause();
    session().quit();

    makeSession(playerOptions(true));
    startGame();
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "my_photo");
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleIndex, 0);
    EXPECT_EQ(shownPicture(), engine().resources().cached("puzzle_img/my_photo"));
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
}

// A 1600 x 1000 photo (here 160 x 100) on a square board: the board is cut from its centre
// square, not the whole photo squeezed into a square.
TEST_F(LevelControlPictureTest, AWidePhotoIsCutToItsCentreSquareNotSqueezed) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            // The centre square of a 160 x 100 picture is 100 wide, with (160 - 100) / 2 = 30
            // columns cut on either side: it covers x from 30 to 129.
            const bool side = x < 30 || x >= 130;  // outside the centre square
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(side ? 220 : 30), 40,
                                     static_cast<std::uint8_t>(side ? 30 : 200), 255});
        }
    addPlayersPicture("wide_cat", Texture("wide_cat", 160, 100, std::move(rgba)));
    for (const int level : {0, 1}) {  // a jigsaw level and a gem level
        SCOPED_TRACE(level);
        makeSession(playerOptions());
        // The level number goes into the new session's settings before the start reads it.
        storeSettings(level);
        ASSERT_TRUE(controller().choosePicture("wide_cat"));
        startGame();
        const PuzzlePC& puzzle = *lc().currentPuzzle;
        // The bounds begin at the wrong ends, so the first cell replaces both.
        float left = 1.f, right = 0.f;
        for (const PiciePC* p : puzzle.piciesGameList) {
            const Material& m = *p->puzzlePicture;
            // The middle of a cell in texture coordinates is its offset plus half its scale.
            const float centre = m.textureOffset.x + m.textureScale.x * 0.5f;
            left = std::min(left, centre);
            right = std::max(right, centre);
            // A cell square in pixels has scale.x * 160 equal to scale.y * 100, so the ratio is
            // 100 / 160 = 0.625. A squeezed photo would give 1.
            EXPECT_NEAR(m.textureScale.x / m.textureScale.y, 0.625f, 1e-4f) << "cells keep the photo's proportions";
        }
        // The square's edges as texture coordinates: 30 / 160 = 0.1875 and 130 / 160 = 0.8125.
        EXPECT_GT(left, 0.1875f);
        EXPECT_LT(right, 0.8125f);
        // On the 25-column level a cell is 0.625 / 25 = 0.025 wide, so the outermost centre lies
        // about 0.0125 inside the edge, well within the 0.03 allowed.
        EXPECT_LT(left, 0.1875f + 0.03f) << "the square is used to its edge";
        EXPECT_GT(right, 0.8125f - 0.03f);
        // The sides have a red of 220 / 255, about 0.86, and the centre 30 / 255, about 0.12, so
        // 0.5 tells them apart.
        if (level == 1) {
            // Every gem takes its colour from inside the square: none from the red sides.
            for (int x = 0; x < puzzle.total_x; ++x)
                for (int y = 0; y < puzzle.total_y; ++y)
                    ASSERT_LT(puzzle.puzzleDiamond->imgColors(x, y).r, 0.5f) << x << "," << y;
        }
    }
}

// The room's first level played on a photo: the next room level hangs the photo on the panel
// the first one filled, a relaunch between them included, and its level-end panel keeps it.
TEST_F(LevelControlPictureTest, TheNextRoomLevelHangsThePhotoJustFinished) {
    addPlayersPicture("my_photo", stripes());
    makeSession(playerOptions(true));
    ASSERT_TRUE(controller().choosePicture("my_photo"));
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.roomOrBackground, "Room");
    ASSERT_EQ(lc().currentJsonLevelPuzzle.imagesIndex, 0);
    engine().input().pressKey(Key::Digit6);
    stepFrames(30);
    engine().input().releaseKey(Key::Digit6);
    // The level ends only after the last drops have landed, some time after the key is released,
    // so the test waits for isPlay to fall, for at most 600 frames.
    ASSERT_TRUE(runUntil([&] { return !lc().isPlay; }, 600));
    session().pause();
    session().quit();

    makeSession(playerOptions(true));
    startGame();
    const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
    // The second level of the room fills panel 1, so entry 0 of otherImages is the panel finished
    // before.
    ASSERT_EQ(r.imagesIndex, 1);
    ASSERT_GE(r.otherImages.size(), 2u);
    EXPECT_EQ(r.otherImages[0], "my_photo");
    EXPECT_EQ(r.otherImages[1], "kirmizi_cicek") << "the panels still to fill keep the room's pictures";
    EXPECT_EQ(r.puzzleName, "kirmizi_cicek");
    const SceneNode* panel = lc().currentLevel->roomTRF->find("DuvarPano0");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getComponent<MeshRenderer>()->material(0).mainTexture,
              engine().resources().cached("puzzle_img/my_photo"));
    EXPECT_EQ(panel->getComponent<MeshRenderer>()->material(0).textureScale, Vec2(1.f)) << "a square photo hangs whole";

    // A photo the player took away since leaves the room's own picture.
    std::filesystem::remove(playerRoot() / "puzzle_img" / "my_photo.png");
    // The session is closed and made again after the file has gone, so the new one cannot find the
    // photo in the player's folder.
    session().pause();
    session().quit();
    makeSession(playerOptions(true));
    // Removing the saved level makes the start build level 1 anew instead of resuming one that
    // already lists the photo.
    JsonLevelPuzzleSave::clearJSON(prefs());
    startGame();
    EXPECT_EQ(lc().currentJsonLevelPuzzle.otherImages.at(0), "cadi");
}

TEST_F(LevelControlPictureTest, ChoiceWaitsWhileALevelInProgressIsResumed) {
    makeSession(playerOptions());
    // The settings and the save below agree on level 4, which is what lets the start resume it.
    storeSettings(4);
    Log log;
    Random random(3);
    JsonLevelPuzzleSave saved;
    saved.setFirstSetting(log, random, catalogueEntry(4), 4, 4);
    saved.sv_completed_picies = {0, 1, 2};
    JsonLevelPuzzleSave::saveJson(prefs(), saved);
    ASSERT_TRUE(controller().choosePicture("cadi"));  // a built-in picture on another entry
    startGame();
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "pa_selale2");
    // A resumed level leaves the choice pending; only a fresh level takes it.
    EXPECT_EQ(lc().chosenPicture(), "cadi");

    // The level is raised by hand in place of finishing the resumed one.
    gameJson().level = 5;
    lc().nextGame(0);
    const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
    EXPECT_EQ(r.puzzleName, "cadi");
    EXPECT_EQ(r.puzzleIndex, 5);  // pa_castle's grid and scene
    EXPECT_EQ(r.puzzleX, 29);
    EXPECT_EQ(r.roomOrBackground, "Background");
    // 29 x 29 pieces, the grid of entry 5 rather than cadi's 25 x 25.
    EXPECT_EQ(lc().currentPuzzle->piciesGameList.size(), 841u);
    EXPECT_TRUE(lc().chosenPicture().empty());
    // A built-in picture keeps its palette row.
    PuzzlePicture row;
    row.setPictureColors("cadi");
    EXPECT_EQ(lc().currentPuzzlePicture->colors, row.colors);
}

TEST_F(LevelControlPictureTest, PlayersPictureWithABuiltInNameIsThePlayers) {
    addPlayersPicture("cadi", stripes());
    makeSession(playerOptions());
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "cadi");
    ASSERT_NE(shownPicture(), nullptr);
    // The stripes are 60 pixels wide, so the width shows that the player's file was loaded.
    EXPECT_EQ(shownPicture()->width(), 60);
    EXPECT_EQ(lc().currentPuzzlePicture->colors, stripePalette());  // not cadi's row
    EXPECT_TRUE(logHas("the player's picture cadi replaces the built-in one"));
}

TEST_F(LevelControlPictureTest, PictureThatCannotBeReadIsRefusedAndTheCatalogueDecides) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the session looks at the folder.
    std::ofstream(playerRoot() / "puzzle_img" / "broken.png") << "not a png";
    makeSession(playerOptions());
    struct Case {
        const char* name;
        const char* reason;
    };
    // Each refusal must give its own reason: a missing file, a file that does not decode, and
    // names that are empty or contain a path, which are turned down as file names even where a
    // picture of that name exists.
    for (const Case& c :
         {Case{"nowhere", "resource not found"}, Case{"broken", "resource unreadable"},
          Case{"../puzzle_img/cadi", "file name"}, Case{"sub/cadi", "file name"}, Case{"", "file name"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(controller().choosePicture(c.name, &error));
        EXPECT_NE(error.find("picture \"" + std::string(c.name) + "\" cannot be played"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused name leaves no choice behind, so the start after the loop falls back to entry
        // 0.
        EXPECT_TRUE(controller().chosenPicture().empty());
    }
    startGame();
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "cadi");
}

TEST_F(LevelControlPictureTest, ScaledDownPlayersPictureStillColoursItsPieces) {
    // Twice the longest side the game keeps: left half red, right half blue.
    constexpr int kW = Resources::kMaxPlayerSide * 2, kH = 64;
    const Color32 left{200, 40, 40, 255}, right{40, 40, 200, 255};
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color32& c = x < kW / 2 ? left : right;
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    addPlayersPicture("wide", Texture("wide", kW, kH, std::move(rgba)));
    makeSession(playerOptions());
    // With 23 columns the middle one, 11, straddles the border between the colours.
    storeSettings(3);  // pa_space: 23 x 23 jigsaw pieces
    ASSERT_TRUE(controller().choosePicture("wide"));
    startGame();
    ASSERT_NE(shownPicture(), nullptr);
    EXPECT_EQ(shownPicture()->width(), Resources::kMaxPlayerSide);
    EXPECT_EQ(shownPicture()->height(), kH / 2);

    const std::vector<Color>& palette = lc().currentPuzzlePicture->colors;
    ASSERT_EQ(palette.size(), 5u);
    // Equal halves: the two come first, in either order.
    const std::vector<Color> firstTwo(palette.begin(), palette.begin() + 2);
    EXPECT_TRUE(firstTwo == (std::vector<Color>{left.toColor(), right.toColor()}) ||
                firstTwo == (std::vector<Color>{right.toColor(), left.toColor()}));
    int checked = 0;
    for (const PiciePC* piece : lc().currentPuzzle->piciesGameList) {
        // Only the outermost columns are checked, because they lie far from the border and hold
        // one colour each.
        if (piece->x != 0 && piece->x != 22) continue;
        EXPECT_EQ(piece->mainColorPicie, (piece->x == 0 ? left : right).toColor()) << piece->x << "," << piece->y;
        ++checked;
    }
    // Two columns of 23 pieces make 46; the count keeps the loop from passing without having
    // compared anything.
    EXPECT_EQ(checked, 2 * 23);
}

// Sixty levels in a row: only the current level's textures keep their texels.
TEST_F(LevelControlPictureTest, LevelSwitchKeepsOnlyWhatTheLevelShows) {
    startGame();
    const Resources& resources = engine().resources();
    std::size_t mostBytes = 0;
    // Sixty levels run past the 49 catalogue entries, so the last eleven, 49 to 59, draw a random
    // entry.
    for (int level = 0; level < 60; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        gameJson().level = level;
        // restartGame takes its level from the settings, so changing the number first is enough to
        // switch.
        lc().restartGame();
        // The picture, the table and at most three wall pictures (the room's include its own).
        EXPECT_LE(resources.residentCount(), 5u);
        ASSERT_NE(shownPicture(), nullptr);
        // A texture object can remain while its texels are released, so a pointer that is not null
        // does not prove there is anything to show.
        EXPECT_FALSE(shownPicture()->empty());
        ASSERT_NE(mc().pm->tableMaterial->mainTexture, nullptr);
        EXPECT_FALSE(mc().pm->tableMaterial->mainTexture->empty());  // read again when a level picks it anew
        mostBytes = std::max(mostBytes, resources.residentBytes());
    }
    // The figures go into the test report for comparison between runs; only the texture count has
    // a limit that can fail.
    RecordProperty("residentTextures", static_cast<int>(resources.residentCount()));
    RecordProperty("mostResidentBytes", static_cast<int>(mostBytes));
    std::cout << "after 60 levels: " << resources.residentCount() << " textures, " << resources.residentBytes()
              << " bytes resident (at most " << mostBytes << ")\n";
}

}  // namespace
}  // namespace pel::test
