/*
 * Builds the hidden shop window with three worker offers side by side, and fills the catalogue
 * with the portrait colours they draw on. buildOfferPanel makes the backdrop, the panel and its
 * close button, then calls addSlot once per offer. Every button leads to the same PanelGame
 * handler, told apart by index: 0 closes and 1 upwards are the slots. Names, pictures and prices
 * are placeholders here, and the root is handed to PanelMain if that already exists.
 */
#include "content/ui/OfferPanelLayout.h"

#include <cstdint>
#include <string>

#include "content/ExtraCharacters.h"
#include "content/ui/Theme.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

using namespace theme;

const Color kSlot = Color::rgba(0.88f, 0.85f, 0.78f);
const Color kBuy = Color::rgba(0.2f, 0.62f, 0.95f);
const Color kUnavailable = Color::rgba(0.36f, 0.36f, 0.38f);
const Color kClose = Color::rgba(0.85f, 0.3f, 0.25f);

constexpr float kPanelWidth = 960.f;
constexpr float kPanelHeight = 980.f;
constexpr float kSlotWidth = 290.f;
constexpr float kSlotHeight = 720.f;
// Slots are 290 wide, so 310 leaves a gap of 20; three of them take 2 * 310 + 290 = 910, inside
// the 920 of "Center".
constexpr float kSlotSpacing = 310.f;
const Color kSkin = Color::rgba(0.98f, 0.84f, 0.7f);

// Slots count from 1, as index 0 belongs to the close button. Subtracting 2 puts slots 1, 2 and 3
// at -310, 0 and 310, which is centred for three slots only; another count needs another offset.
void addSlot(SceneNode& center, int slot, MainControl& mc) {
    UiElement& group = ui::addImage(center, "Worker" + std::to_string(slot), kSlot, false);
    group.place(Vec2(0.5f), Vec2(static_cast<float>(slot - 2) * kSlotSpacing, 0.f), Vec2(kSlotWidth, kSlotHeight));
    group.shape = UiShape::RoundedRect;
    group.cornerRadius = 30.f;
    SceneNode& g = group.node();

    // The portrait: a body in the kind's colour (set with each offer) under a head.
    UiElement& image = ui::addImage(g, "Image", kWhite, false);
    // The body's upper edge is 120 below the slot's top. The head is 90 across and centred 45
    // above that edge, so it rests exactly on the body. Being a separate element, it keeps its
    // skin colour when the body is recoloured.
    image.place(Vec2(0.5f, 1.f), Vec2(0.f, -190.f), Vec2(200.f, 140.f));
    image.shape = UiShape::RoundedRect;
    image.cornerRadius = 60.f;
    UiElement& head = ui::addImage(image.node(), "Head", kSkin, false);
    head.place(Vec2(0.5f, 1.f), Vec2(0.f, 45.f), Vec2(90.f));
    head.shape = UiShape::Ellipse;

    UiElement& text = ui::addText(g, "Text", "", 40.f, kInk);
    text.place(Vec2(0.5f, 0.5f), Vec2(0.f, -20.f), Vec2(kSlotWidth - 20.f, 110.f));

    // PanelMain and PanelGame are looked up at the moment of the tap, so they may be set after
    // this layout is built; until then a tap does nothing. The slot is captured by value because
    // the parameter is gone by then.
    UiElement& button =
        ui::addButton(g, "Button", kBuy, "PanelGame.buttonClickedIndex_ExtraWorker", slot, [&mc, slot] {
            if (mc.pm && mc.pm->panelGame) mc.pm->panelGame->buttonClickedIndex_ExtraWorker(slot);
        });
    button.place(Vec2(0.5f, 0.f), Vec2(0.f, 95.f), Vec2(230.f, 110.f));
    button.shape = UiShape::RoundedRect;
    button.cornerRadius = 40.f;
    // Under the price, letting taps through to the button: a disabled button takes them and does
    // nothing. Dark enough that the white price on it still reads.
    UiElement& mark = ui::addImage(button.node(), "Close", kUnavailable, false);
    mark.fillParent();
    mark.shape = UiShape::RoundedRect;
    mark.cornerRadius = 40.f;
    // The price says what it is paid in: a gem as on the gem counter, then the number.
    UiElement& gem = ui::addImage(button.node(), "Gem", kGem, false);
    // Turned by 45 degrees, the side of 44 spans about 62, so the gem covers -93 to -31. The price
    // box reaches to 28 + 70 = 98 on the other side, which keeps the pair roughly centred on the
    // 230 wide button.
    gem.place(Vec2(0.5f), Vec2(-62.f, 0.f), Vec2(44.f));
    gem.shape = UiShape::RoundedRect;
    gem.cornerRadius = 8.f;
    gem.node().setLocalEulerAngles(Vec3(0.f, 0.f, 45.f));
    UiElement& price = ui::addText(button.node(), "Text", "0", 52.f, kWhite);
    price.place(Vec2(0.5f), Vec2(28.f, 0.f), Vec2(140.f, 70.f));
    // Built as available: the mark is hidden until an offer cannot be bought.
    mark.node().setActive(false);
}

}  // namespace

SceneNode& buildOfferPanel(SceneNode& canvasNode, MainControl& mc) {
    auto& catalogue = canvasNode.addComponent<PanelCustimization>();
    // The loop below appends one colour per model in table order, so a colour's position is its
    // catalogue index. Reordering kExtraCharacters would give the entries other portraits.
    // Components are divided by 255, so 51 becomes 0.2.
    static_assert(kExtraCharacterCount == PanelCustimization::kCatalogueSize, "one model per catalogue entry");
    // The portraits wear the body colours of the models.
    for (const ExtraCharacter& look : kExtraCharacters)
        catalogue.workerExtra1_img.push_back(Color::rgba(look.body[0] / 255.f, look.body[1] / 255.f, look.body[2] / 255.f));

    // The backdrop takes every tap, so nothing below is touched while the offers are open.
    UiElement& root = ui::addImage(canvasNode, "WorkerExtraUI", kDim, true);
    root.fillParent();
    root.drawOrder = orderOf(InterfaceLayer::OfferPanel);

    UiElement& panel = ui::addImage(root.node(), "Panel", kCard, true);
    panel.place(Vec2(0.5f), Vec2(0.f, 40.f), Vec2(kPanelWidth, kPanelHeight));
    panel.shape = UiShape::RoundedRect;
    panel.cornerRadius = 48.f;

    UiElement& title = ui::addText(panel.node(), "Title", "Extra Workers", 64.f, kInk);
    title.place(Vec2(0.5f, 1.f), Vec2(-60.f, -80.f), Vec2(620.f, 80.f));

    UiElement& close =
        ui::addButton(panel.node(), "ButtonClose", kClose, "PanelGame.buttonClickedIndex_ExtraWorker", 0, [&mc] {
            if (mc.pm && mc.pm->panelGame) mc.pm->panelGame->buttonClickedIndex_ExtraWorker(0);
        });
    close.place(Vec2(1.f, 1.f), Vec2(-80.f, -80.f), Vec2(100.f));
    close.shape = UiShape::Ellipse;
    UiElement& cross = ui::addText(close.node(), "Text", "X", 56.f, kWhite);
    cross.place(Vec2(0.5f), Vec2(0.f), Vec2(70.f));

    UiElement& center = ui::addGroup(panel.node(), "Center");
    // Anchored to the panel's bottom edge: the centre is 30 + 360 = 390 above it, so the slots
    // cover 30 to 750 of the panel's 980 and leave the rest to the title and the close button.
    center.place(Vec2(0.5f, 0.f), Vec2(0.f, 30.f + kSlotHeight * 0.5f), Vec2(kPanelWidth - 40.f, kSlotHeight));
    for (int slot = 1; slot <= PanelGame::kOfferSlots; ++slot) addSlot(center.node(), slot, mc);

    root.node().setActive(false);
    // Without a PanelMain at this point the root is not registered anywhere, and the returned
    // reference is the caller's only handle to it.
    if (mc.pm) mc.pm->workerExtraUI = &root.node();
    return root.node();
}

}  // namespace pel
