#include "content/ui/PlayGuideLayout.h"

#include <cmath>

#include "content/ui/Theme.h"
#include "core/MainControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "ui/PlayGuide.h"

namespace pel {

namespace {

using namespace theme;

const Color kHandInk = Color::rgba(0.13f, 0.13f, 0.16f);
const Color kPlate = Color::rgba(0.1f, 0.1f, 0.12f, 0.78f);
const Color kRipple = Color::rgba(1.f, 1.f, 1.f, 0.55f);

constexpr float kOutline = 7.f;
// The hand leans in from the right, clear of the button's label: its parts are laid out upright
// and turned this far clockwise about the fingertip, each also turned on itself.
constexpr float kLeanDegrees = 35.f;

Vec2 leaned(Vec2 upright) {
    const float a = kLeanDegrees * 0.017453292519943295f;
    const float c = std::cos(a), s = std::sin(a);
    return Vec2(upright.x * c + upright.y * s, -upright.x * s + upright.y * c);
}

// A rounded block with a dark outline, centred at `at` (the hand's own units, its fingertip at 0).
void block(SceneNode& hand, const char* name, Vec2 at, Vec2 size) {
    UiElement& edge = ui::addImage(hand, name, kHandInk, false);
    edge.place(Vec2(0.5f), leaned(at), size + Vec2(2.f * kOutline));
    edge.node().setLocalEulerAngles(Vec3(0.f, 0.f, -kLeanDegrees));
    edge.shape = UiShape::RoundedRect;
    edge.cornerRadius = size.x * 0.5f + kOutline;
    UiElement& fill = ui::addImage(edge.node(), "Fill", kWhite, false);
    fill.fillParent(kOutline, kOutline, kOutline, kOutline);
    fill.shape = UiShape::RoundedRect;
    fill.cornerRadius = size.x * 0.5f;
}

// A hand pointing down with its forefinger, the tip at the group's centre, over a ripple.
UiElement& buildHand(SceneNode& gameUI) {
    UiElement& hand = ui::addGroup(gameUI, "GuideHand");
    hand.place(Vec2(0.5f), Vec2(0.f), Vec2(1.f));
    SceneNode& n = hand.node();
    UiElement& ripple = ui::addImage(n, "Ripple", kRipple, false);
    ripple.place(Vec2(0.5f), Vec2(0.f), Vec2(90.f));
    ripple.shape = UiShape::Ring;
    block(n, "Thumb", Vec2(-42.f, 118.f), Vec2(34.f, 70.f));
    block(n, "Palm", Vec2(18.f, 150.f), Vec2(104.f, 100.f));
    block(n, "Finger", Vec2(0.f, 62.f), Vec2(38.f, 112.f));
    for (int i = 0; i < 3; ++i)
        block(n, "Knuckle", Vec2(40.f + 28.f * static_cast<float>(i), 96.f - 6.f * static_cast<float>(i)),
              Vec2(30.f, 40.f));
    n.setActive(false);
    return hand;
}

UiElement& buildHoldHint(SceneNode& gameUI) {
    UiElement& plate = ui::addImage(gameUI, "GuideHold", kPlate, false);
    // Above the bottom bar (30 up, 300 high), clear of the buttons a finger may be resting near.
    plate.place(Vec2(0.5f, 0.f), Vec2(0.f, 30.f + 300.f + 95.f), Vec2(820.f, 120.f));
    plate.shape = UiShape::RoundedRect;
    plate.cornerRadius = 60.f;
    ui::addText(plate.node(), "Text", "Hold anywhere to speed up", 52.f, kWhite).fillParent();
    plate.node().setActive(false);
    return plate;
}

UiElement& buildLevelNumber(SceneNode& gameUI) {
    // In the gap between the gold and the gem counters, level with them.
    UiElement& back = ui::addImage(gameUI, "LevelNumber", kShade, false);
    back.place(Vec2(0.5f, 1.f), Vec2(0.f, -130.f), Vec2(180.f, 72.f));
    back.shape = UiShape::RoundedRect;
    back.cornerRadius = 36.f;
    UiElement& text = ui::addText(back.node(), "Text", "", 38.f, kWhite);
    text.fillParent();
    return text;
}

}  // namespace

void buildPlayGuide(Engine& engine, MainControl& mc, SceneNode& gameUI) {
    auto& guide = gameUI.addComponent<PlayGuide>();
    guide.mc = &mc;
    guide.hand = &buildHand(gameUI);
    guide.holdHint = &buildHoldHint(gameUI);
    guide.levelText = &buildLevelNumber(gameUI);
    guide.attach(engine);
}

}  // namespace pel
