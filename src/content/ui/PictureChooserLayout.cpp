#include "content/ui/PictureChooserLayout.h"

#include <string>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/PictureChooser.h"

namespace pel {

namespace {

// Positions are reference pixels (1080 x 1920) from the centre of the parent. An element with a
// text draws it; one without draws its rectangle in its colour.
UiElement& element(Scene& scene, const char* name, SceneNode& parent, Vec2 position, Vec2 size,
                   const std::string& text = {}, bool interactable = false) {
    SceneNode& n = scene.createNode(name, &parent);
    UiElement& e = n.addComponent<UiElement>();
    e.kind = text.empty() ? UiKind::Image : UiKind::Text;
    e.anchoredPosition = position;
    e.size = size;
    e.text = text;
    e.fontSize = size.y * 0.6f;
    e.interactable = interactable;
    e.raycastTarget = interactable;
    return e;
}

// A rounded button with its label as a child, so the label is drawn over the button's colour.
UiElement& button(Scene& scene, const char* name, SceneNode& parent, Vec2 position, Vec2 size, const std::string& text,
                  const char* handler, int index, std::function<void()> onClick) {
    UiElement& e = element(scene, name, parent, position, size, {}, true);
    e.color = Color::rgba(0.32f, 0.6f, 0.95f);
    e.shape = UiShape::RoundedRect;
    e.cornerRadius = size.y * 0.5f;
    e.bind(handler, index, std::move(onClick));
    element(scene, "Text", e.node(), Vec2(0.f), size, text);
    return e;
}

}  // namespace

PictureChooser& buildPictureChooser(Scene& scene, MainControl& mc, SceneNode& canvas) {
    // A full-screen opaque backdrop that takes the taps between its cells, so none reaches the
    // level-end panel under it.
    UiElement& panel = element(scene, "PictureChooser", canvas, Vec2(0.f), Vec2(1080.f, 1920.f));
    panel.color = Color::rgba(0.08f, 0.08f, 0.12f, 1.f);
    panel.raycastTarget = true;
    panel.drawOrder = 80;  // over the developer panel's toggle, under the loading cover
    SceneNode& root = panel.node();
    PictureChooser& chooser = root.addComponent<PictureChooser>();

    element(scene, "Title", root, Vec2(0.f, 840.f), Vec2(900.f, 110.f), "Pictures");
    chooser.statusText = &element(scene, "Status", root, Vec2(0.f, 730.f), Vec2(980.f, 80.f), " ");

    // Three columns of 300 x 300 cells, four rows in view: 1290 pixels between the status line
    // and the buttons.
    UiElement& gridElement = element(scene, "Grid", root, Vec2(0.f), Vec2(990.f, 1290.f));
    gridElement.kind = UiKind::Group;
    SceneNode& grid = gridElement.node();
    chooser.grid = &grid;
    chooser.firstCellPosition = Vec2(-330.f, 495.f);
    chooser.cellStep = Vec2(330.f, -330.f);
    chooser.cellColor = Color::rgba(0.22f, 0.24f, 0.3f);
    chooser.chosenCellColor = Color::rgba(0.95f, 0.72f, 0.2f);

    UiElement& cell = element(scene, "CellTemplate", grid, Vec2(0.f), Vec2(300.f, 300.f), {}, true);
    cell.node().setActive(false);
    element(scene, "Text", cell.node(), Vec2(0.f, -115.f), Vec2(280.f, 60.f), " ");
    // The player's own pictures carry a star in the top right corner.
    element(scene, "PlayerMark", cell.node(), Vec2(115.f, 115.f), Vec2(50.f, 50.f), "★");
    chooser.cellTemplate = &cell.node();

    chooser.scrollUpButton = &button(scene, "ScrollUp", root, Vec2(-400.f, -800.f), Vec2(200.f, 120.f), "▲",
                                     "PictureChooser.scroll", -1, [&chooser] { chooser.scroll(-1); });
    chooser.scrollDownButton = &button(scene, "ScrollDown", root, Vec2(-170.f, -800.f), Vec2(200.f, 120.f), "▼",
                                       "PictureChooser.scroll", 1, [&chooser] { chooser.scroll(1); });
    button(scene, "Close", root, Vec2(330.f, -800.f), Vec2(300.f, 120.f), "Close", "PictureChooser.close", 0,
           [&chooser] { chooser.close(); });

    root.setActive(false);
    chooser.firstSetting(&mc);
    return chooser;
}

}  // namespace pel
