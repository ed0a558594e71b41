/*
 * Holds the table of the driver's commands and finds a command in it by name. Each row ties the
 * "cmd" value to its usage text, its help text and the function that runs it. A caller looks the
 * name up, then calls the row's handler with the shared context and the parsed command, and gets
 * the JSON answer back. The table is constant and lasts as long as the program, so the span and
 * the pointers handed out stay valid and need no freeing.
 */
#include "app/driver/DriverCommands.h"

#include <array>

namespace pel::driver {

namespace {

// The array takes its length from the rows, so a new row is listed and found with no other change
// in this file. Names must differ, because the lookup stops at the first match. The usage texts
// are raw strings, which lets the quotes of the JSON stand unescaped.
constexpr std::array kCommands{
    DriverCommand{"start", R"({"cmd":"start"})",
                  "scene start through the first level; \"run\":false only starts the scene, and the steps "
                  "that follow run start-up; \"away\":S pays S seconds of time away once start-up is over",
                  cmdStart},
    DriverCommand{"screen", R"({"cmd":"screen","width":W,"height":H})",
                  "the window's size in pixels (1080 x 1920 until told); refused while a frame drawer is set",
                  cmdScreen},
    DriverCommand{"tap", R"({"cmd":"tap","x":X,"y":Y})",
                  "a tap at a screen point (pixels from the bottom left): the topmost shown interface element "
                  "there takes it, else the game gets a one-frame press there",
                  cmdTap},
    DriverCommand{"step", R"({"cmd":"step","seconds":S,"dt":D})",
                  "frames of dt (1/60) covering seconds (one frame), the last one shorter", cmdStep},
    DriverCommand{"key", R"({"cmd":"key","key":"T","mode":"press"|"hold"|"release"})",
                  "a key by name; a press is down for exactly the next frame", cmdKey},
    DriverCommand{"touches", R"({"cmd":"touches","points":[[x,y],...]})",
                  "the fingers now down, kept until the next touches", cmdTouches},
    DriverCommand{"stick", R"({"cmd":"stick","x":X,"y":Y})", "an injected stick direction; 0,0 clears it", cmdStick},
    DriverCommand{"click", R"({"cmd":"click","handler":"PanelGame.buttonClickedIndex","index":5})",
                  "taps the button bound to \"<Class>.<method>\" with index (0), as a finger would", cmdClick},
    DriverCommand{"pause", R"({"cmd":"pause"})", "the platform's pause", cmdPause},
    DriverCommand{"resume", R"({"cmd":"resume"})", "the platform's resume", cmdResume},
    DriverCommand{"quit", R"({"cmd":"quit"})",
                  "pauses, saves and finishes the game; answers with the lines quitting wrote, and every later "
                  "line is refused",
                  cmdQuit},
    DriverCommand{"prefs", R"({"cmd":"prefs","op":"setInt"|"setText"|"delete"|"clear","key":K,"value":V})",
                  "edits the store, committed at once (\"saved\":false and \"why\" when it could not be written)",
                  cmdPrefs},
    DriverCommand{"setting", R"({"cmd":"setting","name":"isMusic"|"isColorMarks","value":B})",
                  "switches a player's setting as the settings panel does: saved, and heard or seen, at once",
                  cmdSetting},
    DriverCommand{"tapGold", R"({"cmd":"tapGold"})", "taps the flying gold piece where it is on screen", cmdTapGold},
    DriverCommand{"autoplay", R"({"cmd":"autoplay","on":true})",
                  "the bot buys upgrades and moves on at level ends after every frame", cmdAutoplay},
    DriverCommand{"ads", R"({"cmd":"ads","initialize":B,"load":B,"show":B,"message":M,"isAds":B})",
                  "how the scripted ad service answers the requests that follow, and the game's ad switch (each "
                  "field optional, any other refused)",
                  cmdAds},
    DriverCommand{
        "state", R"({"cmd":"state"})",
        "the game's state by subsystem; \"full\":true adds the dispatch queue, every piece and every frame slot",
        cmdState},
};

}  // namespace

// A view of the table itself, not a copy.
std::span<const DriverCommand> driverCommands() { return kCommands; }

// Compares the whole name, case included: "tapGold" is found, "tapgold" is not, and "tap" never
// matches "tapGold".
const DriverCommand* findDriverCommand(std::string_view name) {
    // The loop variable has to be a reference: the address of a copy would dangle once the
    // function returned.
    for (const DriverCommand& c : kCommands)
        if (c.name == name) return &c;
    // An unknown or empty name ends here, so callers test for null before they use the handler.
    return nullptr;
}

}  // namespace pel::driver
