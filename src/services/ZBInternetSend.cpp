#include "services/ZBInternetSend.h"

#include "core/MainControl.h"
#include "core/ZbFunc.h"

namespace pel {

void ZBInternetSend::newSendSetting(int tableIndex_, std::string tableName_) {
    tableIndex = tableIndex_;
    tableName = std::move(tableName_);
}

void ZBInternetSend::sendToServer() {
    if (!mc || !mc->isInternetSend || !ZbFunc::isInternet()) return;
    ++postsSent;
}

}  // namespace pel
