// What the state answer says of the scene, read from a level being played: what a tester would
// otherwise have to look at on screen.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"

namespace pel::test {
namespace {

using Json = nlohmann::json;

Json ask(HeadlessDriver& driver, const std::string& line) { return Json::parse(driver.handle(line)); }

// Seed 7 opens level 0 in the room (a Normal level, one machine on mount 0); two minutes of the bot
// put the first pieces on the frame.
TEST(HeadlessDriverSceneState, TellsTheSceneOfAStartedLevel) {
    GameOptions options;
    options.seed = 7;
    HeadlessDriver driver(options);
    ASSERT_EQ(ask(driver, R"({"cmd":"start"})").value("ok", false), true);
    ask(driver, R"({"cmd":"autoplay","on":true})");
    ask(driver, R"({"cmd":"step","seconds":120})");
    const Json state = ask(driver, R"({"cmd":"state","full":true})");
    ASSERT_EQ(state.value("ok", false), true);

    struct Case {
        const char* pointer;
        Json expected;
    };
    const Case cases[] = {
        // The table takes the level's background texture; a room level shows the room, not the floor.
        {"/scenery/tableTexture", "table/table_" + std::to_string(state["lastPuzzle"]["backgroundTexture"].get<int>())},
        {"/scenery/roomShown", true},
        {"/scenery/floorShown", false},
        {"/wallPanels/0/color", "#FFFFFFFF"},
        {"/wallPanels/2/localRotation", Json::array({-0.0, 90.0, 90.0})},
        {"/machineMounts/0/mount", 0},
        {"/machineMounts/0/localRotation", Json::array({-0.0, 0.0, 0.0})},
        {"/machineMounts/0/output/shown", true},
        {"/machineMounts/0/output/enabled", true},
        {"/machineMounts/0/output/catchType", 11},  // Machine
        {"/machineMounts/0/input", nullptr},        // only Double machines have an input
        // The exits' volumes open only when the puzzle is finished.
        {"/exits/1/name", "StartWorkerPoint1"},
        {"/exits/1/volume/shown", false},
        {"/exits/1/volume/catchType", 41},  // WorkerStartEndPoint
        {"/ads/isAds", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        const Json::json_pointer at(c.pointer);
        ASSERT_TRUE(state.contains(at));
        EXPECT_EQ(state[at], c.expected);
    }
    EXPECT_EQ(state["machineMounts"].size(), state["machines"].size());

    // An element inside a hidden group is shown by its own flag only.
    bool hiddenByParent = false;
    for (const Json& e : state["ui"]) hiddenByParent |= e["activeSelf"] == true && e["active"] == false;
    EXPECT_TRUE(hiddenByParent);

    // A piece on the frame is stored as done but looks as arrived, lying flat where the frame is.
    int onFrame = 0;
    for (const Json& p : state["pieces"]) {
        const std::string path = p["parentPath"], parent = p["parent"];
        ASSERT_GE(path.size(), parent.size());
        EXPECT_EQ(path.substr(path.size() - parent.size()), parent);
        if (p["status"] != 6) continue;  // PiciesEnd
        ++onFrame;
        EXPECT_EQ(p["view"], 10);  // PiciesSonNoktada
        EXPECT_EQ(p["lyingFlat"], true);
        EXPECT_EQ(path, "GameGround/SampleLevel/PuzzleGroundParent");
        EXPECT_EQ(p["localScale"][1], 1.0);
    }
    EXPECT_EQ(onFrame, state["puzzle"]["completedPiciesCount"]);
    EXPECT_GT(onFrame, 0);

    // Every cell has its slot, and a slot's edges are those of the piece made for it.
    const Json& slots = state["frameSlots"];
    ASSERT_EQ(slots.size(), state["pieces"].size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]["index"], i);
        EXPECT_EQ(slots[i]["edges"], state["pieces"][i]["edges"]) << "slot " << i;
    }
}

}  // namespace
}  // namespace pel::test
