#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/GameJson.h"
#include "platform/scene/Component.h"

namespace pel {

class Log;
class MainControl;
class PrefsStore;
class Random;

// Keeper of the settings record. Sits on the application controller's node: at start-up it loads
// or creates the record, replaces it when a newer build runs for the first time and counts the
// launch; afterwards everyone changes the live copy `gameJson` and calls setGameJson() to keep it.
class ZbPrefs : public Component {
public:
    static constexpr std::string_view kKeyIsMyPrefs = "isMyPrefs";  // 1 once a record was written
    static constexpr std::string_view kKeyGameStr = "gameStr";      // the record's JSON text

    // Wall-clock seconds since 1970 for the time part of a new user id; the engine hands in its
    // clock so that this class never reads one itself.
    using EpochSecondsFn = std::function<std::int64_t()>;

    ZbPrefs(PrefsStore& store, Log& log, Random& random);

    MainControl* mainControl = nullptr;  // found on this node by firstSetting()
    GameJson gameJson;                   // the live record

    // Without a clock, new ids take their time part from ZbFunc's own clock read.
    void setEpochSeconds(EpochSecondsFn epochSeconds) { epochSeconds_ = std::move(epochSeconds); }

    // Loads, creates or upgrades the record, counts the launch and saves. Also run by the full
    // reset after the store was erased.
    void firstSetting();
    // A first-install record carrying the build's version and a new user id.
    GameJson allGameJsonFirst();
    // A first-install record that keeps the stored record's first version, user id and launch
    // count; everything else (progress, switches, tuning) starts again.
    GameJson newVersionSetting();
    // Writes `gameJson` under "gameStr".
    void setGameJson();
    // The level counter chooses a catalogue entry, so it is never negative: a level below 0 (no
    // build writes one) reads as 0, with a log line, and the record is saved at once so that the
    // next launch finds it clean. True when it mended something.
    bool mendLevel();

private:
    // False, with the reason, when "gameStr" is missing, is not a JSON object or has no build
    // version (an integer of 1 or more).
    bool readStored(GameJson& out, std::string& error) const;
    void writeRecord(const GameJson& record);
    // Keeps `key` aside (see keepAside) before it is replaced; the note for the warning that says
    // where, or empty when there was nothing to keep.
    std::string keptAsideNote(std::string_view key, std::string_view kind);
    int buildVersion() const;

    PrefsStore& store_;
    Log& log_;
    Random& random_;
    EpochSecondsFn epochSeconds_;
};

}  // namespace pel
