/*
 * Builds the card that sums up an absence, and does so on demand. addAwayPanel puts the controller
 * on the canvas node, gives it a buildLayout callback and registers it in MainControl; no
 * interface element exists until that callback runs. buildAwayPanelLayout then creates the whole
 * subtree, leaves it hidden and stores pointers to the elements the controller works with. Those
 * pointers must not be used before the layout has been built.
 */
#include "content/ui/AwayPanelLayout.h"

#include "content/ui/Theme.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "ui/PanelAway.h"

namespace pel {

namespace {

using namespace theme;

const Color kRow = Color::rgba(0.9f, 0.87f, 0.8f);
const Color kTake = Color::rgba(0.25f, 0.7f, 0.3f);
const Color kFinished = Color::rgba(0.1f, 0.5f, 0.2f);
// As on the currency bar, so the rows read as the counters they add to.
const Color kPiece = Color::rgba(0.3f, 0.55f, 0.9f);

// Fits inside the reference screen, so every portrait aspect from 9:21 to 3:4 shows it whole.
constexpr float kCardWidth = 900.f;
constexpr float kCardHeight = 1160.f;
constexpr float kRowWidth = 780.f;
constexpr float kRowHeight = 110.f;
constexpr float kRowsTop = -470.f;  // from the card's top edge, the first row's centre
// Rows are 110 high, so 130 leaves a gap of 20. The third row's centre lands at -470 - 2 * 130 =
// -730 and its lower edge 785 below the card's top, clear of "Finished", whose upper edge is at
// 1160 - 265 - 35 = 860.
constexpr float kRowSpacing = 130.f;

enum class Icon { Piece, Coin, Gem };

// Returns only the "Value" text, the part of a row that changes; the backing, icon and label stay
// as built here.
UiElement& addRow(SceneNode& card, const char* name, const char* label, Icon icon, int row) {
    UiElement& back = ui::addImage(card, name, kRow, false);
    back.place(Vec2(0.5f, 1.f), Vec2(0.f, kRowsTop - kRowSpacing * static_cast<float>(row)),
               Vec2(kRowWidth, kRowHeight));
    back.shape = UiShape::RoundedRect;
    back.cornerRadius = 30.f;
    UiElement& mark = ui::addImage(back.node(), "Icon", icon == Icon::Coin  ? kCoin
                                                             : icon == Icon::Gem ? kGem
                                                                                 : kPiece,
                                   false);
    // The gem gets a smaller square because it is turned by 45 degrees: a side of 56 has a
    // diagonal of about 79, close to the coin's 70.
    mark.place(Vec2(0.f, 0.5f), Vec2(65.f, 0.f), Vec2(icon == Icon::Gem ? 56.f : 70.f));
    mark.shape = icon == Icon::Coin ? UiShape::Ellipse : UiShape::RoundedRect;
    mark.cornerRadius = 12.f;
    if (icon == Icon::Gem) mark.node().setLocalEulerAngles(Vec3(0.f, 0.f, 45.f));  // a diamond, as on the bar
    UiElement& text = ui::addText(back.node(), "Label", label, 48.f, kInk);
    // Offsets are to the centre, hence left edge plus half the width: the label covers 130 to 530
    // of the row's 780, and the value, measured from the right edge, covers 550 to 750.
    text.place(Vec2(0.f, 0.5f), Vec2(130.f + 200.f, 0.f), Vec2(400.f, 60.f));
    text.textAlign = UiTextAlign::Left;
    UiElement& value = ui::addText(back.node(), "Value", "0", 56.f, kInk);
    value.place(Vec2(1.f, 0.5f), Vec2(-30.f - 100.f, 0.f), Vec2(200.f, 70.f));
    value.textAlign = UiTextAlign::Right;
    return value;
}

}  // namespace

void buildAwayPanelLayout(SceneNode& canvasNode, PanelAway& panel) {
    UiElement& root = ui::addImage(canvasNode, "AwayUI", kDim, true);
    root.fillParent();
    root.drawOrder = orderOf(InterfaceLayer::AwayPanel);
    panel.root = &root;

    UiElement& card = ui::addImage(root.node(), "Card", kCard, true);
    card.place(Vec2(0.5f), Vec2(0.f), Vec2(kCardWidth, kCardHeight));
    card.shape = UiShape::RoundedRect;
    card.cornerRadius = 56.f;

    panel.title = &ui::addText(card.node(), "Title", "While you were away", 68.f, kInk);
    panel.title->place(Vec2(0.5f, 1.f), Vec2(0.f, -110.f), Vec2(820.f, 85.f));
    // Up to three lines.
    panel.summary = &ui::addText(card.node(), "Summary", "", 46.f, kInk);
    panel.summary->place(Vec2(0.5f, 1.f), Vec2(0.f, -280.f), Vec2(820.f, 170.f));

    panel.pieces = &addRow(card.node(), "Pieces", "Pieces placed", Icon::Piece, 0);
    panel.gold = &addRow(card.node(), "Gold", "Gold earned", Icon::Coin, 1);
    panel.gems = &addRow(card.node(), "Gems", "Gems found", Icon::Gem, 2);

    panel.finished = &ui::addText(card.node(), "Finished", "Level finished!", 54.f, kFinished);
    panel.finished->place(Vec2(0.5f, 0.f), Vec2(0.f, 265.f), Vec2(820.f, 70.f));
    // Starts hidden, unlike the rows, as not every absence finishes a level.
    panel.finished->node().setActive(false);

    // The string and index name the handler, while the lambda makes the call; keep the two in
    // step. The lambda holds a reference, so the controller must live as long as the button.
    UiElement& button = ui::addButton(card.node(), "ButtonTake", kTake, "PanelAway.buttonClickedIndex", 0,
                                      [&panel] { panel.buttonClickedIndex(0); });
    button.place(Vec2(0.5f, 0.f), Vec2(0.f, 130.f), Vec2(560.f, 130.f));
    button.shape = UiShape::RoundedRect;
    button.cornerRadius = 55.f;
    panel.button = &button;
    panel.buttonLabel = &ui::addText(button.node(), "Text", "Take", 60.f, kWhite);
    panel.buttonLabel->place(Vec2(0.5f), Vec2(0.f), Vec2(500.f, 80.f));

    root.node().setActive(false);
}

PanelAway& addAwayPanel(Scene& scene, SceneNode& canvasNode, MainControl& mc) {
    auto& panel = canvasNode.addComponent<PanelAway>();
    // Only stored here, not run. Each run adds another "AwayUI" and repoints the controller to it,
    // so it should run once.
    panel.buildLayout = [&scene, &canvasNode, &panel] { buildAwayPanelLayout(canvasNode, panel); };
    mc.panelAway = &panel;
    return panel;
}

}  // namespace pel
