#include "services/ZBInternetSend.h"

#include <utility>

#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/loop/Completion.h"
#include "services/ServiceSettings.h"

namespace pel {

const char* tableNameText(Enum_TableName table) {
    switch (table) {
    case Enum_TableName::blank: return "blank";
    case Enum_TableName::pelmora_app_opening: return "pelmora_app_opening";
    case Enum_TableName::pelmora_game_playing: return "pelmora_game_playing";
    case Enum_TableName::pelmora_ads_showing: return "pelmora_ads_showing";
    case Enum_TableName::pelmora_rate_us: return "pelmora_rate_us";
    }
    // Reached only by a number outside the enum; the switch has no default, so compilers can warn
    // when a new table lacks its text.
    return "blank";
}

// The text becomes the last path segment of the address. The enumerator delete_ carries an
// underscore because delete is a C++ keyword; its text does not.
const char* sendTypeText(Enum_SendType type) {
    switch (type) {
    case Enum_SendType::Blank: return "Blank";
    case Enum_SendType::add: return "add";
    case Enum_SendType::select: return "select";
    case Enum_SendType::update: return "update";
    case Enum_SendType::delete_: return "delete";
    case Enum_SendType::get_date_and_numbers: return "get_date_and_numbers";
    }
    return "Blank";
}

bool isReportBaseAddress(const std::string& url) {
    std::size_t hostStart = 0;
    if (url.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (url.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/' || url.back() != '/') return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

// Without a controller the address is left empty.
void ZBInternetSend::firstSetting(MainControl* mc_) {
    mc = mc_;
    sendSiteURL = kDevelopmentURL;
    sendSiteURL = mc ? mc->serviceSettings.sendSiteURL : std::string();
}

void ZBInternetSend::newSendSetting(Enum_TableName tableName_) {
    tableName = tableName_;
    // Fresh lists: a form already handed to a running post is a copy and stays as it was.
    names = {};
    values = {};
}

void ZBInternetSend::addValue(const std::string& name, int value) { addValue(name, std::to_string(value)); }

// Both lists grow together, so equal positions belong together; formAdding relies on this.
void ZBInternetSend::addValue(const std::string& name, const std::string& value) {
    names.push_back(name);
    values.push_back(value);
}

// Flags travel as text like all other values: true is "1", false is "0".
void ZBInternetSend::addValue(const std::string& name, bool value) { addValue(name, std::string(value ? "1" : "0")); }

// Listeners stay registered for the life of the component and hear the reply to every post, not
// just the next one.
void ZBInternetSend::addEvent_delegate_getToServerData(Delegate_getToServerData listener) {
    delegate_getToServerData.push_back(std::move(listener));
}

void ZBInternetSend::sendToServer() {
    ++sendCalls;
    if (!mc || !mc->isInternetSend) return;
    // Without a base address the post would go to the bare path "add/", which curl reads as a
    // host named "add": the player's id and the markers would leave for wherever that resolves.
    if (!isReportBaseAddress(sendSiteURL)) {
        if (!saidNoAddress_) engineOf(*this).log().warn("no valid server address: reports are not sent");
        saidNoAddress_ = true;
        return;
    }
    sendType = Enum_SendType::add;
    if (!ZbFunc::isInternet()) return;
    addStandarValues();
    std::vector<FormField> form = formAdding();
    const std::string address = sendSiteURL + sendTypeText(sendType) + "/";
    const std::size_t journalIndex = mc->journalReport(tableNameText(tableName), address, form);
    engineOf(*this).loop().start(this, post(std::move(form), address, journalIndex));
}

// Needs mc and its zbPrefs set. The fields go after the caller's own.
void ZBInternetSend::addStandarValues() {
    const Engine& engine = engineOf(*this);
    const DeviceInfo& device = engine.device();
    const GameJson& g = mc->zbPrefs->gameJson;
    addValue("vl_platform", ZbFunc::platform_String());
    addValue("vl_user_local_id", g.userLocalID);
    addValue("vl_versiyon", mc->version);
    addValue("vl_user_device_date", device.localDateTime());
    addValue("vl_versiyon_ilk", g.firstVersion);
    // Three device facts packed into one field, each closed by a semicolon, as in "Device
    // Name:A;Device Type:B;Device Model:C;".
    addValue("vl_user_other", "Device Name:" + device.deviceName() + ";" + "Device Type:" + device.deviceType() + ";" +
                                  "Device Model:" + device.deviceModel() + ";");
    addValue("vl_acilis_sayisi", g.isOpeningGameCount);
    addValue("vl_language", device.systemLanguage());
}

std::vector<FormField> ZBInternetSend::formAdding() const {
    std::vector<FormField> form;
    // One table field, two marker fields and two per pair: an ads report with 2 own and 8 standard
    // pairs makes 3 + 20 = 23 fields.
    form.reserve(3 + names.size() * 2);
    form.push_back({"tb", tableNameText(tableName)});
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        // The keys repeat for every pair, so only the order ties a name to its value.
        form.push_back({"names[]", names[i]});
        form.push_back({"values[]", values[i]});
    }
    form.push_back({"zb[]", mc->serviceSettings.markerValue1});
    form.push_back({"zb[]", mc->serviceSettings.markerValue2});
    return form;
}

Task ZBInternetSend::post(std::vector<FormField> form, std::string address, std::size_t journalIndex) {
    Engine& engine = engineOf(*this);
    Completion<HttpResult> reply;
    engine.http().post(address, form, [reply](const HttpResult& r) mutable { reply.complete(r); });
    engine.log().info("url : " + address + " - " + tableNameText(tableName));
    engine.log().info(address);
    const HttpResult result = co_await reply;
    mc->journalOutcome(journalIndex, result.outcome, result.status);
    // The table in these lines is the one the sender holds now, which a later report may have
    // replaced; the server sees the right one in the form.
    // The server's words are cut: a megabyte of reply would otherwise make a megabyte of log line.
    const std::string body = cutText(result.body, kMaxQuotedBodyBytes);
    if (result.outcome != HttpOutcome::Success) {
        engine.log().warn(cutText(result.error, kMaxQuotedBodyBytes));
        engine.log().warn("Form upload errror!" + std::string(tableNameText(tableName)) + " , " + body);
    } else {
        engine.log().info("Form upload complete! : " + std::string(tableNameText(tableName)) + " , " + body);
    }
    // A listener may register another or start a report; walk a copy.
    const std::vector<Delegate_getToServerData> listeners = delegate_getToServerData;
    for (const auto& listener : listeners)
        if (listener) listener(result.body);
}

}  // namespace pel
