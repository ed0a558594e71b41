#pragma once
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/math/Math.h"
#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"

namespace pel {

class MainControl;
class SceneNode;
class UiElement;

// A panel of our own beside the level-end panel: a scrolling grid of the built-in pictures and the
// player's own (marked), from which the player picks the picture of the next new level. Choosing
// goes the same way as the play command's --picture. Never open while a level plays.
class PictureChooser : public Component {
public:
    static constexpr int kColumns = 3;
    static constexpr int kVisibleRows = 4;
    static constexpr const char* kPictureFolder = "puzzle_img";
    // The long side of the pictures the cells show (made once per file, see Resources).
    static constexpr int kThumbnailSide = 128;

    struct Entry {
        std::string name;  // file name without extension
        bool isPlayers = false;
    };

    // Wired by the layout.
    MainControl* mc = nullptr;
    SceneNode* grid = nullptr;          // parent of the cells
    SceneNode* cellTemplate = nullptr;  // hidden; children "Text" and "PlayerMark"
    UiElement* statusText = nullptr;
    UiElement* scrollUpButton = nullptr;
    UiElement* scrollDownButton = nullptr;
    Vec2 firstCellPosition{0.f};  // the top-left cell, reference pixels
    Vec2 cellStep{0.f};           // to the next column (x) and the next row (y)
    Color cellColor{};
    Color chosenCellColor{};

    // Frame work: closes the panel once a level plays.
    void firstSetting(MainControl* mc_);
    // Fills the grid from the picture folders and shows it; refused (false) while a level plays.
    bool openPictureChooser();
    void close();
    bool isOpen() const;
    // Moves the grid by whole rows, within the rows there are.
    void scroll(int rows);
    // Makes entry `index` the picture of the next new level and closes; false, with the reason in
    // the status line, when it cannot be played or the index is not an entry's.
    bool choose(int index);

    const std::vector<Entry>& entries() const { return entries_; }
    // What a cell says: a built-in picture's title, a player's file name, cut to fit with an ellipsis.
    static std::string labelOf(const Entry& entry);
    int firstShownRow() const { return firstRow_; }
    // The shown cell of entry `index`, or null when it is scrolled out of view or not an entry's.
    UiElement* cellOf(int index) const;

private:
    int rowCount() const;
    void placeCells();

    std::vector<Entry> entries_;
    std::vector<UiElement*> cells_;  // cell k shows entry k; cells beyond the entries stay hidden
    int firstRow_ = 0;
    bool cellsShown_ = false;
    float statusFontSize_ = 0.f;  // the status line's authored size, learned at the first opening
    Registration closeCheck_;
};

}  // namespace pel
