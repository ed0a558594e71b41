/*
 * Builds the developer panel's interface tree under the given canvas node and connects it to a
 * PanelAdmin component. The toggle button and the panel are siblings under one root, so either can
 * be shown without the other, and both start inactive. Button presses go to
 * PanelAdmin::buttonClickedIndex with a number that selects the action. PanelAdmin receives
 * pointers to the elements built here, and MainControl a pointer to PanelAdmin, so these stay
 * valid just as long as the tree does.
 */
#include "content/ui/AdminPanelLayout.h"

#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "ui/PanelAdmin.h"
#include "ui/ZbDeneme.h"

namespace pel {

namespace {

const Color kShade = Color::rgba(0.06f, 0.07f, 0.1f, 0.92f);
const Color kText = Color::rgba(0.92f, 0.94f, 1.f);
const Color kButton = Color::rgba(0.25f, 0.3f, 0.42f);
const Color kEdit = Color::rgba(0.35f, 0.28f, 0.45f);
const Color kToggle = Color::rgba(0.1f, 0.1f, 0.12f, 0.7f);
const Color kPictureBack = Color::rgba(1.f, 1.f, 1.f);

constexpr float kTopInset = 350.f;  // below the currency bar and the completion counter
constexpr float kButtonWidth = 320.f;
constexpr float kButtonHeight = 110.f;
constexpr float kColumnStep = 340.f;
constexpr float kRowStep = 130.f;
constexpr float kGridTop = 800.f;  // centre of the first row, from the top

// The index is what buttonClickedIndex receives and also names the node (\"Button51\"); the label
// is just the text shown.
struct Action {
    int index;
    const char* label;
};

// Buttons on a three-column grid, counted in rows from `firstRow`.
void addGrid(SceneNode& parent, PanelAdmin& admin, const Color& color, int firstRow,
             std::initializer_list<Action> actions) {
    int at = 0;
    for (const Action& a : actions) {
        // Fills left to right, then down: with firstRow 0, the fifth action (at = 4) lands in row
        // 1, column 1, at x = 0 and y = -930.
        const int row = firstRow + at / 3;
        const int column = at % 3;
        ++at;
        // Copied so the callback holds its own value: the action list is gone by the time a button
        // is clicked. admin is held by reference and has to outlive the buttons.
        const int index = a.index;
        UiElement& button =
            ui::addButton(parent, std::string("Button") + std::to_string(index), color,
                          "PanelAdmin.buttonClickedIndex", index, [&admin, index] { admin.buttonClickedIndex(index); });
        // Anchored to the top centre, so columns sit at -340, 0 and 340 and rows go down with
        // negative y. The steps leave 20 units between buttons both ways.
        button.place(
            Vec2(0.5f, 1.f),
            Vec2(static_cast<float>(column - 1) * kColumnStep, -(kGridTop + static_cast<float>(row) * kRowStep)),
            Vec2(kButtonWidth, kButtonHeight));
        button.shape = UiShape::RoundedRect;
        button.cornerRadius = 24.f;
        UiElement& label = ui::addText(button.node(), "Text", a.label, 38.f, kText);
        label.place(Vec2(0.5f), Vec2(0.f), Vec2(kButtonWidth - 20.f, 50.f));
    }
}

}  // namespace

PanelAdmin& buildAdminPanel(Scene& scene, SceneNode& canvasNode, MainControl& mc) {
    UiElement& root = ui::addGroup(canvasNode, "Admin");
    root.fillParent();
    root.drawOrder = orderOf(InterfaceLayer::AdminPanel);
    // Created before any button, because their callbacks capture this reference.
    auto& admin = root.node().addComponent<PanelAdmin>();
    mc.panelAdmin = &admin;

    // Below the gold counter at the left edge, across from the optimised-view button.
    UiElement& toggle = ui::addButton(root.node(), "ButtonAdmin", kToggle, "PanelAdmin.buttonClickedIndex", 1,
                                      [&admin] { admin.buttonClickedIndex(1); });
    // The position is that of the centre: a margin of 30 plus half the 120 width puts x at 90.
    toggle.place(Vec2(0.f, 1.f), Vec2(30.f + 60.f, -(40.f + 180.f + 95.f)), Vec2(120.f));
    toggle.shape = UiShape::RoundedRect;
    toggle.cornerRadius = 24.f;
    UiElement& toggleText = ui::addText(toggle.node(), "Text", "Dev", 40.f, kText);
    toggleText.place(Vec2(0.5f), Vec2(0.f), Vec2(100.f, 50.f));
    toggle.node().setActive(false);
    admin.buttonToggle = &toggle;

    // Parent of the picture, the texts and both grids, so switching this one node hides or shows
    // them together.
    UiElement& panel = ui::addImage(root.node(), "PanelOpen", kShade, true);
    panel.fillParent();
    admin.panelOpen = &panel.node();

    UiElement& picture = ui::addImage(panel.node(), "PuzzleImage", kPictureBack, false);
    // Spans 40 to 400 across and 350 to 710 down, which clears the level text starting at x = 430
    // and the first button row, whose top is at 745.
    picture.place(Vec2(0.f, 1.f), Vec2(40.f + 180.f, -(kTopInset + 180.f)), Vec2(360.f));
    picture.preserveAspect = true;
    admin.puzzleImage = &picture;

    UiElement& levelInfo = ui::addText(panel.node(), "TextLevelInfo", "", 34.f, kText);
    levelInfo.place(Vec2(0.f, 1.f), Vec2(430.f + 305.f, -(kTopInset + 130.f)), Vec2(610.f, 260.f));
    levelInfo.textAlign = UiTextAlign::Left;
    admin.textLevelInfo = &levelInfo;

    // Eleven actions take rows 0 to 3, with one place free in the last. More than twelve would run
    // into the edit grid, which starts at row 4.
    addGrid(panel.node(), admin, kButton, 0,
            {{1, "Close"},
             {11, "Edit"},
             {104, "Rate us"},
             {51, "Gold +10"},
             {52, "Gold +5000"},
             {56, "Gems +10"},
             {71, "Level +1"},
             {72, "Level -1"},
             {102, "Restart"},
             {101, "Wipe data"},
             {105, "Show ad"}});

    // A group of its own inside the panel, so the edit buttons can stay hidden while the panel is
    // open.
    UiElement& edit = ui::addGroup(panel.node(), "DuzenlePanel");
    edit.fillParent();
    addGrid(edit.node(), admin, kEdit, 4,
            {{61, "Worker +1"}, {62, "Capasity +1"}, {63, "Speed +1"}, {64, "Machine +1"}, {65, "All x30"}});
    edit.node().setActive(false);
    admin.duzenlePanel = &edit.node();

    UiElement& info = ui::addText(panel.node(), "TextInfo", "", 32.f, kText);
    // Row 5 is the last edit row, centred at 1450 and ending at 1505. Half the text height is 170,
    // so the text starts at 1540, just below it.
    info.place(Vec2(0.5f, 1.f), Vec2(0.f, -(kGridTop + 5.f * kRowStep + 90.f + 170.f)), Vec2(1000.f, 340.f));
    info.textAlign = UiTextAlign::Left;
    info.clipChildren = true;
    admin.textInfo = &info;

    panel.node().setActive(false);

    // Its node is a world object, kept out of the interface tree.
    root.node().addComponent<ZbDeneme>().denemeTrf = &scene.createNode("DenemeTrf");
    return admin;
}

}  // namespace pel
