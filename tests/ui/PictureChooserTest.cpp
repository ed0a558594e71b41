/*
 * Writes test pictures into a temporary folder, adds it to the session as an extra asset root and
 * drives the picture chooser by button clicks or direct calls. The order matters: pictures are
 * written first, then the session is started, and the chooser opens only once finishLevel() has
 * brought up the level-end panel. From there the tests follow a choice into the next level and
 * check labels, scrolling, the refusal of a broken file, the memory held by thumbnails and the
 * layout on screen.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/PictureTitles.h"
#include "factory/LevelPC.h"
#include "platform/resource/ImageCodec.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "TempDir.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/PictureChooser.h"

namespace pel::test {
namespace {

// Draws a board of squares kSize / 8 pixels wide, so kSize must be at least 8 or the division by
// the square size fails. At 32 a square is 4 pixels: pixel (0, 0) has the even sum 0 and is dark,
// pixel (4, 0) has the sum 1 and is light.
Texture checker(int kSize = 32) {
    std::vector<std::uint8_t> rgba;
    const int square = kSize / 8;
    for (int i = 0; i < kSize * kSize; ++i) {
        const bool dark = ((i % kSize) / square + (i / kSize) / square) % 2 == 0;
        // Only red tells dark from light, 30 against 230, which is why a later test compares just
        // that channel.
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(dark ? 30 : 230), 120, 60, 255});
    }
    return Texture("checker", kSize, kSize, std::move(rgba));
}

// The chooser reached as a player reaches it: through the level-end panel's button.
class PictureChooserTest : public GameFixture {
protected:
    // The folder name is the prefix of the resource keys, as in "puzzle_img/my_photo". It must
    // exist before a picture is written, since opening a file for output creates no folders.
    PictureChooserTest() { std::filesystem::create_directories(dir_.path() / "puzzle_img"); }

    void addPlayersPicture(const std::string& name, int side = 32) {
        ASSERT_TRUE(writePngFile(dir_.path() / "puzzle_img" / (name + ".png"), checker(side)));
    }
    // The name ends like a picture's but the content is plain text, so the file is listed and
    // fails only when it is decoded.
    void addBrokenFile(const std::string& name) {
        std::ofstream(dir_.path() / "puzzle_img" / (name + ".png")) << "not a picture";
    }
    // Call it after the pictures are written. It makes a new session, so references taken from an
    // earlier one must not be used afterwards.
    void startWithPlayersFolder() {
        GameOptions o = options();
        o.extraAssetRoots = {dir_.path()};
        makeSession(o);
        startGame();
    }
    PictureChooser& chooser() {
        return *engine().scene().root().findPath("Canvas/PictureChooser")->getComponent<PictureChooser>();
    }
    // Holds the key over 30 frames, then runs on until the level-end panel is shown, and fails if
    // that doesn't happen within the limit.
    void finishLevel() {
        engine().input().pressKey(Key::Digit6);
        stepFrames(30);
        engine().input().releaseKey(Key::Digit6);
        ASSERT_TRUE(runUntil([&] { return mc().pm->panelGame->isLevelEndShown(); }, 60 * 10));
    }
    bool click(const char* handler, int index) { return session().click(handler, index); }
    // Gives the position that the choose handler and cellOf() take, or -1 if the name isn't
    // listed. Positions depend on the folder, because the player's pictures push the built-in ones
    // back.
    int indexOf(const std::string& name) {
        const auto& e = chooser().entries();
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i].name == name) return static_cast<int>(i);
        return -1;
    }

private:
    // The framework builds a new fixture for each test, so one test's pictures don't turn up in
    // another's list.
    TempDir dir_;
};

TEST_F(PictureChooserTest, APlayersPictureChosenAtTheLevelEndPlaysTheNextLevel) {
    addPlayersPicture("my_photo");
    startWithPlayersFolder();
    finishLevel();
    ASSERT_TRUE(click("PictureChooser.openPictureChooser", 0));
    ASSERT_TRUE(chooser().isOpen());

    // The player's own come first and carry the mark; the built-in ones follow without it.
    const int mine = indexOf("my_photo");
    const int builtIn = indexOf("cadi");
    ASSERT_EQ(mine, 0);
    ASSERT_GT(builtIn, 0);
    EXPECT_TRUE(chooser().entries()[0].isPlayers);
    EXPECT_FALSE(chooser().entries()[static_cast<std::size_t>(builtIn)].isPlayers);
    SceneNode& cell = chooser().cellOf(mine)->node();
    EXPECT_TRUE(cell.find("PlayerMark")->activeSelf());
    EXPECT_EQ(cell.find("Text")->getComponent<UiElement>()->text, "my_photo");

    ASSERT_TRUE(click("PictureChooser.choose", mine));
    EXPECT_FALSE(chooser().isOpen());
    // The choice is held outside the chooser, so it outlives the closing and waits for the next
    // level.
    EXPECT_EQ(lc().chosenPicture(), "my_photo");
    // Opened again before the next level, it shows what is chosen.
    ASSERT_TRUE(chooser().openPictureChooser());
    EXPECT_EQ(chooser().statusText->text, "Next level: my_photo");
    EXPECT_EQ(chooser().cellOf(mine)->color, chooser().chosenCellColor);
    ASSERT_TRUE(click("PictureChooser.close", 0));
    // This button starts the next level, which takes the choice.
    ASSERT_TRUE(click("PanelGame.buttonClickedIndex", 5));
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "my_photo");
    // The same object as in the cache: the level plays the full picture, not the chooser's
    // thumbnail.
    EXPECT_EQ(lc().puzzleMaterial->mainTexture, engine().resources().cached("puzzle_img/my_photo"));
    EXPECT_TRUE(engine().resources().isPlayers("puzzle_img/my_photo"));

    // That level took the choice: opened at its end, the chooser offers a fresh one.
    finishLevel();
    ASSERT_TRUE(click("PictureChooser.openPictureChooser", 0));
    EXPECT_EQ(chooser().statusText->text, "Choose the picture of the next level");
}

TEST_F(PictureChooserTest, CellsReadTitlesForOursAndShortenedFileNamesForThePlayers) {
    addPlayersPicture("a_very_long_player_photo_name");
    startWithPlayersFolder();
    finishLevel();
    ASSERT_TRUE(chooser().openPictureChooser());
    std::size_t builtIn = 0;
    for (int i = 0; i < static_cast<int>(chooser().entries().size()); ++i) {
        const PictureChooser::Entry& e = chooser().entries()[static_cast<std::size_t>(i)];
        const std::string label = PictureChooser::labelOf(e);
        SCOPED_TRACE(e.name);
        if (e.isPlayers) {
            // Of the 29 characters the first 13 stay, and the ellipsis is the fourteenth.
            EXPECT_EQ(label, "a_very_long_p\u2026");
        } else {
            ++builtIn;
            EXPECT_EQ(label, PictureTitles::titleOf(e.name)) << "every picture we ship has its title";
        }
        // cellOf() gives null for an entry out of view, so each label is checked through labelOf()
        // but only those in view on their cells.
        if (UiElement* cell = chooser().cellOf(i)) {
            EXPECT_EQ(cell->node().find("Text")->getComponent<UiElement>()->text, label);
        }
    }
    // Keeps the loop from passing on a list that is nearly empty.
    EXPECT_GE(builtIn, 80u);
}

TEST_F(PictureChooserTest, NeverOpenWhileALevelPlays) {
    startWithPlayersFolder();
    EXPECT_FALSE(click("PictureChooser.openPictureChooser", 0));  // its button is on the level-end panel
    // The direct call has no hidden button to stop it, so here the chooser itself must refuse
    // while a level plays.
    EXPECT_FALSE(chooser().openPictureChooser());
    EXPECT_FALSE(chooser().isOpen());

    finishLevel();
    ASSERT_TRUE(chooser().openPictureChooser());
    lc().restartGame();  // a shortcut that starts a level under the open chooser
    // Nobody calls close() here; one frame is enough for the chooser to go away by itself.
    stepFrames(1);
    EXPECT_FALSE(chooser().isOpen());
}

TEST_F(PictureChooserTest, ScrollingMovesWholeRowsAndStopsAtBothEnds) {
    startWithPlayersFolder();
    finishLevel();
    ASSERT_TRUE(chooser().openPictureChooser());
    const int count = static_cast<int>(chooser().entries().size());
    // Rounds up, so a last row that isn't full counts too: 82 entries make 28 rows, 81 make 27.
    const int rows = (count + 2) / 3;
    // Without a row out of view there would be nothing to scroll and the checks below would mean
    // nothing.
    ASSERT_GT(rows, PictureChooser::kVisibleRows);
    const int shownCells = 3 * PictureChooser::kVisibleRows;
    auto shown = [&](int i) { return chooser().cellOf(i) != nullptr; };
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(shownCells - 1));
    EXPECT_FALSE(shown(shownCells));
    EXPECT_FALSE(click("PictureChooser.scroll", -1));          // nothing above
    EXPECT_FALSE(click("PictureChooser.choose", shownCells));  // out of view: hidden

    ASSERT_TRUE(click("PictureChooser.scroll", 1));
    // One step moves a whole row of three: 0 to 2 leave at the top and shownCells to shownCells +
    // 2 come in below.
    EXPECT_FALSE(shown(2));
    EXPECT_TRUE(shown(3));
    EXPECT_TRUE(shown(shownCells + 2));
    // A cell keeps its place in the grid: row one is now the top row.
    EXPECT_EQ(chooser().cellOf(3)->anchoredPosition, chooser().firstCellPosition);

    // The first row is already 1, so simply adding this step would overflow an int; the step has
    // to be limited first.
    chooser().scroll(INT_MAX);
    // The lowest position is the one where the last row stands at the bottom of the view, not at
    // its top.
    EXPECT_EQ(chooser().firstShownRow(), rows - PictureChooser::kVisibleRows);
    EXPECT_TRUE(shown(count - 1));
    EXPECT_FALSE(click("PictureChooser.scroll", 1));  // nothing below
    chooser().scroll(INT_MIN);
    EXPECT_EQ(chooser().firstShownRow(), 0);

    // Just before the list, just past its end, and far beyond it; a refusal must also leave no
    // choice behind.
    for (int bad : {-1, count, INT_MAX}) EXPECT_FALSE(chooser().choose(bad)) << bad;
    EXPECT_TRUE(lc().chosenPicture().empty());
}

TEST_F(PictureChooserTest, AnUnreadablePictureKeepsTheChooserOpenWithTheReason) {
    addBrokenFile("broken");
    startWithPlayersFolder();
    finishLevel();
    ASSERT_TRUE(chooser().openPictureChooser());
    const int broken = indexOf("broken");
    ASSERT_GE(broken, 0);
    EXPECT_TRUE(click("PictureChooser.choose", broken));  // the tap lands; the choice is refused
    EXPECT_TRUE(chooser().isOpen());
    // In a few words on short lines, without the folders the log names.
    const std::string& status = chooser().statusText->text;
    EXPECT_NE(status.find("\"broken\" cannot be played"), std::string::npos) << status;
    EXPECT_NE(status.find("not a PNG or JPEG picture"), std::string::npos) << status;
    EXPECT_EQ(status.find('/'), std::string::npos) << status;
    // Walks the text line by line. On the last line find() gives npos, which min() turns into the
    // size, so start ends one past it and the loop stops: for "ab\ncd" the lines run 0 to 2 and 3
    // to 5, then start is 6.
    std::size_t start = 0;
    while (start <= status.size()) {
        const std::size_t end = std::min(status.find('\n', start), status.size());
        EXPECT_LE(end - start, 36u) << status;
        start = end + 1;
    }
    EXPECT_TRUE(logHas("picture \"broken\" cannot be played: "));
    EXPECT_TRUE(lc().chosenPicture().empty());
    EXPECT_TRUE(click("PictureChooser.close", 0));
    EXPECT_FALSE(chooser().isOpen());
}

// Shown buttons and texts with their rectangles on screen, as the canvas lays them out.
void collect(SceneNode& n, std::vector<std::pair<SceneNode*, UiRect>>& out) {
    // A hidden node ends the walk here, and its children are left out with it.
    if (!n.activeSelf()) return;
    const UiElement* e = n.getComponent<UiElement>();
    if (!e) return;
    // Elements that are neither buttons nor filled with text, such as plain backgrounds, are left
    // out, since others may lie on them.
    if (e->interactable || !e->text.empty()) out.push_back({&n, e->screenRect()});
    for (SceneNode* c : n.children()) collect(*c, out);
}

// Null means that the cell holds no picture at the moment.
const Texture* thumbTexture(const UiElement& cell) {
    return cell.node().find("Thumb")->getComponent<UiElement>()->sprite.texture;
}

// Each cell in view shows a small copy of its own picture; no picture is read at full size for it.
TEST_F(PictureChooserTest, CellsInViewShowSmallCopiesOfTheirPicturesAndNoneIsReadWhole) {
    // Large enough that it has to be shrunk to fit a thumbnail.
    addPlayersPicture("zz_mine", 512);
    startWithPlayersFolder();
    finishLevel();
    const std::size_t residentBefore = engine().resources().residentCount();
    ASSERT_TRUE(chooser().openPictureChooser());
    const auto& entries = chooser().entries();
    const int mine = indexOf("zz_mine");
    ASSERT_EQ(mine, 0) << "the player's own come first";
    for (int i = 0; i < 3 * PictureChooser::kVisibleRows; ++i) {
        const std::string& name = entries[static_cast<std::size_t>(i)].name;
        const Texture* t = thumbTexture(*chooser().cellOf(i));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_FALSE(t->empty()) << name;
        EXPECT_LE(std::max(t->width(), t->height()), PictureChooser::kThumbnailSide) << name;
        // A pointer equal to the cached picture would mean that the full-size one had been loaded
        // and shown.
        EXPECT_NE(t, engine().resources().cached("puzzle_img/" + name)) << name;
    }
    EXPECT_EQ(thumbTexture(*chooser().cellOf(mine))->width(), PictureChooser::kThumbnailSide);
    // The corner belongs to a dark square 64 pixels wide, so averaging it with its neighbours
    // while shrinking still gives red 30.
    EXPECT_EQ(thumbTexture(*chooser().cellOf(mine))->getPixel(0, 0).r, checker(512).getPixel(0, 0).r);
    EXPECT_EQ(engine().resources().residentCount(), residentBefore);
}

// A folder of many pictures scrolled through again and again: cells that leave the view let their
// pictures go, and what the thumbnails hold stays within their budget.
TEST_F(PictureChooserTest, ScrollingThroughManyPicturesHoldsABoundedAmount) {
    constexpr int kPictures = 60;
    for (int i = 0; i < kPictures; ++i) addPlayersPicture("photo_" + std::to_string(100 + i), 256);
    startWithPlayersFolder();
    // Four bytes a pixel at 128 by 128 make 65,536 bytes a thumbnail and 1,310,720 for twenty, so
    // the 60 added pictures alone can't all be kept.
    constexpr std::size_t kBudget = 20 * 128 * 128 * 4;  // twenty thumbnails, fewer than the pictures
    engine().resources().setThumbnailBudget(kBudget);
    finishLevel();
    // Counts the full pictures apart from the thumbnails; scrolling must not change it.
    const std::size_t residentBefore = engine().resources().residentBytes();
    ASSERT_TRUE(chooser().openPictureChooser());
    const int count = static_cast<int>(chooser().entries().size());
    const int rows = (count + PictureChooser::kColumns - 1) / PictureChooser::kColumns;
    for (int pass = 0; pass < 3; ++pass) {
        // Takes more steps than there are positions, so the last ones push against the end and
        // must change nothing.
        for (int step = 0; step <= rows; ++step) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", row " << chooser().firstShownRow());
            int holding = 0;
            for (const PictureChooser::Entry& e : chooser().entries()) {
                const int i = indexOf(e.name);
                UiElement* cell = chooser().cellOf(i);
                const Texture* t = cell ? thumbTexture(*cell) : nullptr;
                if (cell) {
                    ASSERT_NE(t, nullptr) << e.name;
                    EXPECT_FALSE(t->empty()) << e.name;  // never let go while in view
                }
                holding += t ? 1 : 0;
            }
            // No more than one picture for each cell in view.
            EXPECT_LE(holding, 3 * PictureChooser::kVisibleRows);
            // The budget bounds the thumbnails as a whole, including those kept for cells that
            // have left the view.
            EXPECT_LE(engine().resources().thumbnailBytes(), kBudget);
            EXPECT_EQ(engine().resources().residentBytes(), residentBefore);
            // Down on passes 0 and 2, up on pass 1. It comes after the checks, so the view as
            // first opened is checked too.
            chooser().scroll(pass % 2 == 0 ? 1 : -1);
        }
    }
    chooser().close();
    // Goes through the grid's nodes directly, because the hidden cells must be seen as well and
    // cellOf() gives only those in view.
    const auto& cells = chooser().grid->children();
    for (const SceneNode* cell : cells) {
        if (const SceneNode* thumb = cell->find("Thumb")) {
            EXPECT_EQ(thumb->getComponent<UiElement>()->sprite.texture, nullptr) << cell->name();
        }
    }
}

TEST_F(PictureChooserTest, ShownButtonsAndTextsDoNotOverlapAtAnyScroll) {
    addPlayersPicture("my_photo");
    startWithPlayersFolder();
    finishLevel();
    ASSERT_TRUE(chooser().openPictureChooser());
    // Set by hand so that the status line surely takes part: collect() passes over a text element
    // that is empty.
    chooser().statusText->text = "Next level: a long picture name";
    for (int step = 0; step < 3; ++step) {
        std::vector<std::pair<SceneNode*, UiRect>> shown;
        collect(chooser().node(), shown);
        // With few or no elements collected the pair checks below would pass without testing the
        // layout.
        ASSERT_GT(shown.size(), 20u);
        const UiRect screen{Vec2(0.f), session().canvas().screenSize()};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const UiRect& r = shown[i].second;
            EXPECT_TRUE(screen.containsRect(r)) << shown[i].first->name() << " leaves the screen";
            // Starting at i + 1 takes each pair once and never compares an element with itself.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // A label lies on its own button by design, so a node and its descendant are
                // allowed to overlap.
                const bool related =
                    shown[j].first->isChildOf(shown[i].first) || shown[i].first->isChildOf(shown[j].first);
                if (!related) {
                    EXPECT_FALSE(r.overlaps(shown[j].second))
                        << shown[i].first->name() << " and " << shown[j].first->name();
                }
            }
        }
        chooser().scroll(1);
    }
}

}  // namespace
}  // namespace pel::test
