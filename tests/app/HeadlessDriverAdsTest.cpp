#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"

using Json = nlohmann::json;

namespace pel::test {
namespace {

Json ask(HeadlessDriver& driver, const std::string& line) { return Json::parse(driver.handle(line), nullptr, false); }

// The script set by the driver decides the service's answers, and the state lists them.
TEST(HeadlessDriverAds, ScriptsTheServiceAndReportsItsEvents) {
    GameOptions o;
    o.seed = 5;
    HeadlessDriver driver(o);
    EXPECT_EQ(ask(driver, R"({"cmd":"ads","load":false,"message":"no fill today"})").value("ok", false), true);
    ASSERT_EQ(ask(driver, R"({"cmd":"start"})").value("ok", false), true);
    ask(driver, R"({"cmd":"step","seconds":0.1})");
    const Json state = ask(driver, R"({"cmd":"state"})");
    const Json& ads = state["ads"];
    EXPECT_EQ(ads["initialized"], true);
    EXPECT_EQ(ads["script"]["load"], false);
    bool loadFailed = false;
    // A later loadFailed event overwrites the flag, so the last one decides.
    for (const Json& e : ads["events"])
        if (e["op"] == "loadFailed") loadFailed = e["detail"] == "NoFill - no fill today";
    EXPECT_TRUE(loadFailed) << ads.dump();
    EXPECT_TRUE(state["sounds"].is_array());

    for (const char* bad : {R"({"cmd":"ads","show":1})", R"({"cmd":"ads","message":3})"}) {
        SCOPED_TRACE(bad);
        const Json answer = ask(driver, bad);
        // A field of the wrong type yields an error without ok, unlike a refusal, which says ok
        // false.
        EXPECT_FALSE(answer.contains("ok"));
        EXPECT_TRUE(answer.contains("error"));
    }
}

// A misspelt or unknown field is refused, not skipped, and nothing of the command is applied.
TEST(HeadlessDriverAds, RefusesUnknownFieldsAndSwitchesAdsOff) {
    GameOptions o;
    o.seed = 5;
    HeadlessDriver driver(o);
    for (const char* bad : {R"({"cmd":"ads","load":false,"shw":false})", R"({"cmd":"ads","isAds":0})"}) {
        SCOPED_TRACE(bad);
        const Json answer = ask(driver, bad);
        EXPECT_FALSE(answer.contains("ok"));
        EXPECT_TRUE(answer.contains("error"));
    }
    EXPECT_EQ(ask(driver, R"({"cmd":"ads","load":false,"shw":false})")["error"],
              "unknown field \"shw\" (ads takes \"initialize\", \"load\", \"show\", \"message\" and \"isAds\")");
    EXPECT_EQ(ask(driver, R"({"cmd":"state"})")["ads"]["script"]["load"], true);

    // With the switch off the game asks the service for nothing at all.
    EXPECT_EQ(ask(driver, R"({"cmd":"ads","isAds":false})").value("ok", false), true);
    ASSERT_EQ(ask(driver, R"({"cmd":"start"})").value("ok", false), true);
    ask(driver, R"({"cmd":"step","seconds":1})");
    const Json ads = ask(driver, R"({"cmd":"state"})")["ads"];
    EXPECT_EQ(ads["isAds"], false);
    EXPECT_EQ(ads["initialized"], false);
    EXPECT_TRUE(ads["events"].empty()) << ads.dump();
}

TEST(HeadlessDriverAds, RefusesToScriptTheCard) {
    GameOptions o;
    o.seed = 5;
    o.interstitialCard = true;
    HeadlessDriver driver(o);
    EXPECT_EQ(ask(driver, R"({"cmd":"ads","show":false})").value("ok", true), false);
    // The switch is the game's own: the card obeys it too.
    EXPECT_EQ(ask(driver, R"({"cmd":"ads","isAds":false})").value("ok", false), true);
    EXPECT_EQ(ask(driver, R"({"cmd":"state"})")["ads"]["isAds"], false);
}

}  // namespace
}  // namespace pel::test
