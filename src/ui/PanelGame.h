#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace pel {

struct ExtraWorkerProperty;
class LevelProperties;
class MainControl;
class SceneNode;

// The in-play panel: upgrade buttons, completion counter and the level-end panel. For now it keeps
// what the level loop asks of it; the buttons and their looks come with the interface.
class PanelGame : public Component {
public:
    MainControl* mc = nullptr;
    SceneNode* levelEndPanel = nullptr;
    int completedShown = 0;  // the counter as last set
    int totalShown = 0;
    int buttonViewRefreshes = 0;

    void newGameSetting();
    void setButtonView(LevelProperties* levelProperties);
    // 1 hides the in-play panel and the currency bar; 2 shows the level-end panel.
    void levelEnd(int index);
    void setCompletionText(int completed, int total);
    bool isLevelEndShown() const;

    // Extra-worker offers, bought with gems (PanelGameExtraWorker.cpp).
    static constexpr int kOfferSlots = 3;
    std::vector<ExtraWorkerProperty*> extraWorkers;  // this level's offers, pointing into the catalogue
    // isNew draws new offers and shows the panel; false redraws the current ones after a purchase.
    void extraWorkersPanelOpen(bool isNew);
    // 0 closes the offer panel, 1 to 3 buy the offer in that slot.
    void buttonClickedIndex_ExtraWorker(int index);
    // What a buy tap on the entry would do now: false when the gems fall short or it was bought.
    bool isExtraWorkerBuyable(const ExtraWorkerProperty& entry) const;
};

}  // namespace pel
