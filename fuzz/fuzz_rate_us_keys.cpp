// The rate-us counters and the two records beside them as a relaunch finds them, then the game
// starts, asks whether to show the rate-us panel and plays a few frames. Input lines: gameStr,
// lastPuzzle, then the four rate-us keys; a key line "-" is left out, one starting with "#" is
// stored as text (a value of the wrong type), anything else as the number it reads as.
#include <cstdlib>
#include <string>

#include "FuzzSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/engine/Engine.h"
#include "ui/ZBRateUs.h"

namespace {

void storeKey(pel::PrefsStore& store, std::string_view key, const std::string& line) {
    if (line == "-") return;
    if (!line.empty() && line[0] == '#') {
        store.setText(key, std::string_view(line).substr(1));
        return;
    }
    store.setInt(key, static_cast<int>(std::strtoll(line.c_str(), nullptr, 10)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = pel::fuzz::splitLines(pel::fuzz::asText(data, size), 6);
    pel::GameSession session(pel::fuzz::quietOptions());
    session.engine().log().setCapacity(0);
    pel::PrefsStore& store = session.engine().prefs();
    if (lines[0] != "-") store.setText(pel::ZbPrefs::kKeyGameStr, lines[0]);
    if (lines[1] != "-") store.setText(pel::JsonLevelPuzzleSave::kKeyLastPuzzle, lines[1]);
    storeKey(store, pel::ZBRateUs::kKeyCreated, lines[2]);
    storeKey(store, pel::ZBRateUs::kKeyShown, lines[3]);
    storeKey(store, pel::ZBRateUs::kKeyDontAsk, lines[4]);
    storeKey(store, pel::ZBRateUs::kKeySince, lines[5]);
    session.start();
    if (session.mainControl().zBRateUs) session.mainControl().zBRateUs->setRateUs();
    for (int i = 0; i < 10; ++i) session.step(1.f / 60.f);
    session.quit();
    return 0;
}
