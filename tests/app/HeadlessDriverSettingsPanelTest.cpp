// The settings panel as a player reaches it: taps at screen points through the driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "platform/engine/Engine.h"
#include "services/ZbVibration.h"

using pel::GameOptions;
using pel::HeadlessDriver;
using Json = nlohmann::json;

namespace {

Json ask(HeadlessDriver& driver, const std::string& line) {
    Json parsed = Json::parse(driver.handle(line), nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << line;
    return parsed;
}

Json uiEntry(const Json& state, const std::string& path) {
    for (const Json& e : state["ui"])
        if (e["path"] == path) return e;
    ADD_FAILURE() << "no element " << path;
    return Json::object();
}

// Taps the middle of the element at `path` as the screen shows it now.
Json tapOn(HeadlessDriver& driver, const std::string& path) {
    const Json e = uiEntry(ask(driver, R"({"cmd":"state"})"), path);
    EXPECT_EQ(e.value("active", false), true) << path << " is not shown";
    const Json& r = e["rect"];
    const double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
    return ask(driver, R"({"cmd":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}");
}

std::size_t clicksHeard(const Json& state) {
    std::size_t n = 0;
    for (const Json& s : state["sounds"]) n += s["clip"] == "sounds/button_click" ? 1 : 0;
    return n;
}

class SettingsPanel : public testing::Test {
protected:
    void SetUp() override {
        GameOptions o;
        o.seed = 3;
        driver_ = std::make_unique<HeadlessDriver>(o);
        ask(*driver_, R"({"cmd":"screen","width":540,"height":1260})");  // a 9:21 phone
        ASSERT_EQ(ask(*driver_, R"({"cmd":"start"})")["ok"], true);
    }
    HeadlessDriver& driver() { return *driver_; }
    pel::MainControl& mc() { return driver_->session().mainControl(); }
    Json state() { return ask(*driver_, R"({"cmd":"state"})"); }
    bool panelShown() { return uiEntry(state(), "Settings")["active"].get<bool>(); }

private:
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(SettingsPanel, TheGearOpensItAndEverySwitchIsStoredAtOnceAndShowsItsState) {
    EXPECT_FALSE(panelShown());
    const Json gear = tapOn(driver(), "GameUI/ButtonSettings");
    EXPECT_EQ(gear["button"], "GameUI/ButtonSettings");
    EXPECT_EQ(gear["fired"], true);
    ASSERT_TRUE(panelShown());

    const Json stored = state()["gameJson"];
    const std::string support = uiEntry(state(), "Settings/Card/Support")["text"];
    EXPECT_NE(support.find("Version " + std::to_string(stored["version"].get<int>())), std::string::npos) << support;
    EXPECT_NE(support.find(stored["userLocalID"].get<std::string>()), std::string::npos) << support;

    struct Row {
        const char* name;
        const char* key;
        bool first;  // what a first install holds
    };
    const Row rows[] = {{"Sound", "isSound", true},         {"Music", "isMusic", true},
                        {"Vibration", "isVibration", true}, {"ReducedMotion", "isReducedMotion", false},
                        {"BigNumbers", "isBigNumbers", false}, {"ColorMarks", "isColorMarks", false},
                        {"AwayPays", "isAwayPays", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string sw = std::string("Settings/Card/") + r.name + "/Switch";
        for (const bool expected : {!r.first, r.first}) {
            const Json tap = tapOn(driver(), sw);
            EXPECT_EQ(tap["button"], sw);
            EXPECT_EQ(tap["fired"], true);
            const Json now = state();
            // Read back from the store: saved, not only changed in memory. Switches at their
            // resting value leave no key.
            const bool storedValue = now["gameJson"].contains(r.key) ? now["gameJson"][r.key].get<bool>()
                                                                       : std::string(r.key) == "isAwayPays";
            EXPECT_EQ(storedValue, expected);
            EXPECT_EQ(uiEntry(now, sw + "/Text")["text"], expected ? "On" : "Off");
        }
    }

    // Around the card the panel takes the tap: nothing fires and the game gets no press.
    const Json outside = ask(driver(), R"({"cmd":"tap","x":10,"y":10})");
    EXPECT_EQ(outside["taken"], true);
    EXPECT_EQ(outside["fired"], false);
    EXPECT_FALSE(driver().session().engine().input().pointerPressed());

    EXPECT_EQ(tapOn(driver(), "Settings/Card/ButtonDone")["fired"], true);
    EXPECT_FALSE(panelShown());
}

TEST_F(SettingsPanel, SoundVibrationAndShortNumbersTakeEffectTheMomentTheyAreTapped) {
    tapOn(driver(), "GameUI/ButtonSettings");
    pel::ZbVibration& vibration = *mc().zbVibration;

    // Sound off: the tap that turns it off is the last click heard, until it is on again.
    tapOn(driver(), "Settings/Card/Sound/Switch");
    const std::size_t muted = clicksHeard(state());
    tapOn(driver(), "Settings/Card/BigNumbers/Switch");
    tapOn(driver(), "Settings/Card/BigNumbers/Switch");
    EXPECT_EQ(clicksHeard(state()), muted);
    tapOn(driver(), "Settings/Card/Sound/Switch");
    EXPECT_EQ(clicksHeard(state()), muted + 1);

    // Vibration off: nothing buzzes; turned on, it buzzes once so the player feels it.
    tapOn(driver(), "Settings/Card/Vibration/Switch");
    const int buzzes = vibration.buzzCount();
    vibration.vibrate(pel::VibrationType::NoMoney);
    EXPECT_EQ(vibration.buzzCount(), buzzes);
    tapOn(driver(), "Settings/Card/Vibration/Switch");
    EXPECT_EQ(vibration.buzzCount(), buzzes + 1);

    // Short numbers rewrite the counter and the prices on screen at once.
    mc().zbPrefs->gameJson.goldChain = 123456;
    tapOn(driver(), "Settings/Card/BigNumbers/Switch");
    EXPECT_EQ(uiEntry(state(), "GoldUI/Gold/Text")["text"], "123.4K");
    tapOn(driver(), "Settings/Card/BigNumbers/Switch");
    EXPECT_EQ(uiEntry(state(), "GoldUI/Gold/Text")["text"], "123456");
}

}  // namespace
