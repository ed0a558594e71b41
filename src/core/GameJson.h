#pragma once
#include <string>

#include "platform/store/RecordJson.h"

namespace pel {

// The settings record: progress that outlives a level and the tuning values the server may change.
// Stored as one JSON line under "gameStr"; the key order is the declaration order below, so new
// fields go at the end. A record made in code starts all zero; firstSettings() gives the values of
// a first install.
struct GameJson {
    int version = 0;       // build that wrote the record
    int firstVersion = 0;  // build of the first install, kept across upgrades
    std::string userLocalID;
    int isOpeningGameCount = 0;  // launches
    int gamePlayingCount = 0;
    int goldChain = 0;  // gold of the level being played
    int gemCount = 0;
    bool isSound = false;
    bool isMusic = false;
    bool isVibration = false;
    int level = 0;  // current level, from 0
    int bestScore = 0;
    int settingNumber = 0;  // version of the tuning values below
    // "Reklam oyun sonu cikma yuzdesi": chance in percent that an interstitial ad is shown.
    int reklamOyunSonuCikmaYuzdesi = 0;
    // "Reklam kac saniyede bir ciksin": seconds of play between timed interstitial attempts.
    int reklamKacSaniyedeBirCiksin = 0;
    bool isPublishertatics = false;  // publisher-analytics switch

    static constexpr int kFirstSettingNumber = 125;
    static constexpr int kFirstAdIntervalSeconds = 300;

    // First-install values, with version and firstVersion 1 for the caller to replace by the
    // build's. userLocalID is left alone: making one needs the game's random source.
    void firstSettings();

    bool operator==(const GameJson&) const = default;

    static constexpr auto jsonFields() {
        return pel::jsonFields(PEL_FIELD(GameJson, version), PEL_FIELD(GameJson, firstVersion),
                               PEL_FIELD(GameJson, userLocalID), PEL_FIELD(GameJson, isOpeningGameCount),
                               PEL_FIELD(GameJson, gamePlayingCount), PEL_FIELD(GameJson, goldChain),
                               PEL_FIELD(GameJson, gemCount), PEL_FIELD(GameJson, isSound),
                               PEL_FIELD(GameJson, isMusic), PEL_FIELD(GameJson, isVibration),
                               PEL_FIELD(GameJson, level), PEL_FIELD(GameJson, bestScore),
                               PEL_FIELD(GameJson, settingNumber), PEL_FIELD(GameJson, reklamOyunSonuCikmaYuzdesi),
                               PEL_FIELD(GameJson, reklamKacSaniyedeBirCiksin), PEL_FIELD(GameJson, isPublishertatics));
    }
};

}  // namespace pel
