#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// Builds and posts server reports. Nothing leaves the device while the application controller's
// isInternetSend is off, which start-up sets; the network transfer comes with the services.
class ZBInternetSend : public Component {
public:
    using Listener = std::function<void(const std::string& body)>;

    MainControl* mc = nullptr;
    int tableIndex = 0;
    std::string tableName;
    int postsSent = 0;

    void firstSetting(MainControl* mc_) { mc = mc_; }
    void newSendSetting(int tableIndex_, std::string tableName_);
    void addEvent_delegate_getToServerData(Listener listener) { listeners_.push_back(std::move(listener)); }
    void sendToServer();

private:
    std::vector<Listener> listeners_;
};

}  // namespace pel
