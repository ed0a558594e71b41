// The driver's view of the reports, and the settings file they depend on.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "app/ServiceSettingsFile.h"
#include "services/ZBInternetSend.h"
#include "TempDir.h"

namespace pel::test {
namespace {

using Json = nlohmann::json;

// Runs a fresh game through start and a tenth of a second of play, then parses the answer into a
// value of its own, so the result outlives the driver, which is destroyed on return.
Json stateAfterStart(const GameOptions& options) {
    HeadlessDriver driver(options);
    driver.handle(R"({"cmd":"start"})");
    driver.handle(R"({"cmd":"step","seconds":0.1})");
    return Json::parse(driver.handle(R"({"cmd":"state"})"));
}

// Both runs ask for internetSend and differ only in developerMode, so the change in isInternetSend
// and in the number of reports comes from that alone.
TEST(ReportsDriver, ListsEveryPostWithTheMarkersMaskedAndNoneWhenSwitchedOff) {
    TempDir dir;
    const auto settings = dir / "settings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // driver reads it.
    std::ofstream(settings)
        << R"({"serverURL":"https://example.invalid/appss/","markerValue1":"24680","markerValue2":"13579"})";
    GameOptions options;
    options.seed = 3;
    options.settingsPath = settings;
    options.internetSend = true;

    struct Case {
        bool dev;
        std::size_t reports;
    };
    // Without developer mode the run's switch is refused and start-up keeps the protocol off.
    for (const Case c : {Case{false, 0}, Case{true, 2}}) {
        SCOPED_TRACE(c.dev ? "developer" : "player");
        options.developerMode = c.dev;
        const Json state = stateAfterStart(options);
        EXPECT_EQ(state["mainControl"]["isInternetSend"], c.dev);
        ASSERT_EQ(state["reports"].size(), c.reports);
        if (c.reports == 0) continue;
        const Json& opening = state["reports"][0];
        EXPECT_EQ(opening["table"], "pelmora_app_opening");
        EXPECT_EQ(opening["address"], "https://example.invalid/appss/add/");
        EXPECT_EQ(opening["outcome"], "connection error");  // recorded, never sent
        // 19 fields: tb, then eight names[] and values[] pairs making 16, then the two zb[]
        // markers, which therefore sit at 17 and 18.
        ASSERT_EQ(opening["form"].size(), 19u);
        EXPECT_EQ(opening["form"][0], Json::array({"tb", "pelmora_app_opening"}));
        EXPECT_EQ(opening["form"][17], Json::array({"zb[]", "*****"}));
        EXPECT_EQ(opening["form"][18], Json::array({"zb[]", "*****"}));
        EXPECT_EQ(state["reports"][1]["table"], "pelmora_game_playing");
        // The whole dump is searched, so a marker that leaks into any part of the state fails
        // here, not only one in the form.
        EXPECT_EQ(state.dump().find("24680"), std::string::npos);
        EXPECT_EQ(state.dump().find("13579"), std::string::npos);
    }
}

TEST(ServiceSettingsFile, TakesWellFormedValuesAndNeverQuotesAMarker) {
    const ServiceSettingsRead ok = parseServiceSettings(
        R"({"serverURL":"https://h.example/appss/index.php/app/zb_data/","markerValue1":"12345","markerValue2":"67890",)"
        R"("androidGameId":"1234567","iOSGameId":"7654321"})");
    EXPECT_TRUE(ok.warnings.empty());
    EXPECT_EQ(ok.settings.sendSiteURL, "https://h.example/appss/index.php/app/zb_data/");
    EXPECT_EQ(ok.settings.markerValue2, "67890");
    // The text names no ad unit, so this is the default that parsing leaves in place.
    EXPECT_EQ(ok.settings.androidAdUnitId, "Interstitial_Android");

    const ServiceSettingsRead bad =
        parseServiceSettings(R"({"serverURL":"file:///etc/passwd/","markerValue1":"98x76","androidGameId":"12"})");
    EXPECT_EQ(bad.settings.sendSiteURL, "");
    EXPECT_EQ(bad.settings.markerValue1, "");
    // One warning for each refused value: the file address, the marker with a letter in it and the
    // two-digit game id.
    EXPECT_EQ(bad.warnings.size(), 3u);
    for (const std::string& w : bad.warnings) EXPECT_EQ(w.find("98x76"), std::string::npos) << w;

    EXPECT_EQ(parseServiceSettings("not json").warnings.size(), 1u);
    for (const char* url : {"http://h/", "https://h.example:8443/a/"}) EXPECT_TRUE(isReportBaseAddress(url)) << url;
    // Refused in turn for another scheme, no host, no closing slash, a space, and no text at all.
    for (const char* url : {"ftp://h/", "http:///", "https://h/no-slash", "http://h /", ""})
        EXPECT_FALSE(isReportBaseAddress(url)) << url;
}

}  // namespace
}  // namespace pel::test
