#pragma once
#include <string>

#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"

namespace pel {

class MainControl;
class SceneNode;
class UiElement;

// The developer panel: the current level's picture and data, a short log written by other parts
// of the game, and buttons and keys that give currencies, buy upgrade steps without the
// affordability test, change or restart the level, wipe the saved data, and ask for the rate-us
// check or an interstitial. Everything here works in developer mode only; players do not see its
// toggle, and its keys and buttons do nothing for them.
class PanelAdmin : public Component {
public:
    // The log keeps its newest lines only: the pinch zoom writes one at every step.
    static constexpr int kMaxInfoLines = 100;

    MainControl* mc = nullptr;
    SceneNode* panelOpen = nullptr;     // the panel; shown means open
    SceneNode* duzenlePanel = nullptr;  // the editing sub-panel ("duzenle": edit)
    UiElement* textInfo = nullptr;      // the log, newest line first
    UiElement* textLevelInfo = nullptr;
    UiElement* puzzleImage = nullptr;
    UiElement* buttonToggle = nullptr;  // opens and closes the panel; shown to developers only

    // Scene start: the panel is closed and its keys are read every frame.
    void start();
    void firstSetting(MainControl* mc_) { mc = mc_; }
    void openCloseAdminPanel(bool isOpen);
    void buttonClickedIndex(int index);
    void setTextInfo(const std::string& str);
    void update(float dtSeconds);  // the keys

    // Shows the toggle to developers and hides it, with the panel, from players.
    void applyDeveloperMode();

private:
    bool allowed() const;
    bool isOpen() const;
    void buyStep(int buttonIndex);
    void changeLevel(int change);
    void restartAndRefill();

    Registration frameStep_;
};

}  // namespace pel
