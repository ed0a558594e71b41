// The saved level ("lastPuzzle") as a stored text: read through the store, checked as the level
// start checks it, and, when it passes, written and read back unchanged.
#include <cstdlib>

#include "FuzzSession.h"
#include "data/LevelCatalogue.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/base/Log.h"
#include "platform/store/MemoryPrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pel::MemoryPrefsStore store;
    store.setText(pel::JsonLevelPuzzleSave::kKeyLastPuzzle, pel::fuzz::asText(data, size));
    pel::Log log;
    log.setCapacity(0);
    const auto record = pel::JsonLevelPuzzleSave::getJson(store, log);
    if (!record || !record->findFault(pel::LevelCatalogue::kEntryCount).empty()) return 0;
    pel::JsonLevelPuzzleSave::saveJson(store, *record);
    const auto again = pel::JsonLevelPuzzleSave::getJson(store, log);
    if (!again || !(*again == *record)) std::abort();
    return 0;
}
