#include "ui/PictureChooser.h"
#include "core/FrameOrder.h"
#include "ui/TextFit.h"

#include <algorithm>

#include "core/MainControl.h"
#include "data/PictureTitles.h"
#include "level/LevelControl.h"
#include "platform/base/Checks.h"
#include "platform/engine/Engine.h"
#include "platform/resource/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"

namespace pel {

namespace {
constexpr std::size_t kStatusNameChars = 30;  // the status line runs across the panel
constexpr std::size_t kStatusLineChars = 36;  // a line of the reason, well inside the screen's width
constexpr float kStatusSmallFont = 40.f;        // three lines of it between the title and the grid

// "resource unreadable: puzzle_img/x (not a PNG or JPEG picture: /home/...)" -> "not a PNG or JPEG
// picture": the innermost words of a reason, without the paths around them.
std::string shortReason(const std::string& why) {
    const std::size_t open = why.rfind('(');
    if (open == std::string::npos) return why;
    std::string inner = why.substr(open + 1);
    const std::size_t cut = inner.find_first_of(":)");
    if (cut != std::string::npos) inner.resize(cut);
    return inner.empty() ? why : inner;
}

UiElement* elementAt(SceneNode& parent, const char* name) {
    SceneNode* n = parent.find(name);
    return n ? n->getComponent<UiElement>() : nullptr;
}
}  // namespace

void PictureChooser::firstSetting(MainControl* mc_) {
    PEL_ASSERT(mc_, "the picture chooser is built with the MainControl it asks for a level");
    mc = mc_;
    FrameLoop& loop = engineOf(*this).loop();
    closeCheck_ = loop.onFrame(orderOf(FrameOrder::PictureChooser), this, [this](float) {
        // Built before start-up, which is what wires the level controller in.
        if (isOpen() && mc->levelControl && mc->levelControl->isPlay) close();
    });
}

std::string PictureChooser::labelOf(const Entry& entry) {
    // A player's photo keeps its own name; one of ours reads by its title.
    const std::string_view title = entry.isPlayers ? std::string_view{} : PictureTitles::titleOf(entry.name);
    return textfit::shortened(title.empty() ? std::string_view(entry.name) : title, PictureTitles::kMaxLabelChars);
}

bool PictureChooser::isOpen() const { return node().activeSelf(); }

bool PictureChooser::openPictureChooser() {
    if (!mc->levelControl || mc->levelControl->isPlay || !grid || !cellTemplate) return false;
    Engine& engine = engineOf(*this);
    // The player's own first: those are the ones a player comes here for.
    const std::vector<std::string> players = engine.resources().listPlayers(kPictureFolder);
    entries_.clear();
    for (const std::string& name : players) entries_.push_back({name, true});
    for (const std::string& name : engine.resources().list(kPictureFolder))
        if (!std::binary_search(players.begin(), players.end(), name)) entries_.push_back({name, false});

    while (cells_.size() < entries_.size()) {
        SceneNode& cellNode = engine.scene().instantiate(*cellTemplate, grid);
        cellNode.setName("Cell" + std::to_string(cells_.size()));
        UiElement* cell = cellNode.getComponent<UiElement>();
        const int index = static_cast<int>(cells_.size());
        cell->clickHandler = "PictureChooser.choose";
        cell->clickIndex = index;
        cell->onClick = [this, index] { choose(index); };
        cells_.push_back(cell);
    }
    const std::string& chosen = mc->levelControl->chosenPicture();
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        if (k >= entries_.size()) continue;
        SceneNode& cellNode = cells_[k]->node();
        if (UiElement* label = elementAt(cellNode, "Text")) label->text = labelOf(entries_[k]);
        if (SceneNode* mark = cellNode.find("PlayerMark")) mark->setActive(entries_[k].isPlayers);
        cells_[k]->color = entries_[k].name == chosen ? chosenCellColor : cellColor;
    }
    if (statusText) {
        if (statusFontSize_ <= 0.f) statusFontSize_ = statusText->fontSize;
        statusText->fontSize = statusFontSize_;
        std::string chosenLabel;
        for (const Entry& e : entries_)
            if (e.name == chosen) chosenLabel = labelOf(e);
        if (chosenLabel.empty()) chosenLabel = textfit::shortened(chosen, kStatusNameChars);
        statusText->text = chosen.empty() ? "Choose the picture of the next level" : "Next level: " + chosenLabel;
    }
    firstRow_ = 0;
    cellsShown_ = true;
    placeCells();
    node().setActive(true);
    return true;
}

void PictureChooser::close() {
    cellsShown_ = false;
    placeCells();  // lets every cell's picture go
    node().setActive(false);
}

// Rounds up so that a part-filled last row counts: 10 entries give (10 + 2) / 3 = 4 rows, and none
// give 0.
int PictureChooser::rowCount() const { return (static_cast<int>(entries_.size()) + kColumns - 1) / kColumns; }

void PictureChooser::scroll(int rows) {
    // The furthest scroll still fills the view: 20 entries make 7 rows, so the top row is at most
    // 7 - 4 = 3. With fewer than four rows the max keeps this at 0, since clamp needs an upper
    // bound no lower than its lower one.
    const int lastFirstRow = std::max(0, rowCount() - kVisibleRows);
    // In two steps: rows comes from a button's index and may be anything an int holds.
    const long long wanted = static_cast<long long>(firstRow_) + rows;
    firstRow_ = static_cast<int>(std::clamp<long long>(wanted, 0, lastFirstRow));
    placeCells();
}

void PictureChooser::placeCells() {
    Resources& resources = engineOf(*this).resources();
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        const int row = static_cast<int>(k) / kColumns - firstRow_;
        const int column = static_cast<int>(k) % kColumns;
        // Cells out of view are hidden, so they neither draw over the buttons nor take taps.
        const bool shown = cellsShown_ && k < entries_.size() && row >= 0 && row < kVisibleRows;
        cells_[k]->node().setActive(shown);
        UiElement* thumb = elementAt(cells_[k]->node(), "Thumb");
        if (!shown) {
            // A cell out of view holds no picture, so the renderer lets its texture go.
            if (thumb) thumb->sprite = UiSprite{};
            continue;
        }
        cells_[k]->anchoredPosition =
            firstCellPosition + Vec2(cellStep.x * static_cast<float>(column), cellStep.y * static_cast<float>(row));
        // Only a small copy: a folder of photos scrolled through must not be held at full size.
        if (thumb) {
            const std::string path = std::string(kPictureFolder) + "/" + entries_[k].name;
            const Texture* picture = resources.loadThumbnail(path, kThumbnailSide);
            thumb->sprite = picture ? UiSprite::whole(picture) : UiSprite{};
            thumb->node().setActive(picture != nullptr);
        }
    }
    if (scrollUpButton) scrollUpButton->interactable = firstRow_ > 0;
    if (scrollDownButton) scrollDownButton->interactable = firstRow_ + kVisibleRows < rowCount();
}

bool PictureChooser::choose(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size()) || !mc->levelControl) return false;
    std::string why;
    if (!mc->levelControl->choosePicture(entries_[static_cast<std::size_t>(index)].name, &why)) {
        // The whole reason, folders and all, is in the log; the player reads what went wrong in
        // a few words, on lines that stay inside the screen.
        if (statusText) {
            const Entry& entry = entries_[static_cast<std::size_t>(index)];
            std::string message(1, '"');
            message += labelOf(entry);
            message += "\" cannot be played:\n";
            message += textfit::shortened(shortReason(why), 80);
            statusText->text = textfit::wrapped(message, kStatusLineChars);
            statusText->fontSize = kStatusSmallFont;
        }
        return false;
    }
    close();
    return true;
}

UiElement* PictureChooser::cellOf(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size()) || static_cast<std::size_t>(index) >= cells_.size())
        return nullptr;
    UiElement* cell = cells_[static_cast<std::size_t>(index)];
    // The flag tested here is the one placeCells() sets on the cell; close() switches off only the
    // panel's own node.
    return cell->node().activeSelf() ? cell : nullptr;
}

}  // namespace pel
