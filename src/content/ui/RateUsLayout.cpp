/*
 * Builds the rate-us dialog and ties it to its controller. The controller sits on the full-screen
 * root and is made before the stars and answer buttons, because their tap callbacks hold a
 * reference to it. A tap only passes an index on to the controller, which also gets pointers to
 * the parts built here.
 */
#include "content/ui/RateUsLayout.h"

#include <string>

#include "content/ui/Theme.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "ui/ZBRateUs.h"

namespace pel {

namespace {

using namespace theme;

const Color kStarEmpty = Color::rgba(0.8f, 0.78f, 0.72f);
const Color kStarFull = Color::rgba(1.f, 0.76f, 0.1f);
const Color kLike = Color::rgba(0.25f, 0.7f, 0.3f);
const Color kLater = Color::rgba(0.3f, 0.55f, 0.9f);
const Color kNever = Color::rgba(0.6f, 0.6f, 0.62f);

constexpr int kStarCount = 5;
constexpr float kStarSize = 130.f;
constexpr float kStarSpacing = 160.f;

// The index goes to the button and into the callback by value, since the parameter is gone by the
// time of a tap; `rate` is held by reference and must live as long as the button. `y` is the
// button's centre above the card's bottom edge: 100, 260 and 420 with a height of 120 leave gaps
// of 40.
UiElement& addAnswer(SceneNode& card, const char* name, const char* label, const Color& color, float y,
                     int index, ZBRateUs& rate) {
    UiElement& button = ui::addButton(card, name, color, "ZBRateUs.buttonClickedIndex", index,
                                      [&rate, index] { rate.buttonClickedIndex(index); });
    button.place(Vec2(0.5f, 0.f), Vec2(0.f, y), Vec2(620.f, 120.f));
    button.shape = UiShape::RoundedRect;
    button.cornerRadius = 50.f;
    UiElement& text = ui::addText(button.node(), "Text", label, 52.f, kWhite);
    text.place(Vec2(0.5f), Vec2(0.f), Vec2(580.f, 70.f));
    return button;
}

}  // namespace

ZBRateUs& buildRateUsDialog(SceneNode& canvasNode, MainControl& mc) {
    UiElement& root = ui::addGroup(canvasNode, "RateUs");
    root.fillParent();
    root.drawOrder = orderOf(InterfaceLayer::RateUs);
    auto& rate = root.node().addComponent<ZBRateUs>();
    rate.gm = &root.node();
    rate.mc = &mc;

    // Takes the taps that miss the card, so they don't reach the play dimmed behind it.
    UiElement& background = ui::addImage(root.node(), "Background", kDim, true);
    background.fillParent();
    rate.backGround = &background;

    UiElement& card = ui::addImage(root.node(), "Card", kCard, true);
    card.place(Vec2(0.5f), Vec2(0.f), Vec2(900.f, 1000.f));
    card.shape = UiShape::RoundedRect;
    card.cornerRadius = 56.f;

    UiElement& title = ui::addText(card.node(), "Title", "Enjoying the factory?", 64.f, kInk);
    title.place(Vec2(0.5f, 1.f), Vec2(0.f, -110.f), Vec2(820.f, 80.f));
    UiElement& subtitle = ui::addText(card.node(), "Text", "Tap a star to rate us", 44.f, kInk);
    subtitle.place(Vec2(0.5f, 1.f), Vec2(0.f, -200.f), Vec2(820.f, 60.f));

    UiElement& row = ui::addGroup(card.node(), "Stars");
    row.place(Vec2(0.5f, 1.f), Vec2(0.f, -340.f), Vec2(kStarSpacing * kStarCount, kStarSize));
    for (int i = 0; i < kStarCount; ++i) {
        UiElement& star =
            ui::addButton(row.node(), "Star" + std::to_string(i), kStarEmpty, "ZBRateUs.starButtonClicked_index",
                          i, [&rate, i] { rate.starButtonClicked_index(i); });
        // The 2 is the middle index of five stars, giving x of -320, -160, 0, 160 and 320; a
        // different kStarCount needs a different middle.
        star.place(Vec2(0.5f), Vec2((static_cast<float>(i) - 2.f) * kStarSpacing, 0.f), Vec2(kStarSize));
        star.shape = UiShape::Star;
        UiElement& filled = ui::addImage(star.node(), "Image", kStarFull, false);
        filled.fillParent(10.f, 10.f, 10.f, 10.f);
        filled.shape = UiShape::Star;
        filled.node().setActive(false);
        // Pushed in index order, so stars[i] is the star whose tap reports i.
        rate.stars.push_back(&star);
    }

    rate.button_Like = &addAnswer(card.node(), "ButtonLike", "Rate now", kLike, 420.f, 0, rate);
    rate.button_MaybeLater = &addAnswer(card.node(), "ButtonMaybeLater", "Maybe later", kLater, 260.f, 1, rate);
    rate.button_DontAskAgain =
        &addAnswer(card.node(), "ButtonDontAskAgain", "Don't ask again", kNever, 100.f, 2, rate);

    // Hidden only after everything is wired, so the dialog is complete when first shown.
    root.node().setActive(false);
    mc.zBRateUs = &rate;
    return rate;
}

}  // namespace pel
