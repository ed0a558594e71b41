#include "content/ui/PanelGameLayout.h"

#include "content/ui/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiCanvas.h"
#include "ui/PanelGame.h"

namespace pel {

namespace {

using namespace theme;

const Color kMoney = Color::rgba(0.3f, 0.69f, 0.31f);
const Color kNoMoney = Color::rgba(0.55f, 0.55f, 0.58f);
const Color kLabelBack = Color::rgba(0.f, 0.f, 0.f, 0.55f);
const Color kCoinText = Color::rgba(0.45f, 0.28f, 0.02f);
const Color kPlaceholder = Color::rgba(0.4f, 0.4f, 0.4f);  // painted over when a button is made
const Color kDeveloper = Color::rgba(0.85f, 0.2f, 0.45f, 0.85f);
const Color kPictures = Color::rgba(1.f, 1.f, 1.f, 0.9f);
const Color kPicturesText = Color::rgba(0.15f, 0.2f, 0.3f);

// The upgrade buttons sit in a bar along the bottom; their positions are offsets from its top left.
constexpr float kBarWidth = 1080.f;
constexpr float kBarHeight = 300.f;
constexpr float kBarBottom = 30.f;
constexpr Vec2 kButtonSize{310.f, 260.f};
constexpr float kHeaderHeight = 100.f;
// The 60 high strip covers -127 to -67, which leaves 3 units above the button's bottom edge at
// -130.
constexpr float kPriceY = -97.f;  // centre of the price strip, from the button's centre
constexpr Vec2 kPriceSize{270.f, 60.f};

// Just below the currency bar (40 from the top, 180 high).
constexpr float kBelowBar = 40.f + 180.f + 20.f;

UiElement& image(SceneNode& parent, const char* name, const Color& color, Vec2 at, Vec2 size,
                 UiShape shape = UiShape::Rect) {
    UiElement& e = ui::addImage(parent, name, color, false);
    e.place(Vec2(0.5f), at, size);
    e.shape = shape;
    return e;
}

UiElement& text(SceneNode& parent, const char* name, const char* value, float fontSize,
                const Color& color, Vec2 at, Vec2 size) {
    UiElement& e = ui::addText(parent, name, value, fontSize, color);
    e.place(Vec2(0.5f), at, size);
    return e;
}

// A price strip: a rounded backing with its label filling it.
void priceState(SceneNode& button, const char* name, const Color& color) {
    UiElement& strip = image(button, name, color, Vec2(0.f, kPriceY), kPriceSize, UiShape::RoundedRect);
    strip.cornerRadius = kPriceSize.y * 0.5f;
    UiElement& label = ui::addText(strip.node(), "Text", "0", 44.f, kWhite);
    label.fillParent();
}

UiElement& buildButtonTemplate(SceneNode& bar) {
    UiElement& button = ui::addGroup(bar, "SampleBtnProperties");
    button.place(Vec2(0.f, 1.f), Vec2(0.f), kButtonSize);
    // Takes taps itself; the clones are bound to their handler, the template never is.
    button.raycastTarget = true;
    SceneNode& n = button.node();
    const float headerY = kButtonSize.y * 0.5f - kHeaderHeight * 0.5f;

    UiElement& edge = ui::addImage(n, "Edge", kPlaceholder, false);
    edge.fillParent(-6.f, -6.f, -6.f, -6.f);
    edge.shape = UiShape::RoundedRect;
    edge.cornerRadius = 46.f;
    UiElement& back = ui::addImage(n, "Back", kPlaceholder, false);
    back.fillParent();
    back.shape = UiShape::RoundedRect;
    back.cornerRadius = 40.f;
    image(n, "Image1", kPlaceholder, Vec2(0.f, headerY), Vec2(kButtonSize.x - 16.f, kHeaderHeight - 12.f),
          UiShape::RoundedRect)
        .cornerRadius = 34.f;
    image(n, "Image2", kPlaceholder, Vec2(0.f, -62.f), Vec2(kPriceSize.x, 4.f));

    text(n, "TextNumber", "1", 40.f, kWhite, Vec2(-115.f, headerY), Vec2(60.f, 50.f));
    text(n, "Text", "", 34.f, kWhite, Vec2(35.f, headerY), Vec2(230.f, 90.f));

    const Vec2 iconAt(0.f, -15.f);
    const Vec2 iconSize(80.f);
    image(n, "IconWorker", kPlaceholder, iconAt, iconSize, UiShape::Ellipse);
    image(n, "IconCapasity", kPlaceholder, iconAt, iconSize, UiShape::Rect);
    UiElement& speed = image(n, "IconSpeed", kPlaceholder, iconAt, iconSize, UiShape::Ring);
    image(speed.node(), "IconIncome", kPlaceholder, Vec2(0.f), Vec2(36.f), UiShape::Ellipse);
    image(n, "IconMachine", kPlaceholder, iconAt, iconSize, UiShape::RoundedRect).cornerRadius = 14.f;

    text(n, "TextMax", "MAX", 48.f, kPlaceholder, Vec2(0.f, kPriceY), kPriceSize);
    priceState(n, "ButtonMoney", kMoney);
    priceState(n, "ButtonNoMoney", kNoMoney);
    // The advertising state is never shown; it stays an empty group.
    UiElement& ads = ui::addGroup(n, "ButtonAds");
    ads.place(Vec2(0.5f), Vec2(0.f, kPriceY), kPriceSize);
    ads.node().setActive(false);
    n.setActive(false);
    return button;
}

void buildRewardTemplates(SceneNode& layer, PanelGame& panel) {
    // Rewards never take taps: a finger on a flying coin still reaches the game.
    // A small "+N" on a dark pill: it reads over any picture and hides little of it.
    UiElement& coin = image(layer, "SampleCoin", kLabelBack, Vec2(0.f), Vec2(112.f, 52.f), UiShape::RoundedRect);
    coin.cornerRadius = 26.f;
    text(coin.node(), "Text", "+0", 40.f, kCoin, Vec2(0.f), Vec2(112.f, 46.f));
    coin.node().setActive(false);
    panel.sampleCoinTrf = &coin;
    UiElement& gem = image(layer, "SampleGem", kGem, Vec2(0.f), Vec2(80.f), UiShape::RoundedRect);
    gem.cornerRadius = 12.f;
    gem.node().setLocalEulerAngles(Vec3(0.f, 0.f, 45.f));  // a diamond, as on the gem counter
    gem.node().setActive(false);
    panel.sampleGemTrf = &gem;
}

void buildSpeedSwitches(SceneNode& gameUI, PanelGame& panel) {
    UiElement& group = ui::addGroup(gameUI, "SpeedButtons");
    // Below the admin toggle, which developers see in the same corner.
    group.place(Vec2(0.f, 1.f), Vec2(30.f + 195.f, -(kBelowBar + 170.f + 45.f)), Vec2(390.f, 90.f));
    const struct {
        const char* name;
        const char* label;
        int index;
    } switches[] = {{"Speed3", "x3", 11}, {"Speed30", "x30", 12}, {"Speed135", "x135", 13}};
    float x = -135.f;
    for (const auto& s : switches) {
        const int index = s.index;
        UiElement& b = ui::addButton(group.node(), s.name, kDeveloper, "PanelGame.buttonClickedIndex", index,
                                     [&panel, index] { panel.buttonClickedIndex(index); });
        b.place(Vec2(0.5f), Vec2(x, 0.f), Vec2(120.f, 90.f));
        b.shape = UiShape::RoundedRect;
        b.cornerRadius = 20.f;
        ui::addText(b.node(), "Text", s.label, 40.f, kWhite).fillParent();
        x += 135.f;
    }
    group.node().setActive(false);  // shown at each level start in developer mode only
    panel.speedButtons = &group.node();
}

SceneNode& buildLevelEnd(SceneNode& canvas, PanelGame& panel) {
    // A light veil over the finished level that keeps taps from the scene below.
    UiElement& end = ui::addImage(canvas, "LevelEndUI", kShade, true);
    end.fillParent();
    SceneNode& n = end.node();

    // The title sits above the hung picture, near the top where the currency bar was; the picture
    // itself stays clear between it and the Next button.
    UiElement& top = ui::addImage(n, "Top", kWhite, false);
    top.place(Vec2(0.5f, 1.f), Vec2(0.f, -250.f), Vec2(820.f, 330.f));
    top.shape = UiShape::RoundedRect;
    top.cornerRadius = 60.f;
    text(top.node(), "Text1", "Level 1", 100.f, kCoinText, Vec2(0.f, 85.f), Vec2(760.f, 115.f));
    text(top.node(), "Text2", "Completed!", 56.f, kCoinText, Vec2(0.f, -10.f), Vec2(760.f, 70.f));
    text(top.node(), "Text3", "", 48.f, kCoinText, Vec2(0.f, -95.f), Vec2(760.f, 60.f));

    UiElement& next = ui::addButton(n, "NextButton", kWhite, "PanelGame.buttonClickedIndex", 5,
                                    [&panel] { panel.buttonClickedIndex(5); });
    next.place(Vec2(0.5f), Vec2(0.f, -420.f), Vec2(520.f, 170.f));
    next.shape = UiShape::RoundedRect;
    next.cornerRadius = 85.f;
    ui::addText(next.node(), "Text", "Next", 80.f, kCoinText).fillParent();

    // Opens the picture chooser; kept off the panel's own paths.
    UiElement& pictures =
        ui::addButton(n, "PicturesButton", kPictures, "PictureChooser.openPictureChooser", 0, [&panel] {
            if (panel.onPicturesButton) panel.onPicturesButton();
        });
    pictures.place(Vec2(0.5f), Vec2(0.f, -640.f), Vec2(380.f, 120.f));
    pictures.shape = UiShape::RoundedRect;
    pictures.cornerRadius = 60.f;
    ui::addText(pictures.node(), "Text", "Pictures", 56.f, kPicturesText).fillParent();
    pictures.node().setActive(false);
    panel.picturesButton = &pictures;

    n.setActive(false);
    return n;
}

}  // namespace

SceneNode& buildPanelGameLayout(const InterfaceRoot& root, PanelGame& panel) {
    SceneNode& gameUI = *root.gameUI;
    UiElement& bar = ui::addGroup(gameUI, "BottomBar");
    bar.place(Vec2(0.5f, 0.f), Vec2(0.f, kBarBottom + kBarHeight * 0.5f), Vec2(kBarWidth, kBarHeight));
    panel.sampleBtnProperties = &buildButtonTemplate(bar.node());

    UiElement& counterBack = ui::addImage(gameUI, "CompletionBack", kShade, false);
    counterBack.place(Vec2(0.5f, 1.f), Vec2(0.f, -(kBelowBar + 45.f)), Vec2(400.f, 90.f));
    counterBack.shape = UiShape::RoundedRect;
    counterBack.cornerRadius = 45.f;
    UiElement& counter = ui::addText(counterBack.node(), "Text", "", 60.f, kWhite);
    counter.fillParent();
    panel.completionText = &counter;

    buildSpeedSwitches(gameUI, panel);
    buildRewardTemplates(*root.parentGameGround, panel);

    panel.buttonOptimizeView = root.buttonOptimizeView;
    root.buttonOptimizeView->bind("PanelGame.buttonClickedIndex", 2, [&panel] { panel.buttonClickedIndex(2); });
    root.buttonOptimizeView->node().setActive(false);
    return buildLevelEnd(root.canvas->node(), panel);
}

}  // namespace pel
