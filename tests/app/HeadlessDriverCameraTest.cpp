/*
 * Checks the camera, queue and piece sections of the headless driver's state answer. Commands move
 * the game through ask(), and the answers are compared with fixed numbers or with the live puzzle
 * behind the same driver. Input commands take effect in the frames of a later step, so each check
 * of their result comes after one.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "core/MainControl.h"
#include "level/LevelControl.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace {

using Json = nlohmann::json;

pel::GameOptions seeded() {
    pel::GameOptions o;
    o.seed = 5;
    o.developerMode = true;
    return o;
}

// Parsing without exceptions turns bad text into a discarded value, which is reported here as not
// being an object.
Json ask(pel::HeadlessDriver& driver, const std::string& line) {
    Json answer = Json::parse(driver.handle(line), nullptr, false);
    EXPECT_TRUE(answer.is_object()) << line;
    return answer;
}

TEST(HeadlessDriverCamera, CameraStateFollowsTheStickAndTheZoomKeys) {
    pel::HeadlessDriver driver(seeded());
    ask(driver, R"({"cmd":"start"})");
    Json camera = ask(driver, R"({"cmd":"state"})")["camera"];
    ASSERT_TRUE(camera.is_object()) << camera.dump();
    EXPECT_EQ(camera["fieldOfView"], 60.0);
    EXPECT_EQ(camera["backgroundColor"].size(), 4u);
    EXPECT_NEAR(camera["pivotRotation"][0].get<double>(), 60.0, 1e-3);
    const Json startPosition = camera["position"];
    ASSERT_EQ(startPosition.size(), 3u);
    EXPECT_EQ(camera["rotation"].size(), 3u);

    // One physics step a frame: one motion step, then three zoom steps.
    ask(driver, R"({"cmd":"touches","points":[[500,900]]})");
    ask(driver, R"({"cmd":"stick","x":0.31,"y":0.31})");
    ask(driver, R"({"cmd":"step","dt":0.02})");
    // Finger and stick are released before the zoom frames, so the pivot keeps the angle of its
    // single motion step.
    ask(driver, R"({"cmd":"touches","points":[]})");
    ask(driver, R"({"cmd":"stick","x":0,"y":0})");
    ask(driver, R"({"cmd":"key","key":"9","mode":"hold"})");
    ask(driver, R"({"cmd":"step","dt":0.02,"seconds":0.06})");
    const Json state = ask(driver, R"({"cmd":"state"})");
    camera = state["camera"];
    // One motion step adds 2.5 to the pivot's 60; three zoom steps then take 1 each off the field
    // of view, 60 to 57.
    EXPECT_NEAR(camera["pivotRotation"][0].get<double>(), 62.5, 1e-3);
    EXPECT_NE(camera["position"], startPosition);  // the camera hangs on the pivot
    EXPECT_EQ(camera["fieldOfView"], 57.0);
    EXPECT_EQ(state["levelControl"]["camereParentRotationX"], 62.5);
}

TEST(HeadlessDriverCamera, FullStateListsTheWholeQueueAndEveryPiece) {
    pel::HeadlessDriver driver(seeded());
    ask(driver, R"({"cmd":"start"})");
    ask(driver, R"({"cmd":"key","key":"8"})");
    ask(driver, R"({"cmd":"step","seconds":2})");
    EXPECT_FALSE(ask(driver, R"({"cmd":"state"})").contains("pieces"));
    EXPECT_FALSE(ask(driver, R"({"cmd":"state","full":false})").contains("pieces"));
    EXPECT_TRUE(ask(driver, R"({"cmd":"state","full":"yes"})").contains("error"));

    const Json state = ask(driver, R"({"cmd":"state","full":true})");
    // No step runs between the state answer and these reads, so the live puzzle still matches the
    // JSON.
    const pel::PuzzlePC& puzzle = *driver.session().mainControl().levelControl->currentPuzzle;
    const Json& queue = state["dispatchQueue"];
    ASSERT_EQ(queue.size(), puzzle.piciesGameRandomList.size());
    EXPECT_EQ(state["puzzle"]["queueLength"], queue.size());
    for (std::size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(queue[i], puzzle.piciesGameRandomList[i]->index);

    const Json& pieces = state["pieces"];
    const int columns = puzzle.total_x, rows = puzzle.total_y;
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(columns * rows));
    int placed = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Json& p = pieces[i];
        SCOPED_TRACE(p.dump());
        EXPECT_EQ(p["index"], i);
        // Pieces are numbered column by column: with 4 rows, x 2 and y 1 give index 2 * 4 + 1 = 9.
        EXPECT_EQ(p["x"].get<int>() * rows + p["y"].get<int>(), static_cast<int>(i));
        ASSERT_EQ(p["edges"].size(), 4u);
        // A border cell has a flat edge on its border side.
        if (p["x"] == 0) {
            EXPECT_EQ(p["edges"][0], 0);
        }
        if (p["x"] == columns - 1) {
            EXPECT_EQ(p["edges"][1], 0);
        }
        EXPECT_TRUE(p["isGem"].is_boolean());
        EXPECT_TRUE(p["flatView"].is_boolean());
        EXPECT_TRUE(p["parent"].is_string());
        EXPECT_EQ(p["localPosition"].size(), 3u);
        // Counting by status gives a figure independent of the puzzle's own counter, compared
        // below.
        if (p["status"] == static_cast<int>(pel::EnumPiciesStatusType::PiciesEnd)) ++placed;
    }
    EXPECT_EQ(placed, 1);  // the one piece key 8 placed
    EXPECT_EQ(state["puzzle"]["completedPiciesCount"], placed);
}

}  // namespace
