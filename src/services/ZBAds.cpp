#include "services/ZBAds.h"

#include "core/MainControl.h"
#include "platform/engine/Engine.h"
#include "services/ZBInternetSend.h"

namespace pel {

void ZBAds::showInterstitial(int percent, int levelNumber, const std::string& infoStr) {
    ++showAttempts;
    if (percent <= 0) return;
    if (engineOf(*this).random().range(0, 100) >= percent) return;
    servereGonder(levelNumber, infoStr);
}

void ZBAds::servereGonder(int levelNumber, const std::string& infoStr) {
    if (!mc || !mc->zBInternetSend) return;
    ++reportsSent;
    ZBInternetSend& send = *mc->zBInternetSend;
    send.newSendSetting(Enum_TableName::pelmora_ads_showing);
    send.addValue("level_no", levelNumber);
    send.addValue("ads_info", infoStr);
    send.sendToServer();
}

}  // namespace pel
