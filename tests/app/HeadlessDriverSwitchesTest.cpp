// The player's music and colour-mark switches through the driver: what the state shows before and
// after each, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "core/GameJson.h"
#include "platform/store/RecordJson.h"

namespace pel::test {
namespace {

using Json = nlohmann::json;

TEST(HeadlessDriverSwitches, MusicAndColourMarksSwitchAtOnceAndShowInTheState) {
    GameOptions options;
    options.seed = 3;
    options.developerMode = true;
    HeadlessDriver driver(options);
    const auto state = [&] { return Json::parse(driver.handle(R"({"cmd":"state","full":true})")); };
    // A player at the catalogue's first gem level.
    GameJson record;
    // The version and level are set after this call, so nothing it fills in can overwrite them.
    record.firstSettings();
    record.version = record.firstVersion = PELMORA_BUILD_VERSION;
    record.level = 1;
    // The record travels as text inside a JSON command, so its own quotes must be escaped; dump
    // does that. It has to be in the store before start, because start-up reads the level from
    // there.
    driver.handle(Json{{"cmd", "prefs"}, {"op", "setText"}, {"key", "gameStr"}, {"value", toJson(record)}}.dump());
    driver.handle(R"({"cmd":"prefs","op":"setInt","key":"isMyPrefs","value":1})");
    driver.handle(R"({"cmd":"start"})");
    driver.handle(R"({"cmd":"step","seconds":0.5})");
    Json s = state();
    ASSERT_EQ(s["level"]["piciesShapeType"], 2);
    // Comparing the whole object also fails on an extra or a missing field.
    EXPECT_EQ(s["music"], (Json{{"clip", "sounds/background2"}, {"source", "BackgroundSound2"}, {"paused", false}}));
    EXPECT_EQ(s["colorMarks"], (Json{{"on", false}, {"shown", Json::object()}}));

    EXPECT_EQ(Json::parse(driver.handle(R"({"cmd":"setting","name":"isColorMarks","value":true})"))["ok"], true);
    EXPECT_EQ(Json::parse(driver.handle(R"({"cmd":"setting","name":"isMusic","value":false})"))["ok"], true);
    s = state();
    EXPECT_EQ(s["gameJson"]["isColorMarks"], true);
    EXPECT_EQ(s["gameJson"]["isMusic"], false);
    // With music off the clip is JSON null, not an empty string.
    EXPECT_EQ(s["music"]["clip"], nullptr);
    int shown = 0;
    // The shown object maps a name to a count. The sum must equal the number of pieces, so no
    // piece may lack a mark or be counted twice.
    for (const auto& [name, count] : s["colorMarks"]["shown"].items()) shown += count.get<int>();
    EXPECT_EQ(shown, static_cast<int>(s["pieces"].size()));
    EXPECT_TRUE(s["pieces"][0]["mark"].is_string());

    driver.handle(R"({"cmd":"pause"})");
    EXPECT_EQ(state()["music"]["paused"], true);
    // In turn: a name that is refused, a number where a bool belongs, a missing value, and a valid
    // command spoiled by one misspelt extra key.
    for (const char* bad : {R"({"cmd":"setting","name":"isSound","value":true})",
                            R"({"cmd":"setting","name":"isMusic","value":1})",
                            R"({"cmd":"setting","name":"isMusic"})",
                            R"({"cmd":"setting","name":"isMusic","value":true,"valeu":false})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(Json::parse(driver.handle(bad)).contains("error"));
    }
}

}  // namespace
}  // namespace pel::test
