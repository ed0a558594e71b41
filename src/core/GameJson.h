#pragma once
#include <string>

#include "platform/store/RecordJson.h"

namespace pel {

// The settings record: progress that outlives a level and the tuning values the server may change.
// Stored as one JSON line under "gameStr"; the key order is the declaration order below, so new
// fields go at the end. A record made in code starts all zero but for the switches that rest on
// (isAwayPays), as a record without their keys reads; firstSettings() gives the values of a first
// install.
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
    // The player's settings panel. Added after the fields above: an older record has none of these
    // keys and reads with them off, but for time away, which pays unless turned off.
    bool isReducedMotion = false;  // no camera swings or shakes, shorter interface animations
    bool isBigNumbers = false;     // gold and prices from 10 000 up as 12.3K, 4.5M
    bool isColorMarks = false;     // a symbol on each gem colour, for colour-blind players
    bool isAwayPays = true;        // the crew's work while the game was away is credited

    // How long an interface animation of `seconds` runs for this player.
    float tweenSeconds(float seconds) const { return isReducedMotion ? seconds * kReducedMotionShare : seconds; }
    static constexpr float kReducedMotionShare = 0.3f;

    static constexpr int kFirstSettingNumber = 125;
    static constexpr int kFirstAdIntervalSeconds = 300;
    // Tuning values are bounded before they are kept, so that a bad reply can neither show an ad
    // every second nor hold a setting number that no later reply could beat.
    static constexpr int kMaxSettingNumber = 1000000;
    static constexpr int kMaxAdPercent = 100;
    static constexpr int kMinAdIntervalSeconds = 30;  // a shorter interval, other than 0 (off), reads as this

    static int boundedAdPercent(int percent);          // 0..100
    static int boundedAdIntervalSeconds(int seconds);  // 0 (off, also for anything below) or 30 and up

    // First-install values, with version and firstVersion 1 for the caller to replace by the
    // build's. userLocalID is left alone: making one needs the game's random source.
    void firstSettings();
    // Brings stored tuning values this game would not have kept back into bounds: a setting number
    // above the largest takes the first-install tuning again. Returns what was mended, for the log.
    std::string mendTuning();

    bool operator==(const GameJson&) const = default;

    static constexpr auto jsonFields() {
        return pel::jsonFields(PEL_FIELD(GameJson, version), PEL_FIELD(GameJson, firstVersion),
                               PEL_FIELD(GameJson, userLocalID), PEL_FIELD(GameJson, isOpeningGameCount),
                               PEL_FIELD(GameJson, gamePlayingCount), PEL_FIELD(GameJson, goldChain),
                               PEL_FIELD(GameJson, gemCount), PEL_FIELD(GameJson, isSound),
                               PEL_FIELD(GameJson, isMusic), PEL_FIELD(GameJson, isVibration),
                               PEL_FIELD(GameJson, level), PEL_FIELD(GameJson, bestScore),
                               PEL_FIELD(GameJson, settingNumber), PEL_FIELD(GameJson, reklamOyunSonuCikmaYuzdesi),
                               PEL_FIELD(GameJson, reklamKacSaniyedeBirCiksin), PEL_FIELD(GameJson, isPublishertatics),
                               PEL_FIELD_ADDED(GameJson, isReducedMotion), PEL_FIELD_ADDED(GameJson, isBigNumbers),
                               PEL_FIELD_ADDED(GameJson, isColorMarks), PEL_SWITCH_ADDED_ON(GameJson, isAwayPays));
    }
};

}  // namespace pel
