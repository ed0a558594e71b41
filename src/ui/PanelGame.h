#pragma once
#include "platform/scene/Component.h"

namespace pel {

class LevelProperties;
class MainControl;
class SceneNode;
class UiElement;

// The in-play panel: upgrade buttons, completion counter and the level-end panel. For now it keeps
// what the level loop asks of it; the buttons and their looks come with the interface.
class PanelGame : public Component {
public:
    MainControl* mc = nullptr;
    SceneNode* levelEndPanel = nullptr;
    int completedShown = 0;  // the counter as last set
    int totalShown = 0;
    int buttonViewRefreshes = 0;
    UiElement* buttonOptimizeView = nullptr;  // switches to the optimised view

    void buttonOptimizeView_OpenClose(bool isOpen);  // shows or hides that button

    void newGameSetting();
    void setButtonView(LevelProperties* levelProperties);
    // 1 hides the in-play panel and the currency bar; 2 shows the level-end panel.
    void levelEnd(int index);
    void setCompletionText(int completed, int total);
    bool isLevelEndShown() const;
};

}  // namespace pel
