#pragma once
// A settings record as a relaunch finds it, for the tests and the benchmarks alike (no test
// framework here, so the benchmarks can include it).
#include "core/GameJson.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/RecordJson.h"

namespace pel::test {

// A settings record of this build at `level` under "gameStr", with "isMyPrefs" set.
inline void storeSettingsRecord(PrefsStore& prefs, int level) {
    GameJson g;
    g.firstSettings();
    g.version = g.firstVersion = PELMORA_BUILD_VERSION;
    g.userLocalID = "1700000000123456";
    g.level = level;
    prefs.setInt("isMyPrefs", 1);
    prefs.setText("gameStr", toJson(g));
}

}  // namespace pel::test
