// Records exactly as this game wrote them to a player's store, committed as files. Each must read
// back to the same bytes and resume as it was saved, so no later change can silently break a save.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/engine/Engine.h"
#include "puzzle/PuzzlePC.h"

using namespace pel;

namespace {

// Returns the file's bytes unchanged. Binary mode keeps line endings from being translated, which
// the byte comparison depends on. A missing file is reported as a failure and comes back as an
// empty text.
std::string fixture(const std::string& name) {
    const std::string path = std::string(PELMORA_TEST_SOURCE_DIR) + "/fixtures/records/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class Record>
Record readBack(const std::string& text) {
    Record r;
    // A failed read is recorded with its message and the record is returned all the same, because
    // a function that returns a value cannot use the ASSERT macros.
    const JsonReadResult read = fromJson(text, r);
    EXPECT_TRUE(read.ok) << read.error;
    return r;
}

}  // namespace

TEST(StoredRecordFixture, EveryStoredRecordReadsBackToTheSameBytes) {
    for (const char* name : {"settings_first_install.json", "settings_level0_playing.json",
                             "settings_level1_diamond.json", "settings_level3_double.json"}) {
        SCOPED_TRACE(name);
        const std::string text = fixture(name);
        // The texts are compared, not the values, so key order, spacing and the way numbers are
        // written all count. A fixture must therefore stay exactly as toJson writes it, and
        // reformatting one in an editor breaks this test.
        EXPECT_EQ(toJson(readBack<GameJson>(text)), text);
    }
    for (const char* name : {"lastPuzzle_room_fresh.json", "lastPuzzle_room_resumable.json",
                             "lastPuzzle_diamond_resumable.json", "lastPuzzle_double_resumable.json"}) {
        SCOPED_TRACE(name);
        const std::string text = fixture(name);
        EXPECT_EQ(toJson(readBack<JsonLevelPuzzleSave>(text)), text);
    }
}

TEST(StoredRecordFixture, SavedLevelsResumeAsTheyWereSaved) {
    // `settings` and `level` name two records that belong together, and the other fields are what
    // the session must show once it has started from that pair.
    struct Case {
        const char* settings;
        const char* level;
        int levelNumber;
        const char* picture;
        EnumGameplayingFormat format;
        EnumPiciesShapeType shape;
    };
    const Case cases[] = {
        {"settings_level0_playing.json", "lastPuzzle_room_resumable.json", 0, "cadi", EnumGameplayingFormat::Normal,
         EnumPiciesShapeType::Jigsaw},
        {"settings_level1_diamond.json", "lastPuzzle_diamond_resumable.json", 1, "kirmizi_cicek",
         EnumGameplayingFormat::Normal, EnumPiciesShapeType::Diamond},
        {"settings_level3_double.json", "lastPuzzle_double_resumable.json", 3, "pa_space",
         EnumGameplayingFormat::Double, EnumPiciesShapeType::Jigsaw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string settingsText = fixture(c.settings);
        const std::string levelText = fixture(c.level);
        // Both records are also decoded here, apart from the session, so the checks below take
        // their expected values from the files and not from the game being tested.
        const auto saved = readBack<JsonLevelPuzzleSave>(levelText);
        const auto settings = readBack<GameJson>(settingsText);

        GameOptions options;
        options.seed = 9;
        GameSession session(options);
        PrefsStore& store = session.engine().prefs();
        // The store has to be filled before start(), because the saved game is expected to be in
        // place as soon as that call returns.
        store.setInt("isMyPrefs", 1);
        store.setText("gameStr", settingsText);
        store.setText("lastPuzzle", levelText);
        session.start();

        MainControl& mc = session.mainControl();
        // start() has to finish start-up by itself, with no step in between. The test stops here
        // if it did not, since the lines below follow pointers into the started game.
        ASSERT_TRUE(mc.isStartedUp());
        const LevelControl& lc = *mc.levelControl;
        EXPECT_EQ(mc.zbPrefs->gameJson.level, c.levelNumber);
        EXPECT_EQ(mc.zbPrefs->gameJson.userLocalID, settings.userLocalID);
        // The settings record does not come back entirely unchanged: this start adds one to the
        // count, so a stored 4 would be 5 here.
        EXPECT_EQ(mc.zbPrefs->gameJson.isOpeningGameCount, settings.isOpeningGameCount + 1);
        EXPECT_TRUE(lc.currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
        EXPECT_EQ(lc.currentJsonLevelPuzzle.puzzleName, c.picture);
        EXPECT_EQ(lc.currentJsonLevelPuzzle.gameplayingFormat, c.format);
        EXPECT_EQ(lc.currentJsonLevelPuzzle.piciesShapeType, c.shape);
        ASSERT_NE(lc.currentPuzzle, nullptr);
        EXPECT_EQ(lc.currentPuzzle->total_x, saved.puzzleX);
        // The record lists the finished pieces one by one while the running puzzle keeps a number,
        // so the length of the list is compared with it.
        EXPECT_EQ(lc.currentPuzzle->completedPiciesCount, static_cast<int>(saved.sv_completed_picies.size()));
        // The expected gold comes from the level record, not from the settings record, although it
        // is read from the settings object.
        EXPECT_EQ(mc.zbPrefs->gameJson.goldChain, saved.sv_gold);
        ASSERT_NE(lc.currentLevelProperties, nullptr);
        EXPECT_EQ(lc.currentLevelProperties->cr_WorkerCountIndex, saved.sv_workerCount);
        EXPECT_EQ(lc.currentLevelProperties->cr_SpeedIndex, saved.sv_speed);
        ASSERT_NE(lc.currentLevel, nullptr);
        // The record holds just a number of machines. The level has to have that many actual
        // machines again after the resume.
        EXPECT_EQ(static_cast<int>(lc.currentLevel->currentMachines.size()), saved.sv_machineCount);

        // And it plays on from there.
        for (int i = 0; i < 60 * 60; ++i) session.step(1.f / 60.f);
        // The loop ran 3600 steps of 1/60 s, one simulated minute without any input, and at least
        // one more piece must have been placed by then. The comparison uses the count from the
        // file, because `lc` refers to the live level and has moved on.
        EXPECT_GT(lc.currentPuzzle->completedPiciesCount, static_cast<int>(saved.sv_completed_picies.size()));
    }
}
