#include <gtest/gtest.h>

#include "UiRig.h"

namespace pel::test {
namespace {

// A button in the middle of the screen with a label on it, and a panel that can cover it.
struct ButtonRig : UiRig {
    int taps = 0;
    UiElement& button = ui::addButton(root(), "Button", {}, "Panel.buttonClickedIndex", 5, [this] { ++taps; });
    UiElement& label = ui::addText(button.node(), "Text", "Next", 40, {});
    UiElement& panel = ui::addImage(root(), "Panel", {});
    ButtonRig() {
        button.place(Vec2(0.5f), Vec2(0), Vec2(300, 120));
        label.fillParent();
        panel.place(Vec2(0.5f), Vec2(0), Vec2(800, 800));
        panel.setShown(false);
    }
};

TEST(UiHit, TheTopmostShownTargetTakesTheTapAndTextsPassItToTheirButton) {
    ButtonRig rig;
    const UiHit onButton = rig.canvas.tap({540, 960});  // lands on the label first
    EXPECT_EQ(onButton.target, &rig.button);
    EXPECT_EQ(onButton.button, &rig.button);
    EXPECT_TRUE(onButton.fired);
    EXPECT_EQ(rig.taps, 1);

    // A hidden panel over the button takes nothing; a shown one takes the tap and fires nothing.
    rig.panel.setShown(true);
    const UiHit covered = rig.canvas.tap({540, 960});
    EXPECT_EQ(covered.target, &rig.panel);
    EXPECT_EQ(covered.button, nullptr);
    EXPECT_FALSE(covered.fired);
    EXPECT_EQ(rig.taps, 1);

    // Outside every target the tap belongs to the game.
    EXPECT_FALSE(rig.canvas.tap({10, 10}).taken());
}

TEST(UiHit, HiddenOrDisabledButtonsNeverFireButADisabledOneStillShieldsTheGame) {
    ButtonRig rig;
    rig.button.interactable = false;
    const UiHit disabled = rig.canvas.tap({540, 960});
    EXPECT_TRUE(disabled.taken());
    EXPECT_FALSE(disabled.fired);
    EXPECT_FALSE(rig.button.tap());

    rig.button.interactable = true;
    rig.root().setActive(false);  // hidden through an ancestor
    EXPECT_FALSE(rig.button.tap());
    EXPECT_FALSE(rig.canvas.tap({540, 960}).taken());
    EXPECT_EQ(rig.taps, 0);
}

TEST(UiHit, TapsFollowScaleEdgesClippingAndDrawOrder) {
    struct Case {
        const char* what;
        Vec2 point;
        bool taken;
    };
    ButtonRig rig;
    rig.canvas.setScreenSize({540, 960});  // the button spans 195..345 x 450..510 pixels
    for (const Case& c : {Case{"left edge", {195, 480}, true}, Case{"just outside", {194.9f, 480}, false},
                          Case{"top edge", {270, 510}, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rig.canvas.hitTest(c.point).taken(), c.taken);
    }
    // Scaled to a tenth (a pulse at its start) the button is small on screen.
    rig.button.node().setLocalScale(Vec3(0.1f));
    EXPECT_FALSE(rig.canvas.hitTest({200, 480}).taken());
    EXPECT_TRUE(rig.canvas.hitTest({270, 480}).taken());
    rig.button.node().setLocalScale(Vec3(1.f));

    // A clipping parent smaller than the button cuts off the part of it outside.
    UiElement& viewport = ui::addGroup(rig.root(), "Viewport");
    viewport.place(Vec2(0.5f), Vec2(0), Vec2(100, 100));
    viewport.clipChildren = true;
    rig.button.node().setParent(&viewport.node(), false);
    EXPECT_TRUE(rig.canvas.hitTest({270, 480}).taken());
    EXPECT_FALSE(rig.canvas.hitTest({200, 480}).taken());

    // A cover made first but drawn on top takes the tap.
    UiElement& cover = ui::addImage(rig.root(), "Cover", {});
    cover.fillParent();
    cover.drawOrder = 1;
    SceneNode& late = rig.scene.createNode("Late", &rig.root());
    ui::addButton(late, "LateButton", {}, "Panel.late", 0, [] {}).fillParent();
    EXPECT_EQ(rig.canvas.hitTest({270, 480}).target, &cover);
}

}  // namespace
}  // namespace pel::test
