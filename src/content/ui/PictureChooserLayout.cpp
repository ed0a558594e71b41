#include "content/ui/PictureChooserLayout.h"

#include <string>

#include "core/FrameOrder.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiElement.h"
#include "ui/PictureChooser.h"

namespace pel {

namespace {

const Color kButtonColor = Color::rgba(0.32f, 0.6f, 0.95f);

// Positions are reference pixels (1080 x 1920) from the centre of the parent. Only the buttons and
// the cells take taps.
UiElement& text(SceneNode& parent, const char* name, Vec2 position, Vec2 size, const std::string& label) {
    UiElement& e = ui::addText(parent, name, label, size.y * 0.6f, Color{}).place(Vec2(0.5f), position, size);
    e.interactable = false;
    return e;
}

// A rounded button with its label as a child, so the label is drawn over the button's colour.
UiElement& button(SceneNode& parent, const char* name, Vec2 position, Vec2 size, const std::string& label,
                  const char* handler, int index, std::function<void()> onClick) {
    UiElement& e = ui::addButton(parent, name, kButtonColor, handler, index, std::move(onClick))
                       .place(Vec2(0.5f), position, size);
    e.shape = UiShape::RoundedRect;
    e.cornerRadius = size.y * 0.5f;
    text(e.node(), "Text", Vec2(0.f), size, label);
    return e;
}

}  // namespace

PictureChooser& buildPictureChooser(MainControl& mc, SceneNode& canvas) {
    // A full-screen opaque backdrop that takes the taps between its cells, so none reaches the
    // level-end panel under it.
    UiElement& panel = ui::addImage(canvas, "PictureChooser", Color::rgba(0.08f, 0.08f, 0.12f, 1.f), true)
                           .place(Vec2(0.5f), Vec2(0.f), Vec2(1080.f, 1920.f));
    panel.interactable = false;
    panel.drawOrder = orderOf(InterfaceLayer::PictureChooser);
    SceneNode& root = panel.node();
    PictureChooser& chooser = root.addComponent<PictureChooser>();

    text(root, "Title", Vec2(0.f, 840.f), Vec2(900.f, 110.f), "Pictures");
    chooser.statusText = &text(root, "Status", Vec2(0.f, 730.f), Vec2(980.f, 80.f), " ");

    // Three columns of 300 x 300 cells, four rows in view: 1290 pixels between the status line
    // and the buttons.
    UiElement& gridElement = ui::addGroup(root, "Grid").place(Vec2(0.5f), Vec2(0.f), Vec2(990.f, 1290.f));
    gridElement.interactable = false;
    SceneNode& grid = gridElement.node();
    chooser.grid = &grid;
    chooser.firstCellPosition = Vec2(-330.f, 495.f);
    chooser.cellStep = Vec2(330.f, -330.f);
    chooser.cellColor = Color::rgba(0.22f, 0.24f, 0.3f);
    chooser.chosenCellColor = Color::rgba(0.95f, 0.72f, 0.2f);

    UiElement& cell =
        ui::addImage(grid, "CellTemplate", Color{}, true).place(Vec2(0.5f), Vec2(0.f), Vec2(300.f, 300.f));
    cell.node().setActive(false);
    // The picture itself, above its name; taps go through to the cell.
    UiElement& thumb = ui::addImage(cell.node(), "Thumb", Color::rgba(1.f, 1.f, 1.f), false)
                           .place(Vec2(0.5f), Vec2(0.f, 30.f), Vec2(200.f, 200.f));
    thumb.preserveAspect = true;
    text(cell.node(), "Text", Vec2(0.f, -115.f), Vec2(280.f, 60.f), " ");
    // The player's own pictures carry a star in the top right corner.
    text(cell.node(), "PlayerMark", Vec2(125.f, 125.f), Vec2(40.f, 40.f), "\u2605");
    chooser.cellTemplate = &cell.node();

    chooser.scrollUpButton = &button(root, "ScrollUp", Vec2(-400.f, -800.f), Vec2(200.f, 120.f), "\u25B2",
                                     "PictureChooser.scroll", -1, [&chooser] { chooser.scroll(-1); });
    chooser.scrollDownButton = &button(root, "ScrollDown", Vec2(-170.f, -800.f), Vec2(200.f, 120.f), "\u25BC",
                                       "PictureChooser.scroll", 1, [&chooser] { chooser.scroll(1); });
    button(root, "Close", Vec2(330.f, -800.f), Vec2(300.f, 120.f), "Close", "PictureChooser.close", 0,
           [&chooser] { chooser.close(); });

    root.setActive(false);
    chooser.firstSetting(&mc);
    return chooser;
}

}  // namespace pel
