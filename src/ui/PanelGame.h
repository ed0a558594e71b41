#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "level/LevelTypes.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace pel {

struct ExtraWorkerProperty;
class LevelProperties;
class MainControl;
class PanelMain;
class PiciePC;
class SceneNode;
class UiElement;

// The in-play panel: the four upgrade buttons and their looks, the panel's other buttons (optimised
// view, next level, developer speed switches), the reward that flies up from every placed piece,
// the placed/total counter and the level-end panel.
class PanelGame : public Component {
public:
    static constexpr int kButtonCount = 4;

    // One row per upgrade button: what it shows and which kind it buys.
    struct ButtonRow {
        const char* label;
        const char* icon;
        EnumPropertiesType kind;
        const char* lightColor;  // "RRGGBB"
        const char* darkColor;
        Vec2 anchoredPosition;  // in the bottom bar, from its top left corner
    };
    static const std::array<ButtonRow, kButtonCount> kButtonRows;
    // While the machine button shows, the four share the bar: these columns, at this scale.
    static const std::array<float, kButtonCount> kFourColumnX;
    static constexpr float kFourColumnScale = 0.84f;
    // The kind icons of the button template; each button shows only its own.
    static constexpr const char* kIcons[] = {"IconWorker", "IconCapasity", "IconSpeed", "IconMachine"};

    MainControl* mc = nullptr;
    PanelMain* pm = nullptr;
    UiElement* sampleCoinTrf = nullptr;                    // template of the flying coin, with a "Text" child
    UiElement* sampleGemTrf = nullptr;                     // template of the flying gem
    UiElement* sampleBtnProperties = nullptr;              // template of an upgrade button, kept hidden
    std::array<UiElement*, kButtonCount> btnProperties{};  // empty until the first level starts
    std::array<int, kButtonCount> btnPropertiesStatus{};   // 1: buyable with gold now; 0: anything else
    UiElement* completionText = nullptr;
    UiElement* buttonOptimizeView = nullptr;
    // Home local positions of the level-end title and next button, learned at the first level end.
    Vec2 firstPoisition_GameEndTop{0.f};
    Vec2 firstPosition_gameEndNext{0.f};

    // Our own additions: the developer speed switches (shown in developer mode only) and the
    // "Pictures" button of the level-end panel, which opens the picture chooser through
    // onPicturesButton; without a hook the button stays hidden.
    SceneNode* speedButtons = nullptr;
    UiElement* picturesButton = nullptr;
    std::function<void()> onPicturesButton;

    // What the level loop and tests read back.
    int completedShown = 0;
    int totalShown = 0;
    int buttonViewRefreshes = 0;

    void firstSettinng();
    void newGameSetting();
    void createGameElements();
    void setButtonView(LevelProperties* levelProperties);
    void buttonPropertis_ClickedIndex(int index);
    // Tap pulse: up to 1.2 times the resting scale and back over 0.2 s.
    void butonuBuyultKucult(UiElement& rect);
    // "No" to a tap it cannot buy: a short side-to-side shake that ends where it began, 0.3 s.
    void butonuSalla(UiElement& rect);
    void buttonClickedIndex(int index);
    void buttonOptimizeView_OpenClose(bool isOpen);

    // A piece reached its slot in the frame and earns `gold` (a gem piece three times that).
    void picieGroundAlaninaYerlesti(PiciePC* picie, int gold);
    void setCompletionText(int compCount, int totalCount);
    // 1 hides the in-play panel and the currency bar; 2 shows the level-end panel.
    void levelEnd(int index);
    void removeObj(SceneNode* obj);
    // The moment the picture is complete: the play buttons go and confetti falls.
    void celebrate();
    // Gold booked for placed pieces since this level was opened (a resumed level counts from the relaunch).
    int levelGoldEarned = 0;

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
    // Opens the offers that waited for another dialog to close; nothing when none wait.
    void showWaitingOffers();
    bool areOffersWaiting() const { return offersWaiting_; }

private:
    bool offersWaiting_ = false;
    int liveLabels(const SceneNode& layerParent) const;  // "+N" labels rising now
    bool fourColumns_ = false;
    float restScale_ = 1.f;  // of the upgrade buttons: 1, or kFourColumnScale in four columns
    void layOutButtons(bool fourColumns);
    // The kind of button `index` is at its last step (a Double level's machines at two).
    bool isKindAtMax(const LevelProperties& lp, EnumPropertiesType kind) const;
    void setChildShown(UiElement& button, const char* path, bool shown);
    void setChildText(UiElement& button, const char* path, const std::string& text);
};

}  // namespace pel
