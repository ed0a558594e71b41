// Text nested far deeper than the game ever writes, wherever the driver or the settings meet it:
// refused at the game's depth bound, never a crash (printing such a tree recursed off the stack).
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "app/ServiceSettingsFile.h"
#include "platform/store/JsonDepth.h"

namespace pel::test {
namespace {

using Json = nlohmann::json;

constexpr int kHostileDepth = 100000;

// The innermost pair stays empty, so a depth of 3 gives [[[]]]. The depth must not be negative: it
// becomes the length of each string.
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Parsing without exceptions turns a malformed answer into a discarded value, which fails the
// check here but doesn't end the test. Only the first 300 characters are printed, as an answer may
// echo a huge text.
Json ask(HeadlessDriver& driver, const std::string& line) {
    const std::string answer = driver.handle(line);
    Json parsed = Json::parse(answer, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << answer.substr(0, 300);
    return parsed;
}

// Dumping escapes the value into one JSON string, so the command itself is a single level deep and
// passes the depth bound however deep the stored text nests.
std::string setText(const std::string& key, const std::string& value) {
    return Json{{"cmd", "prefs"}, {"op", "setText"}, {"key", key}, {"value", value}}.dump();
}

TEST(HeadlessDriverDeepJson, ACommandNestedTooDeepIsMalformedAndOneWithinTheBoundIsAnswered) {
    HeadlessDriver driver(GameOptions{});
    // The answer must lack "ok" altogether, not hold a false one.
    const Json deep = ask(driver, R"({"cmd":"state","extra":)" + nestedArrays(kHostileDepth) + "}");
    EXPECT_FALSE(deep.contains("ok")) << deep.dump().substr(0, 300);
    EXPECT_EQ(deep.value("error", ""), jsonTooDeepError());
    // The enclosing object is one level itself, so these arrays bring the command to exactly
    // kMaxJsonDepth, the deepest that must still be answered.
    const Json shallow = ask(driver, R"({"cmd":"state","extra":)" + nestedArrays(kMaxJsonDepth - 1) + "}");
    EXPECT_EQ(shallow.value("ok", false), true) << shallow.dump().substr(0, 300);
}

TEST(HeadlessDriverDeepJson, StoredRecordsNestedTooDeepReadAsNullBeforeAndAfterStart) {
    GameOptions options;
    options.seed = 3;
    HeadlessDriver driver(options);
    // Apart from its depth this is well-formed JSON, so a null reading can come only from the
    // bound.
    const std::string deepObject = R"({"puzzleName":"cadi","extra":)" + nestedArrays(kHostileDepth) + "}";
    // Both passes share one driver, so the start in the second pass itself meets the deep records
    // stored by the first.
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "after start" : "before start");
        if (started) {
            ASSERT_EQ(ask(driver, R"({"cmd":"start"})").value("ok", false), true);
        }
        for (const char* key : {"lastPuzzle", "gameStr"})
            ASSERT_EQ(ask(driver, setText(key, deepObject)).value("ok", false), true) << key;
        const Json state = ask(driver, R"({"cmd":"state"})");
        ASSERT_EQ(state.value("ok", false), true);
        EXPECT_TRUE(state["lastPuzzle"].is_null());
        EXPECT_TRUE(state["gameJson"].is_null());
        // The raw text is still listed as stored: a string, whatever it holds.
        EXPECT_EQ(state["prefs"]["lastPuzzle"].get<std::string>().size(), deepObject.size());
    }
}

TEST(HeadlessDriverDeepJson, ASettingsFileNestedTooDeepLeavesTheSettingsEmptyWithAWarning) {
    const ServiceSettingsRead read =
        parseServiceSettings(R"({"androidAdUnitId":"Unit_A","extra":)" + nestedArrays(kHostileDepth) + "}");
    // Fatal on a wrong count, because the next line indexes the first warning.
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_NE(read.warnings[0].find(jsonTooDeepError()), std::string::npos) << read.warnings[0];
    // "Unit_A" stands ahead of the deep part and is valid alone, yet must not be kept: the file is
    // refused whole.
    EXPECT_EQ(read.settings.androidAdUnitId, ServiceSettings{}.androidAdUnitId);
}

}  // namespace
}  // namespace pel::test
