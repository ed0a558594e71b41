#include "server/Tuning.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace pel::server {

Tuning Tuning::next(int percent, int intervalSeconds, int publisher) const {
    return Tuning{std::min(settingNumber + 1, kMaxSettingNumber), percent, intervalSeconds, publisher};
}

std::string Tuning::json() const {
    return nlohmann::json{{"settingNumber", settingNumber},
                          {"reklamOyunSonuCikmaYuzdesi", reklamOyunSonuCikmaYuzdesi},
                          {"reklamKacSaniyedeBirCiksin", reklamKacSaniyedeBirCiksin},
                          {"isPublishertatics", isPublishertatics}}
        .dump();
}

// The game itself would bend values outside these bounds; refusing them here keeps the
// dashboard showing what the players actually get.
std::string Tuning::refusal(int percent, int intervalSeconds, int publisher) {
    if (percent < 0 || percent > 100) return "the ad percentage must lie in 0..100";
    if (intervalSeconds != 0 && (intervalSeconds < 30 || intervalSeconds > 86400))
        return "the ad interval must be 0 (off) or 30..86400 seconds";
    if (publisher != 0 && publisher != 1) return "publisher analytics must be 0 or 1";
    return {};
}

}  // namespace pel::server
