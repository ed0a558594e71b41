/*
 * Sets up the canvas and the shared parts of the interface that other layouts hang their elements
 * on. buildInterfaceRoot creates the canvas first, then the two full-screen groups, the currency
 * bar and the loading cover, and last the optimised-view button, which needs the in-play group as
 * its parent. The returned struct holds plain pointers into the scene and owns nothing.
 * buildPanelGameLayout later takes its parents from it and binds the button's action.
 */
#include "content/ui/InterfaceRoot.h"

#include "content/ui/Theme.h"
#include "core/FrameOrder.h"
#include "core/ZbLoadingCircle.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiCanvas.h"

namespace pel {

namespace {

using namespace theme;

const Color kCover = Color::rgba(0.19f, 0.3f, 0.47f);
const Color kButton = Color::rgba(1.f, 1.f, 1.f, 0.85f);
const Color kButtonIcon = Color::rgba(0.1f, 0.3f, 0.6f);

constexpr float kBarHeight = 180.f;
constexpr float kCounterWidth = 400.f;
constexpr float kCounterHeight = 110.f;
constexpr float kCounterInset = 30.f;  // from the screen's side edge
constexpr float kIconSize = 84.f;
constexpr float kCountFont = 64.f;

// A counter: a rounded backing that pulses, an icon at its inner end and the number beside it.
// The backing lets no tap through, so a finger on the bar does not speed the crew up below it.
SceneNode& addCounter(SceneNode& bar, const char* name, const char* iconName, const Color& iconColor,
                      bool right) {
    // The side picks the anchor edge and the sign of the offset together, so both counters share
    // one formula: the centre lies 30 + 200 = 230 from its own edge, to the right for gold and to
    // the left for gems.
    const float side = right ? 1.f : 0.f;
    const float towardsCentre = right ? -1.f : 1.f;
    UiElement& back = ui::addImage(bar, name, kShade, false);
    back.place(Vec2(side, 0.5f), Vec2(towardsCentre * (kCounterInset + kCounterWidth * 0.5f), 0.f),
               Vec2(kCounterWidth, kCounterHeight));
    back.shape = UiShape::RoundedRect;
    back.cornerRadius = kCounterHeight * 0.5f;
    UiElement& icon = ui::addImage(back.node(), iconName, iconColor, false);
    // Centred half a counter height from the left end, which is the centre of the backing's
    // rounded cap, in both counters.
    icon.place(Vec2(0.f, 0.5f), Vec2(kCounterHeight * 0.5f, 0.f), Vec2(kIconSize));
    icon.shape = right ? UiShape::RoundedRect : UiShape::Ellipse;
    if (right) icon.node().setLocalEulerAngles(Vec3(0.f, 0.f, 45.f));  // a diamond
    UiElement& text = ui::addText(back.node(), "Text", "0", kCountFont, kWhite);
    // The text starts where the square holding the icon ends and stops 20 short of the right end:
    // 400 - 110 - 20 = 270 wide, centred at 110 + 135 = 245.
    const float textLeft = kCounterHeight;
    text.place(Vec2(0.f, 0.5f), Vec2(textLeft + (kCounterWidth - textLeft - 20.f) * 0.5f, 0.f),
               Vec2(kCounterWidth - textLeft - 20.f, kCountFont * 1.2f));
    return back.node();
}

}  // namespace

SceneNode& buildCurrencyBar(SceneNode& canvas) {
    UiElement& bar = ui::addGroup(canvas, InterfaceRoot::kGoldUI);
    // Along the top edge, clear of a phone's status bar.
    bar.anchorMin = Vec2(0.f, 1.f);
    // The anchors span the full width, so the size's x of 0 below means no more and no less than
    // the parent's width. With the pivot on the top edge, the bar covers 40 to 220 below the top
    // of the canvas.
    bar.anchorMax = Vec2(1.f, 1.f);
    bar.pivot = Vec2(0.5f, 1.f);
    bar.anchoredPosition = Vec2(0.f, -40.f);
    bar.size = Vec2(0.f, kBarHeight);
    addCounter(bar.node(), "Gold", "ImageGold", kCoin, false);
    addCounter(bar.node(), "Gem", "ImageGem", kGem, true);
    return bar.node();
}

SceneNode& buildLoadingCover(SceneNode& canvas) {
    UiElement& cover = ui::addImage(canvas, InterfaceRoot::kLoadingUI, kCover, true);
    cover.fillParent();
    // An explicit layer fixes the cover's place among the other panels, whatever order they are
    // added in.
    cover.drawOrder = orderOf(InterfaceLayer::LoadingCover);
    UiElement& circle = ui::addImage(cover.node(), "LoadingCircle", kWhite, false);
    circle.place(Vec2(0.5f), Vec2(0.f), Vec2(180.f));
    circle.shape = UiShape::Ring;
    circle.node().addComponent<ZbLoadingCircle>().start();
    return cover.node();
}

// The centre lies 105 from the right edge, so the 150 wide button ends 30 from it, in line with
// the gem counter. Vertically it covers 385 to 535 below the top, while the currency bar ends at
// 220.
UiElement& buildOptimizeViewButton(SceneNode& gameUI) {
    UiElement& button = ui::addImage(gameUI, "ButtonOptimizeView", kButton, true);
    // Only the handler's name and index are recorded here, since PanelGame is not available to
    // this function; the call itself is attached in buildPanelGameLayout.
    button.clickHandler = "PanelGame.buttonClickedIndex";
    button.clickIndex = 2;
    // Below the gem counter and the settings gear, at the right edge.
    button.place(Vec2(1.f, 1.f), Vec2(-(kCounterInset + 75.f), -(40.f + kBarHeight + 240.f)), Vec2(150.f));
    button.shape = UiShape::Ellipse;
    UiElement& icon = ui::addImage(button.node(), "Icon", kButtonIcon, false);
    icon.place(Vec2(0.5f), Vec2(0.f), Vec2(80.f));
    icon.shape = UiShape::Ring;
    button.node().setActive(false);
    return button;
}

InterfaceRoot buildInterfaceRoot(Scene& scene) {
    InterfaceRoot root;
    root.canvas = &ui::addCanvas(scene, InterfaceRoot::kCanvas);
    SceneNode& canvas = root.canvas->node();
    UiElement& game = ui::addGroup(canvas, InterfaceRoot::kGameUI);
    game.fillParent();
    root.gameUI = &game.node();
    UiElement& layer = ui::addGroup(canvas, InterfaceRoot::kRewardLayer);
    layer.fillParent();
    root.parentGameGround = &layer.node();
    root.goldUI = &buildCurrencyBar(canvas);
    root.loadingUI = &buildLoadingCover(canvas);
    root.buttonOptimizeView = &buildOptimizeViewButton(*root.gameUI);
    return root;
}

}  // namespace pel
