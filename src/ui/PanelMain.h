#pragma once
#include "platform/scene/Component.h"

namespace pel {

class MainControl;
class PanelGame;
class SceneNode;

// Root of the screen-space interface and keeper of the two currencies on screen. Every change of
// gold or gems goes through addGold and addGem, which update the settings record and save it.
class PanelMain : public Component {
public:
    MainControl* mc = nullptr;
    SceneNode* loadingUI = nullptr;  // the loading cover, visible when the scene starts
    SceneNode* gameUI = nullptr;     // the in-play panel
    SceneNode* goldUI = nullptr;     // the currency bar
    PanelGame* panelGame = nullptr;

    void firstSetting(MainControl* mc_);
    void addGold(int gold, bool isAnimation);
    void addGem(int gem, bool isAnimation);
    // Recolours the interface after the current picture's palette.
    void puzzleRengineGoreUIElemanlarininRenkleriniAyarla();
};

}  // namespace pel
