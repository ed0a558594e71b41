#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace pel {

class MainControl;
class SceneNode;
class UiElement;

// Decides between levels whether to ask the player to rate the game, from three counters kept in
// the preference store and four thresholds, and shows the dialog: a row of stars and the answers
// like, maybe later and don't ask again.
class ZBRateUs : public Component {
public:
    static constexpr std::string_view kKeyCreated = "zb_rateus";
    static constexpr std::string_view kKeyShown = "zbrate_kacdefagosterildi";
    static constexpr std::string_view kKeyDontAsk = "zbrate_birdahagosterilmesin_mi";
    static constexpr std::string_view kKeySince = "zbrate_ensongosterimdensonrakacoyungecti";
    static constexpr float kBackgroundFadeSeconds = 0.9f;
    static constexpr float kLaterButtonsDelaySeconds = 1.5f;
    static constexpr float kStarStepSeconds = 0.03f;

    SceneNode* gm = nullptr;  // root of the dialog
    MainControl* mc = nullptr;
    UiElement* backGround = nullptr;
    UiElement* button_Like = nullptr;
    UiElement* button_MaybeLater = nullptr;
    UiElement* button_DontAskAgain = nullptr;
    std::vector<UiElement*> stars;                     // left to right; each has a child "Image", the filled star
    int zbrate_kacdefagosterildi = 0;                  // times shown
    int zbrate_birdahagosterilmesin_mi = 0;            // 1: never ask again
    int zbrate_ensongosterimdensonrakacoyungecti = 0;  // level moves since the last showing
    // Thresholds; each moment of the start-up sets its own (see start() and firstSetting()).
    int kacoyundabirgosterilsin = 10;                      // again after this many level moves
    int dontAskAgainButunu_kacGosterimdensonraciksin = 3;  // don't ask again offered from this showing
    int ilkkacincioyundagosterilsin = 3;                   // first showing after this many moves
    int ikincikacincioyundagosterilsin = 5;                // second showing after this many moves
    int starCount = 0;                                     // stars chosen in this showing

    // The store page is "market://details?id=" followed by this, on every platform.
    std::string applicationIdentifier = "com.pelmora.puzzlefactory";
    // Called when the dialog goes away; a panel that waited for it opens then.
    std::function<void()> onHidden;
    // True while another dialog is up: a showing that falls due then waits for showIfWaiting().
    std::function<bool()> isOtherDialogOpen;
    // The other dialog went: the showing that waited for it, if any.
    void showIfWaiting();
    bool isWaiting() const { return showWaiting_; }

    // Scene start: the thresholds of a launch on a device that has asked before.
    void start();
    void firstSetting();
    void setRateUs();
    void show();
    void starButtonClicked_index(int index);
    void buttonClickedIndex(int index);
    void prefDegerleriniAl();  // refreshes the counters from the store

    bool isShown() const;
    // The star_count of the latest answer's report; none before the first answer.
    std::optional<int> lastReportedStarCount() const { return lastReportedStarCount_; }
    std::string storeLink() const { return "market://details?id=" + applicationIdentifier; }

private:
    void hide();
    void showLaterButtons();
    void report(int starCountValue);

    std::optional<int> lastReportedStarCount_;
    bool showWaiting_ = false;
};

}  // namespace pel
