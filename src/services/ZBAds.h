#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// Interstitial advertising. A stand-in: it counts the load and show attempts and shows no ad; an
// attempt that wins its draw posts the ads report as a shown ad would.
class ZBAds : public Component {
public:
    int loads = 0;
    int showAttempts = 0;
    int reportsSent = 0;

    void firstSetting(MainControl* mc_) { mc = mc_; }
    void loadInterstitial() { ++loads; }
    // Shows one with the given chance in percent (0 or less: never, and no draw is made).
    void showInterstitial(int percent, int levelNumber, const std::string& infoStr);
    // The ads report: "level_no" and "ads_info".
    void servereGonder(int levelNumber, const std::string& infoStr);

private:
    MainControl* mc = nullptr;
};

}  // namespace pel
