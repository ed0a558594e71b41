#pragma once
#include <array>
#include <string>

#include "core/GameJson.h"
#include "platform/scene/Component.h"

namespace pel {

class MainControl;
class SceneNode;
class UiElement;

// The player's settings panel, opened from the gear on the in-play panel: one switch per stored
// setting, each saved and honoured the moment it is tapped, and the build and player id a player
// quotes to support. It shields the game below while it shows, as the other dialogs do, and like
// them it does not stop play.
class PanelSettings : public Component {
public:
    struct Row {
        const char* name;   // of the row's node, and of the switch under it: "<name>/Switch"
        const char* label;  // what the player reads
        const char* hint;   // the line under it that says what the switch does
        bool GameJson::*field;
    };
    static constexpr int kRowCount = 7;
    static const std::array<Row, kRowCount> kRows;
    static constexpr const char* kOnText = "On";
    static constexpr const char* kOffText = "Off";

    MainControl* mc = nullptr;
    SceneNode* panel = nullptr;                       // hidden while closed
    std::array<UiElement*, kRowCount> switches{};     // each with "Knob" and "Text" children
    UiElement* supportText = nullptr;                 // the version and the player's id
    float knobTravel = 0.f;                           // knob's x offset from the switch's centre, on

    bool isOpen() const;
    // Shows the panel with the switches as stored.
    void open();
    void close();
    // 0 closes the panel; 1 to kRowCount flip the switch of kRows[index - 1].
    void buttonClickedIndex(int index);
    // Redraws every switch and the support line from the settings record.
    void refresh();
    // "Version 7 · Player 1700000000123456".
    static std::string supportLine(int version, const std::string& userLocalID);

private:
    void honour(int row);
};

}  // namespace pel
