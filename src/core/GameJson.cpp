/*
 * Gives the settings record its first-install values and keeps its advertising values within
 * bounds. The two bounding functions hold the limits, and mendTuning() runs a stored record
 * through them.
 */
#include "core/GameJson.h"

#include <algorithm>

namespace pel {

// Also sets level, gold, gems and best score to zero, so calling it on a record in use erases the
// player's progress.
void GameJson::firstSettings() {
    version = 1;
    firstVersion = 1;
    isOpeningGameCount = 0;
    gamePlayingCount = 0;
    goldChain = 0;
    gemCount = 0;
    isSound = true;
    isMusic = true;
    isVibration = true;
    level = 0;
    bestScore = 0;
    settingNumber = kFirstSettingNumber;
    reklamOyunSonuCikmaYuzdesi = 0;
    reklamKacSaniyedeBirCiksin = kFirstAdIntervalSeconds;
    isPublishertatics = true;
    isReducedMotion = false;
    isBigNumbers = false;
    isColorMarks = false;
    isAwayPays = true;
}

int GameJson::boundedAdPercent(int percent) { return std::clamp(percent, 0, kMaxAdPercent); }

// Examples: -5 gives 0, 0 stays 0, 10 gives 30 and 300 stays 300.
int GameJson::boundedAdIntervalSeconds(int seconds) {
    if (seconds <= 0) return 0;
    return std::max(seconds, kMinAdIntervalSeconds);
}

std::string GameJson::mendTuning() {
    if (settingNumber > kMaxSettingNumber) {
        // The text is made before the reset, while the rejected number is still there to report.
        const std::string why = "settingNumber " + std::to_string(settingNumber) + " is above " +
                                std::to_string(kMaxSettingNumber) + ", the first-install tuning is used again";
        settingNumber = kFirstSettingNumber;
        reklamOyunSonuCikmaYuzdesi = 0;
        reklamKacSaniyedeBirCiksin = kFirstAdIntervalSeconds;
        return why;
    }
    std::string why;
    const auto mend = [&why](const char* name, int& value, int bounded) {
        if (value == bounded) return;
        if (!why.empty()) why += ", ";
        why += std::string(name) + " " + std::to_string(value) + " reads as " + std::to_string(bounded);
        value = bounded;
    };
    mend("reklamOyunSonuCikmaYuzdesi", reklamOyunSonuCikmaYuzdesi, boundedAdPercent(reklamOyunSonuCikmaYuzdesi));
    mend("reklamKacSaniyedeBirCiksin", reklamKacSaniyedeBirCiksin,
         boundedAdIntervalSeconds(reklamKacSaniyedeBirCiksin));
    // Empty when nothing was changed; a percent of 150 alone is set to 100 and reported as "150
    // reads as 100" after its name.
    return why;
}

}  // namespace pel
