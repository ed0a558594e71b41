#pragma once
#include <string>

namespace pel::server {

// The remote tuning the application-opening reply carries. The game takes it only when
// settingNumber is above its own (a fresh install holds 125), so every change raises it.
struct Tuning {
    int settingNumber = 125;
    int reklamOyunSonuCikmaYuzdesi = 0;    // end-of-level ad chance, percent
    int reklamKacSaniyedeBirCiksin = 300;  // seconds between timed ads, 0 off
    int isPublishertatics = 1;             // publisher analytics, 0 off

    static constexpr int kMaxSettingNumber = 1000000;  // the game drops a higher number as corrupt
    std::string json() const;
    // The operator's new values under the next setting number, so every game takes them.
    Tuning next(int percent, int intervalSeconds, int publisher) const;
    // Why the operator's values cannot be sent; empty when they can.
    static std::string refusal(int percent, int intervalSeconds, int publisher);
};

}  // namespace pel::server
