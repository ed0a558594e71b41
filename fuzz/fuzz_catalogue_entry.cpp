// One level catalogue entry (fields separated by ";"), made into a fresh level record as the
// level start makes it. The first byte picks the entry's index.
#include <cstdlib>

#include "FuzzSession.h"
#include "data/LevelCatalogue.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int index = data[0] % pel::LevelCatalogue::kEntryCount;
    pel::Log log;
    log.setCapacity(0);
    pel::Random rng(3);
    pel::JsonLevelPuzzleSave record;
    record.setFirstSetting(log, rng, pel::fuzz::asText(data + 1, size - 1), index, index);
    record.findFault(pel::LevelCatalogue::kEntryCount);
    return 0;
}
