// The tuning values as a server reply carries them, read as a record.
#include <cstdlib>

#include "FuzzSession.h"
#include "core/GameJson.h"
#include "core/JsonGameSetting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pel::JsonGameSetting remote;
    // Text that does not parse is an ordinary outcome, not a finding, so the run ends quietly.
    if (!pel::fromJson(pel::fuzz::asText(data, size), remote).ok) return 0;
    const int percent = pel::GameJson::boundedAdPercent(remote.reklamOyunSonuCikmaYuzdesi);
    const int interval = pel::GameJson::boundedAdIntervalSeconds(remote.reklamKacSaniyedeBirCiksin);
    if (percent < 0 || percent > pel::GameJson::kMaxAdPercent) std::abort();
    // Zero is let through as a case of its own; any other interval has to reach the minimum.
    if (interval != 0 && interval < pel::GameJson::kMinAdIntervalSeconds) std::abort();
    return 0;
}
