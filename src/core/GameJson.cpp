/*
 * Resets a settings record in place to first-install values; with settingNumber at 125, a tuning
 * reply is merged only from 126 up.
 */
#include "core/GameJson.h"

namespace pel {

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
}

}  // namespace pel
