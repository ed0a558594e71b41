#include <gtest/gtest.h>

#include <string>

#include "core/GameJson.h"
#include "core/JsonGameSetting.h"

using pel::GameJson;
using pel::JsonGameSetting;

TEST(GameJson, FirstSettingsGiveTheFirstInstallValues) {
    GameJson g;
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

// The colour-mark switch came later: off, it is not written, so the record keeps the bytes older
// builds wrote; a record without it reads as off.
TEST(GameJson, TheColourMarkSwitchIsWrittenOnlyWhenOn) {
    GameJson g;
    g.firstSettings();
    EXPECT_FALSE(g.isColorMarks);
    EXPECT_EQ(pel::toJson(g).find("isColorMarks"), std::string::npos);
    g.isColorMarks = true;
    EXPECT_NE(pel::toJson(g).find(",\"isColorMarks\":true}"), std::string::npos);
    GameJson old;
    ASSERT_TRUE(pel::fromJson(R"({"version":1,"isMusic":true,"level":3})", old).ok);
    EXPECT_FALSE(old.isColorMarks);
}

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

TEST(JsonGameSetting, AServerReplyReadsItsKeysAndZeroesTheMissingOnes) {
    JsonGameSetting s;
    ASSERT_TRUE(pel::fromJson(R"({"settingNumber":131,"isPublishertatics":2,"extra":"x"})", s).ok);
    EXPECT_EQ(s.settingNumber, 131);
    EXPECT_EQ(s.reklamOyunSonuCikmaYuzdesi, 0);
    EXPECT_EQ(s.reklamKacSaniyedeBirCiksin, 0);  // the construction value does not apply to a read
    EXPECT_EQ(s.isPublishertatics, 2);
}
