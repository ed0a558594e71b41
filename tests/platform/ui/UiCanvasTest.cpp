/*
 * Checks a UI canvas from layout through to taps: screen scaling, placing, draw order, cloned
 * templates and the projection of world points. The layout tests build a UiRig, whose canvas
 * starts at 1080 x 1920 with one reference unit to a pixel, and several switch it to 540 x 960 so
 * that a unit and a pixel differ. Sizes and offsets go in as reference units and come back as
 * screen pixels, with y growing upwards. Results are read after the elements are set up, so a
 * later change of scale or screen size still counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiRig.h"
#include "platform/scene/Camera.h"

namespace pel::test {
namespace {

// Compares the lower-left corner and the size, within a thousandth of a pixel.
void expectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.min.x, x, 1e-3f);
    EXPECT_NEAR(r.min.y, y, 1e-3f);
    EXPECT_NEAR(r.size.x, w, 1e-3f);
    EXPECT_NEAR(r.size.y, h, 1e-3f);
}

TEST(UiCanvas, ScalesTheReferenceScreenSoAllOfItStaysVisible) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvas;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas is the screen
    // divided by it. For 1920 x 1080 that is min(1.778, 0.5625) = 0.5625, which gives 1920 /
    // 0.5625 = 3413.333 by 1080 / 0.5625 = 1920 units.
    for (const Case& c : {Case{{1080, 1920}, 1.f, {1080, 1920}}, Case{{540, 960}, 0.5f, {1080, 1920}},
                          Case{{1080, 2340}, 1.f, {1080, 2340}},  // 9:19.5 phone: taller canvas
                          Case{{1920, 1080}, 0.5625f, {3413.333f, 1920}}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        UiRig rig;
        rig.canvas.setScreenSize(c.screen);
        EXPECT_NEAR(rig.canvas.scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(rig.canvas.canvasSize().x, c.canvas.x, 1e-2f);
        EXPECT_NEAR(rig.canvas.canvasSize().y, c.canvas.y, 1e-2f);
    }
    UiRig rig;
    // A zero, negative, NaN or infinite width is refused and the last good size stays, so one
    // check after the loop covers the four of them.
    for (Vec2 bad : {Vec2(0, 100), Vec2(-5, 100), Vec2(std::nanf(""), 100), Vec2(INFINITY, 100)})
        rig.canvas.setScreenSize(bad);
    EXPECT_EQ(rig.canvas.screenSize(), Vec2(1080, 1920));
}

TEST(UiCanvas, PlacesByAnchorPivotAnchoredPositionAndStretch) {
    // Half-size screen: every reference unit is half a pixel.
    UiRig rig;
    rig.canvas.setScreenSize({540, 960});
    UiElement& bar = ui::addGroup(rig.root(), "Bar");
    bar.anchorMin = Vec2(0, 0);
    bar.anchorMax = Vec2(1, 0);
    bar.pivot = Vec2(0.5f, 0);
    bar.size = Vec2(-100, 400);  // 50 in from each side, 400 high, on the bottom edge
    UiElement& corner = ui::addImage(bar.node(), "Corner", {});
    corner.place(Vec2(1, 1), Vec2(-10, -20), Vec2(200, 100));
    corner.pivot = Vec2(1, 1);
    UiElement& inset = ui::addImage(bar.node(), "Inset", {});
    inset.fillParent(10, 20, 30, 40);

    // On a stretched axis the size is added to the anchor span: 1080 - 100 = 980 units, or 490
    // pixels. The centred pivot splits the missing 50 pixels, so the bar starts at 25.
    expectRect(bar.screenRect(), 25, 0, 490, 200);
    // The bar's top-right corner is at (515, 200) pixels. The offset (-10, -20) moves the pivot by
    // (-5, -10), and a pivot of (1, 1) makes that point the image's own top-right corner, hence
    // the subtracted 100 x 50.
    expectRect(corner.screenRect(), 515 - 5 - 100, 200 - 10 - 50, 100, 50);
    // The four insets run left, bottom, right, top: 10 + 30 units take 20 pixels off the width and
    // 20 + 40 take 30 off the height.
    expectRect(inset.screenRect(), 25 + 5, 10, 490 - 20, 200 - 30);
}

TEST(UiCanvas, ScaleActsAboutThePivotOnTheElementAndItsChildren) {
    UiRig rig;
    UiElement& group = ui::addGroup(rig.root(), "Group");
    group.place(Vec2(0.5f), Vec2(0), Vec2(200, 100));
    UiElement& child = ui::addImage(group.node(), "Child", {});
    child.place(Vec2(1, 1), Vec2(0), Vec2(20, 20));  // centred on the group's top-right corner
    group.node().setLocalScale(Vec3(0.5f, 2.f, 1.f));

    expectRect(group.screenRect(), 540 - 50, 960 - 100, 100, 200);
    // The group's corner offset (100, 50) becomes (50, 100) under the scale, which puts the
    // child's centre at (590, 1060). Its own 20 x 20 shrinks and grows by the same factors to 10 x
    // 40.
    expectRect(child.screenRect(), 590 - 5, 1060 - 20, 10, 40);
    EXPECT_NEAR(child.screenPosition().x, 590, 1e-3f);
    EXPECT_NEAR(child.screenPosition().y, 1060, 1e-3f);
}

TEST(UiCanvas, ScreenAndLocalPointsRoundTripAndReparentingKeepsThePlaceOnScreen) {
    UiRig rig;
    rig.canvas.setScreenSize({540, 960});
    UiElement& a = ui::addGroup(rig.root(), "A");
    a.place(Vec2(0, 1), Vec2(300, -200), Vec2(400, 200));
    a.node().setLocalScale(Vec3(2.f));
    UiElement& b = ui::addGroup(rig.root(), "B");
    b.place(Vec2(1, 0), Vec2(-250, 300), Vec2(100, 100));
    UiElement& coin = ui::addImage(a.node(), "Coin", {});
    coin.place(Vec2(0, 0), Vec2(0), Vec2(50, 50));

    // One unit inside A covers 0.5 * 2 = 1 pixel, so the parent's scale has to be undone as well
    // as the canvas's.
    coin.setScreenPosition({100, 700});
    EXPECT_NEAR(coin.screenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(coin.screenPosition().y, 700, 1e-3f);

    // B is not scaled and its pivot lies at (415, 150) pixels, so the coin needs a new local
    // point, (-315, 550) pixels or (-630, 1100) units, to stay where it was.
    coin.setParentKeepScreen(b.node());
    EXPECT_EQ(coin.node().parent(), &b.node());
    EXPECT_NEAR(coin.screenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(coin.screenPosition().y, 700, 1e-3f);

    // Local points are measured from the parent's pivot in reference units.
    coin.setLocalPoint({30, -40});
    EXPECT_NEAR(coin.localPoint().x, 30, 1e-3f);
    EXPECT_NEAR(coin.localPoint().y, -40, 1e-3f);
    EXPECT_NEAR(coin.screenPosition().x, b.screenPosition().x + 15, 1e-3f);
    EXPECT_NEAR(coin.screenPosition().y, b.screenPosition().y - 20, 1e-3f);
}

TEST(UiCanvas, DrawListHoldsShownElementsInOrderWithTheirLooks) {
    UiRig rig;
    UiElement& panel = ui::addImage(rig.root(), "Panel", Color::rgba(1, 0, 0));
    panel.fillParent();
    UiElement& label = ui::addText(panel.node(), "Label", "Level 3", 50, Color::rgba(0, 0, 1));
    label.place(Vec2(0.5f), Vec2(0), Vec2(400, 60));
    UiElement& cover = ui::addImage(rig.root(), "Cover", {});
    cover.drawOrder = 10;
    UiElement& late = ui::addImage(rig.root(), "Late", {});
    UiElement& hidden = ui::addImage(rig.root(), "Hidden", {});
    hidden.setShown(false);
    ui::addImage(hidden.node(), "UnderHidden", {});
    rig.canvas.setScreenSize({540, 960});

    // Hidden drops out and takes UnderHidden with it, although that child was never hidden itself.
    // The screen was halved after the label was made, so its font size of 50 must come out as 25.
    const std::vector<UiDrawItem> items = rig.canvas.drawList();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].element, &panel);
    EXPECT_EQ(items[1].element, &label);
    EXPECT_EQ(items[2].element, &late);
    EXPECT_EQ(items[3].element, &cover);  // drawn last despite being made before Late
    EXPECT_EQ(items[1].kind, UiKind::Text);
    ASSERT_NE(items[1].text, nullptr);
    EXPECT_EQ(*items[1].text, "Level 3");
    EXPECT_NEAR(items[1].fontSize, 25, 1e-4f);
    EXPECT_EQ(items[1].color, Color::rgba(0, 0, 1));
    EXPECT_EQ(items[1].depth, 1);
}

TEST(UiCanvas, ClonedTemplateKeepsItsLooksAndChildrenAndCanBeRebound) {
    UiRig rig;
    UiElement& sample = ui::addButton(rig.root(), "Sample", Color::rgba(0, 1, 0), "Panel.tap", 0, [] {});
    ui::addText(sample.node(), "Text", "Worker", 40, {});
    // With the template hidden, the taps below can land on the copies alone.
    sample.setShown(false);
    int tapped = -1;
    for (int i = 0; i < 2; ++i) {
        SceneNode& copy = rig.scene.instantiate(sample.node(), &rig.root());
        UiElement& e = *copy.getComponent<UiElement>();
        e.bind("Panel.tap", i, [&tapped, i] { tapped = i; });
        e.place(Vec2(0.5f), Vec2(300.f * i, 0), Vec2(100));
        e.setShown(true);
        ASSERT_NE(copy.findPath("Text"), nullptr);
        EXPECT_EQ(copy.findPath("Text")->getComponent<UiElement>()->text, "Worker");
        EXPECT_EQ(e.color, Color::rgba(0, 1, 0));
    }
    // Copy 1 spans 790 to 890 pixels across and copy 0 spans 490 to 590, so each tap can reach
    // just one. If the copies shared a binding, both taps would report the same index.
    EXPECT_TRUE(rig.canvas.tap({540 + 300, 960}).fired);
    EXPECT_EQ(tapped, 1);
    EXPECT_TRUE(rig.canvas.tap({540, 960}).fired);
    EXPECT_EQ(tapped, 0);
}

TEST(UiCanvas, WorldToScreenFollowsTheCanvasScreenSize) {
    Scene scene;
    SceneNode& camNode = scene.createNode("Camera");
    Camera& cam = camNode.addComponent<Camera>();
    UiCanvas& canvas = ui::addCanvas(scene, "Canvas");
    canvas.setScreenSize({540, 960});
    // The camera's axis meets the middle of the 540 x 960 screen. The z that comes back is the
    // distance ahead of the camera, and its sign tells a point in front from one behind.
    const Vec3 ahead = canvas.worldToScreen(cam, Vec3(0, 0, 10));
    EXPECT_NEAR(ahead.x, 270, 1e-3f);
    EXPECT_NEAR(ahead.y, 480, 1e-3f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    EXPECT_LT(canvas.worldToScreen(cam, Vec3(0, 0, -10)).z, 0.f);
}

}  // namespace
}  // namespace pel::test
