/*
 * Talks to HeadlessDriver the way an outside program would, one JSON command line in and one JSON
 * object back, and checks the interface side of the replies. The tests cover which element takes a
 * tap, what a state reply lists and what quitting answers. Each test builds its own driver from
 * the same seed and moves simulated time with step commands, so nothing waits on a real clock.
 * Where a reply cannot show enough, a test reaches through driver.session() into the live game
 * objects behind it.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "core/MainControl.h"
#include "platform/engine/Engine.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

using pel::GameOptions;
using pel::HeadlessDriver;
using Json = nlohmann::json;

namespace {

GameOptions seeded() {
    GameOptions o;
    o.seed = 3;
    return o;
}

Json ask(HeadlessDriver& driver, const std::string& line) {
    // The false turns parse exceptions off: text that is no JSON becomes a discarded value, which
    // is not an object, so the check below fails and prints the command that caused it.
    Json parsed = Json::parse(driver.handle(line), nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << line;
    return parsed;
}

// The "ui" entry of the element at `path`, or null.
Json uiEntry(const Json& state, const std::string& path) {
    for (const Json& e : state["ui"])
        if (e["path"] == path) return e;
    // ADD_FAILURE records the failure without stopping the test. Callers that index the returned
    // temporary get a null member, so their own comparison fails too.
    ADD_FAILURE() << "no element " << path;
    return nullptr;
}

// std::to_string writes six decimals, so tapAt(540, 960) sends "x":540.000000 and "y":960.000000.
std::string tapAt(double x, double y) {
    return R"({"cmd":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
}

TEST(HeadlessDriverUi, StartWithoutRunningLeavesTheCoverUpAndItTakesTapsUntilStartUpRemovesIt) {
    HeadlessDriver driver(seeded());
    EXPECT_EQ(ask(driver, R"({"cmd":"start","run":false})")["ok"], true);
    EXPECT_EQ(uiEntry(ask(driver, R"({"cmd":"state"})"), "LoadingUI")["active"], true);
    // The point is the middle of the 1080 by 1920 reference screen. The cover is no button, so it
    // takes the tap without firing anything.
    const Json onCover = ask(driver, tapAt(540, 960));
    EXPECT_EQ(onCover["taken"], true);
    EXPECT_EQ(onCover["element"], "LoadingUI");
    EXPECT_EQ(onCover["fired"], false);

    // Start-up runs 0.1 s in and the cover goes 0.1 s after the first level is built.
    ask(driver, R"({"cmd":"step","seconds":0.15})");
    // At 0.15 s start-up has run, but the cover still has time left. The next 0.1 s brings the
    // clock to 0.25 s, past the 0.2 s or so at which it goes.
    EXPECT_TRUE(driver.session().mainControl().isStartedUp());
    EXPECT_EQ(uiEntry(ask(driver, R"({"cmd":"state"})"), "LoadingUI")["active"], true);
    ask(driver, R"({"cmd":"step","seconds":0.1})");
    EXPECT_EQ(uiEntry(ask(driver, R"({"cmd":"state"})"), "LoadingUI")["active"], false);
    EXPECT_EQ(ask(driver, tapAt(540, 960))["taken"], false);
    EXPECT_EQ(ask(driver, R"({"cmd":"start"})")["note"], "already started");
}

TEST(HeadlessDriverUi, TapFiresAShownButtonAndGivesTheGameATapThatNothingTakes) {
    HeadlessDriver driver(seeded());
    ask(driver, R"({"cmd":"start"})");
    pel::PanelGame& panelGame = *driver.session().mainControl().pm->panelGame;
    // Where the next button stands once the level-end panel has slid in.
    panelGame.levelEnd(1);
    panelGame.levelEnd(2);
    ask(driver, R"({"cmd":"step","seconds":3})");
    const Json shownNext = uiEntry(ask(driver, R"({"cmd":"state"})"), "LevelEndUI/NextButton");
    const Json& r = shownNext["rect"];
    // The rectangle is left, top, width, height, so adding half the size gives the middle: [100,
    // 200, 80, 40] would be tapped at 140, 220.
    const double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
    driver.session().mainControl().pm->gameEndUI->setActive(false);

    // Hidden: the point belongs to the game, which sees a press for one frame.
    EXPECT_EQ(ask(driver, tapAt(x, y))["taken"], false);
    pel::Input& input = driver.session().engine().input();
    // The press has to be read before the step below, because that step is what ends it.
    EXPECT_TRUE(input.pointerPressed());
    ask(driver, R"({"cmd":"step"})");
    EXPECT_FALSE(input.pointerHeld());

    // Shown again by the same calls and the same wait, so the button comes to rest at the point
    // measured earlier and x and y still hit it.
    panelGame.levelEnd(1);
    panelGame.levelEnd(2);
    ask(driver, R"({"cmd":"step","seconds":3})");
    const Json next = ask(driver, tapAt(x, y));
    EXPECT_EQ(next["taken"], true);
    EXPECT_EQ(next["button"], "LevelEndUI/NextButton");
    EXPECT_EQ(next["fired"], true);
    EXPECT_FALSE(input.pointerPressed());       // the interface kept it from the game
    EXPECT_FALSE(panelGame.isLevelEndShown());  // the next level started

    for (const char* off : {R"({"cmd":"tap","x":-1,"y":10})", R"({"cmd":"tap","x":10,"y":1920.5})"})
        EXPECT_EQ(ask(driver, off)["ok"], false) << off;
    // A coordinate of the wrong type must still be answered with a JSON object, since ask() checks
    // for one.
    EXPECT_TRUE(ask(driver, R"({"cmd":"tap","x":"a","y":1})").contains("error"));
}

TEST(HeadlessDriverUi, StateListsTheInterfaceAndTheApplicationSwitches) {
    HeadlessDriver driver(seeded());
    // Sent before start, so the interface is already laid out for the smaller screen when the
    // state is read.
    ask(driver, R"({"cmd":"screen","width":540,"height":960})");
    ask(driver, R"({"cmd":"start"})");
    const Json state = ask(driver, R"({"cmd":"state"})");
    EXPECT_EQ(state["mainControl"],
              (Json{{"isInternetSend", false}, {"isPrefs_NotDelete", true}, {"developerMode", false}}));
    const Json gold = uiEntry(state, "GoldUI/Gold/Text");
    EXPECT_EQ(gold["kind"], "text");
    EXPECT_EQ(gold["active"], true);
    EXPECT_EQ(gold["text"], std::to_string(state["gameJson"]["goldChain"].get<int>()));
    // The smaller screen shows up in the rectangles and not in an element's scale, which stays 1.
    EXPECT_EQ(gold["scale"], Json::array({1.0, 1.0, 1.0}));
    // Half-size screen: the rectangle is in pixels, half the reference size.
    EXPECT_EQ(uiEntry(state, "ParentGameGround")["rect"], Json::array({0.0, 0.0, 540.0, 960.0}));
    EXPECT_EQ(ask(driver, R"({"cmd":"screen","width":0,"height":960})")["ok"], false);
}

TEST(HeadlessDriverUi, QuitAnswersWithTheLinesWrittenWhileQuitting) {
    HeadlessDriver driver(seeded());
    ask(driver, R"({"cmd":"start"})");
    // No state was asked for, so start-up's lines are still untaken; only quitting's come back.
    const Json quit = ask(driver, R"({"cmd":"quit"})");
    // The whole reply is compared, so the order of the two lines and the space after "Kaydedildi"
    // count, and one extra line fails the test.
    EXPECT_EQ(quit, (Json{{"ok", true}, {"log", Json::array({"Level Kaydedildi ", "uygulama kapanıyor"})}}));
}

}  // namespace
