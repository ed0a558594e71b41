// A server's reply to the opening report, handed to the game's tuning handler. One game plays
// throughout; each reply meets the first-install tuning.
#include <cstdlib>
#include <string>

#include "FuzzSession.h"
#include "platform/engine/Engine.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto session = pel::fuzz::startedSession();
    pel::GameJson& local = session->mainControl().zbPrefs->gameJson;
    local.firstSettings();
    session->mainControl().onTuningReply(std::string(pel::fuzz::asText(data, size)));
    if (local.settingNumber < 0 || local.settingNumber > pel::GameJson::kMaxSettingNumber) std::abort();
    if (local.reklamOyunSonuCikmaYuzdesi < 0 || local.reklamOyunSonuCikmaYuzdesi > pel::GameJson::kMaxAdPercent)
        std::abort();
    const int interval = local.reklamKacSaniyedeBirCiksin;
    if (interval != 0 && interval < pel::GameJson::kMinAdIntervalSeconds) std::abort();
    return 0;
}
