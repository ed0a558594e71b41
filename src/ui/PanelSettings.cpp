/*
 * Turns taps on the settings panel into stored switches, with one table tying each row to a
 * boolean of the settings record. A tap flips the boolean, saves the record, carries out what must
 * happen at once and then redraws. The switches keep no state of their own: they are drawn from
 * the record on opening and after each flip.
 */
#include "ui/PanelSettings.h"

#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "services/ZbSound.h"
#include "services/ZbVibration.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

const Color kOn = Color::rgba(0.3f, 0.69f, 0.31f);
const Color kOff = Color::rgba(0.62f, 0.62f, 0.65f);

UiElement* childElement(UiElement& parent, const char* name) {
    SceneNode* n = parent.node().find(name);
    return n ? n->getComponent<UiElement>() : nullptr;
}

}  // namespace

// The order is a contract: row i is drawn on switches[i] and flipped by button i + 1. A new row
// needs kRowCount raised with it; raising the count alone leaves a row with a null member pointer.
const std::array<PanelSettings::Row, PanelSettings::kRowCount> PanelSettings::kRows = {{
    {"Sound", "Sound effects", "Clicks, coins and fireworks", &GameJson::isSound},
    {"Music", "Music", "Calm tunes while you play", &GameJson::isMusic},
    {"Vibration", "Vibration", "A buzz at the big moments", &GameJson::isVibration},
    {"ReducedMotion", "Reduced motion", "No camera swings or shaking", &GameJson::isReducedMotion},
    {"BigNumbers", "Short numbers", "Shows 12345 gold as 12.3K", &GameJson::isBigNumbers},
    {"ColorMarks", "Colour-blind marks", "A symbol on each gem colour", &GameJson::isColorMarks},
    {"AwayPays", "Time away pays", "The crew works while you're away", &GameJson::isAwayPays},
}};

bool PanelSettings::isOpen() const { return panel && panel->activeSelf(); }

void PanelSettings::open() {
    if (!panel || !mc || !mc->zbPrefs) return;
    if (mc->zbSound) mc->zbSound->play(SoundType::Buttonclick);
    // Drawn before the panel is shown, so it never appears with old switch positions.
    refresh();
    panel->setActive(true);
}

void PanelSettings::close() {
    if (!panel) return;
    // Clicks only if the panel was open, so closing it twice stays silent the second time.
    if (isOpen() && mc && mc->zbSound) mc->zbSound->play(SoundType::Buttonclick);
    panel->setActive(false);
}

void PanelSettings::buttonClickedIndex(int index) {
    if (index == 0) {
        close();
        return;
    }
    // Index 3 becomes row 2, vibration, while 8 is past the last row and ignored. Taps on a closed
    // panel change nothing.
    if (index < 1 || index > kRowCount || !mc || !mc->zbPrefs || !isOpen()) return;
    const int row = index - 1;
    bool& value = mc->zbPrefs->gameJson.*(kRows[static_cast<std::size_t>(row)].field);
    value = !value;
    mc->zbPrefs->setGameJson();
    honour(row);
    refresh();
}

// Runs after the flip and the save, so it reads the new value. Rows are recognised by their field,
// not their number, so reordering the table does not break it.
void PanelSettings::honour(int row) {
    const GameJson& g = mc->zbPrefs->gameJson;
    const bool GameJson::*field = kRows[static_cast<std::size_t>(row)].field;
    // Effects read the record at every play, so the click below is heard only when sound is on.
    if (mc->zbSound) mc->zbSound->play(SoundType::Buttonclick);
    if (field == &GameJson::isMusic && mc->zbSound) mc->zbSound->setMusic(g.isMusic);
    // Buzzes only when switched on, as a sample of what the player chose.
    if (field == &GameJson::isVibration && g.isVibration && mc->zbVibration)
        mc->zbVibration->vibrate(VibrationType::Confirm);
    // Counters and prices already on screen were written in the old format and need writing again.
    if (field == &GameJson::isBigNumbers && mc->pm) mc->pm->showNumbers();
    // Reduced motion, the marks and time away are read where they act.
}

void PanelSettings::refresh() {
    if (!mc || !mc->zbPrefs) return;
    const GameJson& g = mc->zbPrefs->gameJson;
    for (int i = 0; i < kRowCount; ++i) {
        UiElement* sw = switches[static_cast<std::size_t>(i)];
        if (!sw) continue;
        const bool on = g.*(kRows[static_cast<std::size_t>(i)].field);
        sw->color = on ? kOn : kOff;
        // The word sits opposite the knob: with a travel of 20, on puts the knob at 20 and the
        // text at -16, and off mirrors both.
        if (UiElement* knob = childElement(*sw, "Knob")) knob->anchoredPosition.x = on ? knobTravel : -knobTravel;
        if (UiElement* text = childElement(*sw, "Text")) {
            text->text = on ? kOnText : kOffText;
            text->anchoredPosition.x = on ? -knobTravel * 0.8f : knobTravel * 0.8f;
        }
    }
    if (supportText) supportText->text = supportLine(mc->version, g.userLocalID);
}

std::string PanelSettings::supportLine(int version, const std::string& userLocalID) {
    std::string line = "Version ";
    line += std::to_string(version);
    line += "  \u00B7  Player ";
    // An empty id shows as a dash, as in "Version 7 · Player -".
    line += userLocalID.empty() ? std::string("-") : userLocalID;
    return line;
}

}  // namespace pel
