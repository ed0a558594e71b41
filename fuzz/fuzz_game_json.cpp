// The settings record ("gameStr") as a stored text: read, bounded, written and read again.
#include <cstdlib>

#include "FuzzSession.h"
#include "core/GameJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pel::GameJson record;
    if (!pel::fromJson(pel::fuzz::asText(data, size), record).ok) return 0;
    record.mendTuning();
    // What the game writes back must read as the same record, or a relaunch would change it.
    pel::GameJson again;
    if (!pel::fromJson(pel::toJson(record), again).ok || !(again == record)) std::abort();
    return 0;
}
