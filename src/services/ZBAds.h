#pragma once
#include "platform/scene/Component.h"

namespace pel {

// Interstitial advertising. A stand-in: it counts the load and show attempts and shows no ad.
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
