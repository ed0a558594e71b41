#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Task.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

enum class Enum_TableName {
    blank = 0,
    pelmora_app_opening = 1,
    pelmora_game_playing = 2,
    pelmora_ads_showing = 3,
    pelmora_rate_us = 4
};
enum class Enum_SendType { Blank = 0, add = 1, select = 2, update = 3, delete_ = 4, get_date_and_numbers = 5 };
const char* tableNameText(Enum_TableName table);
const char* sendTypeText(Enum_SendType type);
// An http:// or https:// address with a host, ending in "/", without spaces or control characters:
// the only kind of base address reports are posted under.
bool isReportBaseAddress(const std::string& url);

// Builds one report at a time and posts it as a URL-encoded form. Nothing leaves the device while
// the application controller's isInternetSend is off, which start-up sets. Each post owns its
// form and address, so starting the next report never disturbs one in flight.
class ZBInternetSend : public Component {
public:
    using Delegate_getToServerData = std::function<void(const std::string& body)>;

    // The development server on the developer's own machine; firstSetting replaces it at once
    // with the production address from the settings.
    static constexpr const char* kDevelopmentURL = "http://localhost:8888/nortide/index.php/app/zb_data/";

    MainControl* mc = nullptr;
    std::string sendSiteURL;
    std::vector<std::string> names;
    std::vector<std::string> values;
    Enum_TableName tableName = Enum_TableName::blank;
    Enum_SendType sendType = Enum_SendType::Blank;
    int sendCalls = 0;  // reports asked for, sent or not: nothing leaves while isInternetSend is off

    void firstSetting(MainControl* mc_);
    void newSendSetting(Enum_TableName tableName_);
    void addValue(const std::string& name, int value);
    void addValue(const std::string& name, const std::string& value);
    void addValue(const std::string& name, const char* value) { addValue(name, std::string(value)); }
    void addValue(const std::string& name, bool value);
    void addEvent_delegate_getToServerData(Delegate_getToServerData listener);
    void sendToServer();

    std::size_t listenerCount() const { return delegate_getToServerData.size(); }

private:
    void addStandarValues();
    std::vector<FormField> formAdding() const;
    Task post(std::vector<FormField> form, std::string address, std::size_t journalIndex);

    std::vector<Delegate_getToServerData> delegate_getToServerData;
    bool saidNoAddress_ = false;  // the warning about a missing base address is written once
};

}  // namespace pel
