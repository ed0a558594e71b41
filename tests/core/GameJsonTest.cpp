/*
 * Checks the player's settings record and the server's tuning record, both as values made in code
 * and as JSON text. Text is compared byte for byte where stored records must stay the same, and
 * records are written and read back to show that nothing is lost. Together the tests fix the
 * difference between a value set at construction, one set by firstSettings and one read from text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameJson.h"
#include "core/JsonGameSetting.h"

using pel::GameJson;
using pel::JsonGameSetting;

TEST(GameJson, FirstSettingsGiveTheFirstInstallValues) {
    GameJson g;
    // These fields start away from their first values, so the zeros below come from firstSettings
    // and not from construction.
    g.goldChain = 500;
    g.gemCount = 7;
    g.level = 12;
    g.bestScore = 3;
    g.gamePlayingCount = 4;
    g.reklamOyunSonuCikmaYuzdesi = 40;
    g.firstSettings();

    EXPECT_EQ(g.version, 1);
    EXPECT_EQ(g.firstVersion, 1);
    EXPECT_EQ(g.isOpeningGameCount, 0);
    EXPECT_EQ(g.gamePlayingCount, 0);
    EXPECT_EQ(g.goldChain, 0);
    EXPECT_EQ(g.gemCount, 0);
    EXPECT_TRUE(g.isSound);
    EXPECT_TRUE(g.isMusic);
    EXPECT_TRUE(g.isVibration);
    EXPECT_EQ(g.level, 0);
    EXPECT_EQ(g.bestScore, 0);
    EXPECT_EQ(g.settingNumber, 125);
    EXPECT_EQ(g.reklamOyunSonuCikmaYuzdesi, 0);
    EXPECT_EQ(g.reklamKacSaniyedeBirCiksin, 300);
    EXPECT_TRUE(g.isPublishertatics);
}

// Relies on GameJson's equality to compare the records. The switches not set here are flipped one
// at a time in the next test.
TEST(GameJson, EveryFieldSurvivesTheJsonText) {
    GameJson g;
    g.version = 9;
    g.firstVersion = 3;
    g.userLocalID = "1700000000123456";
    g.isOpeningGameCount = 41;
    g.gamePlayingCount = 17;
    g.goldChain = 123456;
    g.gemCount = 77;
    g.isSound = true;
    g.isMusic = false;
    g.isVibration = true;
    g.level = 48;
    g.bestScore = 999;
    g.settingNumber = 130;
    g.reklamOyunSonuCikmaYuzdesi = 35;
    g.reklamKacSaniyedeBirCiksin = 120;
    g.isPublishertatics = false;
    g.isColorMarks = true;

    GameJson back;
    ASSERT_TRUE(pel::fromJson(pel::toJson(g), back).ok);
    EXPECT_EQ(back, g);
}

TEST(GameJson, PlayerSettingsAreNewKeysThatAnOlderRecordReadsWithoutAndKeepsItsBytes) {
    // An older build's record: none of the settings panel's keys.
    const std::string older =
        R"({"version":1,"firstVersion":1,"userLocalID":"1","isOpeningGameCount":1,"gamePlayingCount":0,)"
        R"("goldChain":5,"gemCount":0,"isSound":true,"isMusic":true,"isVibration":true,"level":0,"bestScore":0,)"
        R"("settingNumber":125,"reklamOyunSonuCikmaYuzdesi":0,"reklamKacSaniyedeBirCiksin":300,"isPublishertatics":true})";
    GameJson g;
    g.isAwayPays = false;  // the reading must set it, not keep what was there
    ASSERT_TRUE(pel::fromJson(older, g).ok);
    // A key missing from the text gives the switch its resting value: false for these three, true
    // for isAwayPays.
    EXPECT_FALSE(g.isReducedMotion);
    EXPECT_FALSE(g.isBigNumbers);
    EXPECT_FALSE(g.isColorMarks);
    EXPECT_TRUE(g.isAwayPays);  // time away pays unless the player turned it off
    // A switch at rest writes no key, so an older record read and written again gives the same
    // bytes.
    EXPECT_EQ(pel::toJson(g), older);

    // Each switch away from its resting value adds its key, and only that key.
    struct Case {
        // A pointer to member lets one loop flip a different switch in each case.
        bool GameJson::*field;
        const char* key;
    };
    for (const Case& c : {Case{&GameJson::isReducedMotion, R"(,"isReducedMotion":true})"},
                          Case{&GameJson::isBigNumbers, R"(,"isBigNumbers":true})"},
                          Case{&GameJson::isColorMarks, R"(,"isColorMarks":true})"},
                          Case{&GameJson::isAwayPays, R"(,"isAwayPays":false})"}}) {
        SCOPED_TRACE(c.key);
        // Each case starts from a fresh copy, so a switch flipped earlier cannot add its key here.
        GameJson flipped = g;
        flipped.*c.field = !(flipped.*c.field);
        const std::string text = pel::toJson(flipped);
        // The closing brace is cut off the older text and c.key brings its own, so the new key has
        // to come last in the record.
        EXPECT_EQ(text, older.substr(0, older.size() - 1) + c.key);
        GameJson back;
        ASSERT_TRUE(pel::fromJson(text, back).ok);
        EXPECT_EQ(back, flipped);
    }

    GameJson first;
    first.firstSettings();
    EXPECT_TRUE(first.isAwayPays);
    EXPECT_FALSE(first.isReducedMotion || first.isBigNumbers || first.isColorMarks);
}

// With the setting off the duration passes through unchanged; with it on, it is multiplied by
// kReducedMotionShare.
TEST(GameJson, ReducedMotionShortensInterfaceAnimations) {
    GameJson g;
    EXPECT_FLOAT_EQ(g.tweenSeconds(1.2f), 1.2f);
    g.isReducedMotion = true;
    EXPECT_FLOAT_EQ(g.tweenSeconds(1.2f), 1.2f * GameJson::kReducedMotionShare);
}

// isPublishertatics is a number in this record and a bool in GameJson, so it is written as 0 here,
// not as false.
TEST(JsonGameSetting, MadeInCodeOnlyTheAdIntervalIsSet) {
    const JsonGameSetting s;
    EXPECT_EQ(s.settingNumber, 0);
    EXPECT_EQ(s.reklamOyunSonuCikmaYuzdesi, 0);
    EXPECT_EQ(s.reklamKacSaniyedeBirCiksin, 300);
    EXPECT_EQ(s.isPublishertatics, 0);
    EXPECT_EQ(
        pel::toJson(s),
        R"({"settingNumber":0,"reklamOyunSonuCikmaYuzdesi":0,"reklamKacSaniyedeBirCiksin":300,"isPublishertatics":0})");
}

// The unknown key "extra" is skipped without failing the read.
TEST(JsonGameSetting, AServerReplyReadsItsKeysAndZeroesTheMissingOnes) {
    JsonGameSetting s;
    ASSERT_TRUE(pel::fromJson(R"({"settingNumber":131,"isPublishertatics":2,"extra":"x"})", s).ok);
    EXPECT_EQ(s.settingNumber, 131);
    EXPECT_EQ(s.reklamOyunSonuCikmaYuzdesi, 0);
    EXPECT_EQ(s.reklamKacSaniyedeBirCiksin, 0);  // the construction value does not apply to a read
    EXPECT_EQ(s.isPublishertatics, 2);
}
