#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <iterator>
#include <string>

#include "core/GameJson.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/store/RecordJson.h"

// The records as players' devices hold them: the committed files are the exact bytes an earlier
// build stored, so any change to how records are written shows up here before it reaches a device.

using namespace pel;

namespace {

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(PELMORA_STORE_FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `written`, compares with the stored bytes, and reads the stored bytes back into `readBack`.
template <class Record>
void expectStoredAs(const std::string& file, const Record& written, const Record& readBack) {
    SCOPED_TRACE(file);
    const std::string stored = readFixture(file);
    EXPECT_EQ(toJson(written), stored);
    Record back;
    const JsonReadResult read = fromJson(stored, back);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(back == readBack);
}

template <class Record>
void expectStoredAs(const std::string& file, const Record& record) {
    expectStoredAs(file, record, record);
}

GameJson firstInstall() {
    GameJson g;
    g.version = 1;
    g.firstVersion = 1;
    g.userLocalID = "1718035200483921";
    g.isOpeningGameCount = 1;
    g.isSound = true;
    g.isMusic = true;
    g.isVibration = true;
    g.settingNumber = GameJson::kFirstSettingNumber;
    g.reklamKacSaniyedeBirCiksin = GameJson::kFirstAdIntervalSeconds;
    g.isPublishertatics = true;
    return g;
}

JsonLevelPuzzleSave freshLevel() {
    JsonLevelPuzzleSave s;
    s.puzzleStrJsonComplete = "cadi;25;25;625;1_9;1_9;Room;0;1;1;cadi,kirmizi_cicek,wed3;0;*";
    s.puzzleName = "cadi";
    s.puzzleX = 25;
    s.puzzleY = 25;
    s.puzzleTotal = 625;
    s.piciesShortType = 4;
    s.backgroundTexture = 7;
    s.roomOrBackground = "Room";
    s.gameplayingFormat = EnumGameplayingFormat::Normal;
    s.piciesShapeType = EnumPiciesShapeType::Jigsaw;
    s.otherImages = {"cadi", "kirmizi_cicek", "wed3"};
    return s;
}

}  // namespace

TEST(StoredRecords, SettingsRecordsKeepTheirBytes) {
    expectStoredAs("settings_first_install.json", firstInstall());

    GameJson played = firstInstall();
    played.version = 7;
    played.isOpeningGameCount = 412;
    played.gamePlayingCount = 96;
    played.goldChain = 2147483647;
    played.gemCount = -3;
    played.isMusic = false;
    played.level = 48;
    played.bestScore = -2147483647 - 1;
    played.settingNumber = 131;
    played.reklamOyunSonuCikmaYuzdesi = 35;
    played.reklamKacSaniyedeBirCiksin = 0;
    played.isPublishertatics = false;
    played.userLocalID =
        "\xC3\x87"
        "a\xC4\x9Fr\xC4\xB1 \xC3\x96z\xC5\x9F\xC4\xB0 \"q\"\\\t\x01";
    expectStoredAs("settings_played_turkish.json", played);

    // Bytes that are not UTF-8: a stray byte, a cut-short sequence at the end and in the middle,
    // an overlong form and a surrogate. Each bad byte is stored as one U+FFFD.
    GameJson damaged = firstInstall();
    damaged.userLocalID = "id\xFF-\xE4\xB8x-\xC0\xAF-\xED\xA0\x80-\xF0\x9F\x98";
    GameJson damagedBack = damaged;
    const std::string r = "\xEF\xBF\xBD";
    damagedBack.userLocalID = "id" + r + "-" + r + r + "x-" + r + r + "-" + r + r + r + "-" + r + r + r;
    expectStoredAs("settings_invalid_utf8.json", damaged, damagedBack);
}

TEST(StoredRecords, SavedLevelRecordsKeepTheirBytes) {
    expectStoredAs("level_fresh.json", freshLevel());

    JsonLevelPuzzleSave resumed = freshLevel();
    resumed.level = 3;
    resumed.puzzleIndex = 1;
    resumed.isLevelKayittanmiAcildi = true;
    resumed.sv_workerCount = 5;
    resumed.sv_workerCapasity = 2;
    resumed.sv_income = 9;
    resumed.sv_speed = 9;
    resumed.sv_machineCount = 1;
    resumed.sv_machineCapasity = 3;
    resumed.sv_gold = 18734;
    resumed.sv_completed_picies = {0, 1, 2, 26, 27, 300, 624};
    resumed.imagesIndex = 2;
    resumed.room_index = 1;
    expectStoredAs("level_resumed.json", resumed);

    // Double format, gem pieces, a background level, and floats of every kind the record can hold.
    JsonLevelPuzzleSave doubled;
    doubled.puzzleStrJsonComplete = "pa_space;23;23;529;1_9;1_9;Background;;2;1;;;*";
    doubled.puzzleName = "pa_space\xC3\xA7\xFE";
    doubled.level = 2147483647;
    doubled.puzzleIndex = 3;
    doubled.puzzleX = 23;
    doubled.puzzleY = 23;
    doubled.puzzleTotal = 529;
    doubled.piciesShortType = 9;
    doubled.backgroundTexture = 1;
    doubled.roomOrBackground = "Background";
    doubled.gameplayingFormat = EnumGameplayingFormat::Double;
    doubled.piciesShapeType = EnumPiciesShapeType::Diamond;
    doubled.levelListPercent = {1.8f,       0.1f,    1e-7f,        100.f, 1e20f, 16777216.f,
                                123456.79f, FLT_MAX, FLT_TRUE_MIN, -0.f,  -2.5f, 0.f};
    doubled.puzzleCompletionPiciesIndexList = {-1, 0, 2147483647};
    doubled.timeLevel = 1.8f;
    doubled.timePuzzleTotal = 7.038531e-26f;
    doubled.sv_gold = -5;
    doubled.sv_completed_picies = {528};
    JsonLevelPuzzleSave doubledBack = doubled;
    doubledBack.puzzleName = "pa_space\xC3\xA7\xEF\xBF\xBD";
    expectStoredAs("level_double_floats.json", doubled, doubledBack);
}

// A record of an older build lacks the keys added since and may carry one that was dropped.
TEST(StoredRecords, OlderSettingsRecordLoads) {
    GameJson g;
    g.goldChain = 99;
    const JsonReadResult read = fromJson(readFixture("settings_older_build.json"), g);
    ASSERT_TRUE(read.ok) << read.error;
    GameJson expected;
    expected.version = 1;
    expected.firstVersion = 1;
    expected.userLocalID = "1600000000123456";
    expected.isOpeningGameCount = 12;
    expected.goldChain = 40;
    expected.gemCount = 2;
    expected.isSound = true;
    expected.level = 5;
    EXPECT_TRUE(g == expected);
}
