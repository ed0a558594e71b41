#pragma once
#include "platform/scene/Component.h"

namespace pel {

// Interstitial advertising. For now the attempts are counted; the ad service comes later.
class ZBAds : public Component {
public:
    int loads = 0;
    int showAttempts = 0;

    void firstSetting() {}
    void loadInterstitial() { ++loads; }
    // Shows one with the given chance in percent (0 or less: never).
    void showInterstitial(int percent) {
        (void)percent;
        ++showAttempts;
    }
};

}  // namespace pel
