/*
 * Builds the settings page and the gear that opens it. The controller is placed on the page's root
 * first, then the rows are made from the controller's own table of settings, each leaving its
 * switch in the controller's array. Switches and the Done button report to one handler by index,
 * while the gear calls open() directly. The page starts hidden, and the main control keeps a
 * pointer to the controller.
 */
#include "content/ui/SettingsPanelLayout.h"

#include <cstddef>

#include "content/ui/Theme.h"
#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBuild.h"
#include "ui/PanelSettings.h"

namespace pel {

namespace {

using namespace theme;

// Opaque: a page of its own, so no half-seen counter or button of the game competes with the rows.
const Color kBackdrop = Color::rgba(0.12f, 0.16f, 0.24f);
const Color kHintInk = Color::rgba(0.42f, 0.4f, 0.38f);
const Color kRule = Color::rgba(0.88f, 0.85f, 0.8f);
const Color kDone = Color::rgba(0.3f, 0.55f, 0.9f);
const Color kGearBack = Color::rgba(0.f, 0.f, 0.f, 0.35f);

// The card fits the reference screen's width and the height every canvas from 9:21 to 3:4 has.
constexpr float kCardWidth = 960.f;
// This height limits the number of rows. Row centres lie 250, 420, 590 and so on below the card's
// top, each row 170 high. A seventh row would end 365 above the card's bottom, but an eighth would
// end at 195 and run into the support line, whose top is at 272.
constexpr float kCardHeight = 1720.f;
constexpr float kFirstRowY = -250.f;  // from the card's top
constexpr float kRowStep = 170.f;
constexpr Vec2 kSwitchSize{190.f, 96.f};
constexpr float kKnobSize = 80.f;
constexpr float kTextLeft = -440.f;  // the labels' left edge, from the card's centre
constexpr float kTextWidth = 640.f;

UiElement& leftText(SceneNode& parent, const char* name, const char* value, float fontSize,
                    const Color& color, float y) {
    UiElement& e = ui::addText(parent, name, value, fontSize, color);
    // place() takes the centre of the box, so half the width is added to the left edge: -440 + 320
    // = -120. The box then ends at x = 200, which leaves 35 before the switch, whose left edge is
    // at 330 - 95 = 235.
    e.place(Vec2(0.5f), Vec2(kTextLeft + kTextWidth * 0.5f, y), Vec2(kTextWidth, fontSize * 1.2f));
    e.textAlign = UiTextAlign::Left;
    return e;
}

void addRow(SceneNode& card, PanelSettings& settings, int row) {
    const PanelSettings::Row& r = PanelSettings::kRows[static_cast<std::size_t>(row)];
    UiElement& group = ui::addGroup(card, r.name);
    group.place(Vec2(0.5f, 1.f), Vec2(0.f, kFirstRowY - kRowStep * static_cast<float>(row)), Vec2(kCardWidth, kRowStep));
    SceneNode& n = group.node();
    leftText(n, "Label", r.label, 54.f, kInk, 24.f);
    leftText(n, "Hint", r.hint, 36.f, kHintInk, -36.f);
    // The line sits on the row's top edge, between it and the row above, so the first row has
    // none.
    if (row > 0) {
        UiElement& rule = ui::addImage(n, "Rule", kRule, false);
        rule.place(Vec2(0.5f, 1.f), Vec2(0.f, 0.f), Vec2(kCardWidth - 80.f, 3.f));
    }

    // Index 0 belongs to the Done button, so the switches count from 1: row 0 reports 1, row 1
    // reports 2. The array of switches below still uses the plain row number.
    const int index = row + 1;
    UiElement& sw = ui::addButton(n, "Switch", kRule, "PanelSettings.buttonClickedIndex", index,
                                  [&settings, index] { settings.buttonClickedIndex(index); });
    sw.place(Vec2(0.5f), Vec2(330.f, 0.f), kSwitchSize);
    sw.shape = UiShape::RoundedRect;
    sw.cornerRadius = kSwitchSize.y * 0.5f;
    // Takes no taps itself, so a finger on the knob still presses the switch under it.
    UiElement& knob = ui::addImage(sw.node(), "Knob", kWhite, false);
    knob.place(Vec2(0.5f), Vec2(0.f), Vec2(kKnobSize));
    knob.shape = UiShape::Ellipse;
    UiElement& label = ui::addText(sw.node(), "Text", PanelSettings::kOffText, 36.f, kWhite);
    label.place(Vec2(0.5f), Vec2(0.f), Vec2(90.f, 44.f));
    settings.switches[static_cast<std::size_t>(row)] = &sw;
}

// A gear: a ring of teeth (bars across the middle, turned) under a round body with a hole.
void buildGear(SceneNode& gameUI, PanelSettings& settings) {
    // The gear hangs on the in-play panel and not on the page's root, so hiding the page doesn't
    // hide the button that opens it.
    UiElement& button = ui::addButton(gameUI, "ButtonSettings", kGearBack, "PanelSettings.open", 0,
                                      [&settings] { settings.open(); });
    // Right of the completion counter, below the gem counter, above where the developer panel's
    // texts start.
    button.place(Vec2(1.f, 1.f), Vec2(-(30.f + 55.f), -(40.f + 180.f + 15.f + 55.f)), Vec2(110.f));
    button.shape = UiShape::Ellipse;
    // Four bars through the centre, at 0, 45, 90 and 135 degrees, make eight teeth. Each bar is 86
    // long and the body 62 across, so 12 shows at either end. The body must come after the bars to
    // cover their crossing.
    for (int i = 0; i < 4; ++i) {
        UiElement& tooth = ui::addImage(button.node(), "Tooth", kWhite, false);
        tooth.place(Vec2(0.5f), Vec2(0.f), Vec2(86.f, 18.f));
        tooth.shape = UiShape::RoundedRect;
        tooth.cornerRadius = 5.f;
        tooth.node().setLocalEulerAngles(Vec3(0.f, 0.f, 45.f * static_cast<float>(i)));
    }
    UiElement& body = ui::addImage(button.node(), "Body", kWhite, false);
    body.place(Vec2(0.5f), Vec2(0.f), Vec2(62.f));
    body.shape = UiShape::Ellipse;
    UiElement& hole = ui::addImage(button.node(), "Hole", Color::rgba(0.35f, 0.35f, 0.38f), false);
    hole.place(Vec2(0.5f), Vec2(0.f), Vec2(24.f));
    hole.shape = UiShape::Ellipse;
}

}  // namespace

PanelSettings& buildSettingsPanel(SceneNode& canvasNode, SceneNode& gameUI, MainControl& mc) {
    UiElement& root = ui::addGroup(canvasNode, "Settings");
    root.fillParent();
    root.drawOrder = orderOf(InterfaceLayer::Settings);
    auto& settings = root.node().addComponent<PanelSettings>();
    settings.mc = &mc;
    settings.panel = &root.node();
    // How far the knob may move from the switch's centre to either side: (190 - 80) / 2 - 8 = 47,
    // which keeps 8 pixels between the knob and the switch's end.
    settings.knobTravel = (kSwitchSize.x - kKnobSize) * 0.5f - 8.f;

    // Takes every tap around the card, so a finger there neither speeds the crew nor turns the view.
    ui::addImage(root.node(), "Background", kBackdrop, true).fillParent();
    UiElement& card = ui::addImage(root.node(), "Card", kCard, true);
    card.place(Vec2(0.5f), Vec2(0.f), Vec2(kCardWidth, kCardHeight));
    card.shape = UiShape::RoundedRect;
    card.cornerRadius = 56.f;

    UiElement& title = ui::addText(card.node(), "Title", "Settings", 72.f, kInk);
    title.place(Vec2(0.5f, 1.f), Vec2(0.f, -110.f), Vec2(860.f, 90.f));
    for (int row = 0; row < PanelSettings::kRowCount; ++row) addRow(card.node(), settings, row);

    UiElement& support = ui::addText(card.node(), "Support", " ", 34.f, kHintInk);
    support.place(Vec2(0.5f, 0.f), Vec2(0.f, 250.f), Vec2(880.f, 44.f));
    settings.supportText = &support;

    UiElement& done = ui::addButton(card.node(), "ButtonDone", kDone, "PanelSettings.buttonClickedIndex", 0,
                                    [&settings] { settings.buttonClickedIndex(0); });
    done.place(Vec2(0.5f, 0.f), Vec2(0.f, 120.f), Vec2(460.f, 130.f));
    done.shape = UiShape::RoundedRect;
    done.cornerRadius = 65.f;
    ui::addText(done.node(), "Text", "Done", 60.f, kWhite).place(Vec2(0.5f), Vec2(0.f), Vec2(420.f, 80.f));

    buildGear(gameUI, settings);
    root.node().setActive(false);
    mc.panelSettings = &settings;
    return settings;
}

}  // namespace pel
