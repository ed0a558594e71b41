/*
 * Runs the whole game over a store in a temporary directory and checks that damaged or unusual
 * records neither stop it from starting nor outlive a relaunch. The fixture holds the directory
 * and the current session; launch() opens the store without starting play, so a test writes its
 * records between launch() and start(). Saved levels come from one resumable record that a test
 * then alters. Each scenario inspects the started level, the log and the stored records, and most
 * also play the level out with a key shortcut and launch again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <numeric>
#include <string>

#include "GameFixture.h"
#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "data/LevelCatalogue.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelControl.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/store/RecordJson.h"
#include "TempDir.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kIntMax = std::numeric_limits<int>::max();

// The catalogue is one text with its entries separated by "*". An index outside it, a negative one
// included, makes at() throw, so a mistyped index shows up as a test failure.
std::string catalogueEntry(int index) {
    return ZbFunc::stringToArray(LevelCatalogue::text(), "*").at(static_cast<std::size_t>(index));
}

// Launches of the whole game over one store on disk, as a player's phone keeps it between starts.
class StoredRecordGuard : public ::testing::Test {
protected:
    // Ends a running session before opening the next, so two sessions do not hold the same store
    // at once. The new session is built but not started; the caller does that once its records are
    // in place.
    void launch() {
        if (session_) {
            session_->pause();  // closing the game pauses before it quits
            session_->quit();
            session_.reset();
        }
        GameOptions o;
        o.prefsPath = dir_ / "prefs.db";
        // A fixed seed keeps random choices repeatable, which matters for the case whose entry is
        // random.
        o.seed = 17;
        o.developerMode = true;
        session_ = std::make_unique<GameSession>(o);
    }
    // The records as a previous launch (or someone else) left them; written before start.
    void storeSettings(int level) { pel::test::storeSettingsRecord(prefs(), level); }
    // A level of entry 4 (pa_selale2, 28 x 28) made at level 4 with 300 pieces in the frame and a
    // few upgrades bought: a record the game itself resumes.
    static JsonLevelPuzzleSave resumableLevel() {
        // The log and the random source serve only to build the record and are dropped with this
        // call; the fixed seed gives the same record each time.
        Log log;
        Random random(3);
        JsonLevelPuzzleSave r;
        r.setFirstSetting(log, random, catalogueEntry(4), 4, 4);
        r.sv_completed_picies.resize(300);
        // Pieces 0 to 299 are placed, each once. The board has 28 x 28 = 784 cells, so 783 is the
        // last valid piece; the cases below rely on 7 being in the list already and on 784 being
        // just outside.
        std::iota(r.sv_completed_picies.begin(), r.sv_completed_picies.end(), 0);
        r.sv_workerCount = 3;
        r.sv_workerCapasity = 2;
        r.sv_speed = r.sv_income = 4;
        r.sv_machineCount = 2;
        r.sv_machineCapasity = 2;
        r.sv_gold = 640;
        return r;
    }
    // Finishes the level with the shortcut and waits for its end panel.
    bool playLevelToTheEnd() {
        Input& input = session_->engine().input();
        input.pressKey(Key::Digit6);
        // The key is held for 40 frames, about two thirds of a second, before it is released.
        for (int i = 0; i < 40; ++i) session_->step(kFrame);
        input.releaseKey(Key::Digit6);
        // Waits at most 900 frames, 15 seconds of game time, and stops early once the panel is up.
        for (int i = 0; i < 60 * 15 && !mc().pm->panelGame->isLevelEndShown(); ++i) session_->step(kFrame);
        // Asks again after the loop, so running out of frames comes back as false.
        return mc().pm->panelGame->isLevelEndShown();
    }
    // What a later launch reads: both records as this game writes them.
    void expectStoreClean() {
        GameJson g;
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_TRUE(fromJson(prefs().getText("gameStr"), g).ok);
        EXPECT_GE(g.level, 0);
        // A store without a readable saved level passes here, as just the settings record is
        // required.
        if (auto r = JsonLevelPuzzleSave::getJson(prefs(), session_->engine().log())) {
            EXPECT_EQ(r->findFault(LevelCatalogue::kEntryCount), "");
        }
    }
    bool logHas(std::string_view text) const {
        // Looks for the text anywhere in a line. The log belongs to the current session, so after
        // a relaunch the messages of the earlier launch are no longer found.
        for (const auto& line : session_->engine().log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    // These accessors go through session_ on each call. What they return belongs to that session
    // and must not be kept across launch().
    PrefsStore& prefs() { return session_->engine().prefs(); }
    MainControl& mc() { return session_->mainControl(); }
    LevelControl& lc() { return *mc().levelControl; }
    GameJson& gameJson() { return mc().zbPrefs->gameJson; }

    // Declared before session_, so it is destroyed after it: the directory outlives the session
    // that has its store open there.
    TempDir dir_;
    std::unique_ptr<GameSession> session_;
};

// Each record locked a player out or crashed the start before. Every case starts, plays its level
// to the end and relaunches; nothing of the bad record survives into the second launch.
TEST_F(StoredRecordGuard, ARecordTheGameCannotWriteIsReplacedAndTheNextLaunchIsClean) {
    struct Case {
        const char* name;
        int settingsLevel;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(JsonLevelPuzzleSave&);  // nullptr: no saved level
        const char* logPart;                  // nullptr: nothing to discard
        int entry;                            // catalogue entry played first; -1 random
        // Normally the starting level plus one. The two extremes differ: -5 is played as level 0
        // and ends at 1, and the largest int stays where it is instead of overflowing.
        int levelAfterEnd;
    };
    // Most rows damage the valid level 4 record in one respect and expect a log line naming that
    // fault. The level is then made anew from entry 4 and finishing it leads to level 5.
    const Case cases[] = {
        {"negative level", -5, nullptr, "level -5 is negative", 0, 1},
        {"level at its largest value", kIntMax, nullptr, nullptr, -1, kIntMax},
        {"grid of 100000 a side", 4,
         [](JsonLevelPuzzleSave& r) {
             // The product of these sides, 10,000,000,000, does not fit a 32-bit int, so the total
             // is set to 0. The expected message names the grid, not the total.
             r.puzzleX = r.puzzleY = 100000;
             r.puzzleTotal = 0;
         },
         "grid 100000x100000", 4, 5},
        {"grid of one column", 4,
         [](JsonLevelPuzzleSave& r) {
             // 1 x 784 still gives 784 cells, so the total and the placed pieces remain consistent
             // and the long side alone breaks the limit of 64.
             r.puzzleX = 1;
             r.puzzleY = 784;
         },
         "has a side outside 1..64", 4, 5},
        {"grid of one cell", 4,
         [](JsonLevelPuzzleSave& r) {
             // The total follows the grid and the placed pieces are cleared, which leaves the
             // number of cells as the one fault.
             r.puzzleX = r.puzzleY = 1;
             r.puzzleTotal = 1;
             r.sv_completed_picies.clear();
         },
         "grid 1x1 has fewer than 2 cells", 4, 5},
        {"total that is not the grid", 4, [](JsonLevelPuzzleSave& r) { r.puzzleTotal = 785; }, "puzzleTotal 785", 4, 5},
        {"speed step 99", 4, [](JsonLevelPuzzleSave& r) { r.sv_speed = 99; }, "sv_speed 99", 4, 5},
        {"negative worker step", 4, [](JsonLevelPuzzleSave& r) { r.sv_workerCount = -1; }, "sv_workerCount -1", 4, 5},
        {"machine step past the table", 4, [](JsonLevelPuzzleSave& r) { r.sv_machineCount = 5; }, "sv_machineCount 5",
         4, 5},
        {"order 42", 4, [](JsonLevelPuzzleSave& r) { r.piciesShortType = 42; }, "piciesShortType 42", 4, 5},
        {"table texture 9", 4, [](JsonLevelPuzzleSave& r) { r.backgroundTexture = 9; }, "backgroundTexture 9", 4, 5},
        {"format 3", 4, [](JsonLevelPuzzleSave& r) { r.gameplayingFormat = static_cast<EnumGameplayingFormat>(3); },
         "gameplayingFormat 3", 4, 5},
        {"wall panel 3", 4, [](JsonLevelPuzzleSave& r) { r.imagesIndex = 3; }, "imagesIndex 3", 4, 5},
        {"catalogue entry 49", 4, [](JsonLevelPuzzleSave& r) { r.puzzleIndex = 49; }, "puzzleIndex 49", 4, 5},
        {"piece off the board", 4, [](JsonLevelPuzzleSave& r) { r.sv_completed_picies.push_back(784); },
         "placed piece 784 is outside", 4, 5},
        {"piece listed twice", 4, [](JsonLevelPuzzleSave& r) { r.sv_completed_picies.push_back(7); },
         "placed piece 7 is listed twice", 4, 5},
        {"picture name of a megabyte", 4, [](JsonLevelPuzzleSave& r) { r.puzzleName.assign(1 << 20, 'N'); },
         "puzzleName of 1048576 bytes is not a picture's file name", 4, 5},
        {"picture name with a folder", 4, [](JsonLevelPuzzleSave& r) { r.puzzleName = "../../etc/passwd"; },
         "puzzleName of 16 bytes", 4, 5},
        {"no picture name", 4, [](JsonLevelPuzzleSave& r) { r.puzzleName.clear(); }, "puzzleName of 0 bytes", 4, 5},
        {"wall picture of a megabyte", 4,
         [](JsonLevelPuzzleSave& r) {
             r.otherImages = {"cadi", std::string(1 << 20, 'W')};
         },
         "a wall picture of 1048576 bytes", 4, 5},
        {"four wall pictures", 4,
         [](JsonLevelPuzzleSave& r) {
             // The names are short ones, so it is their number that is wrong.
             r.otherImages = {"cadi", "cadi", "cadi", "cadi"};
         },
         "otherImages lists 4 pictures for 3 wall panels", 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session goes first so that its store is closed before the files are deleted. It also
        // makes launch() skip the pause and quit, which could write to the directory again.
        session_.reset();
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        launch();
        storeSettings(c.settingsLevel);
        std::string spoiltText;
        if (c.spoil) {
            JsonLevelPuzzleSave r = resumableLevel();
            c.spoil(r);
            JsonLevelPuzzleSave::saveJson(prefs(), r);
            // Read back from the store, so the later comparison is with the text exactly as it was
            // saved.
            spoiltText = prefs().getText("lastPuzzle");
        }
        session_->start();
        // A discarded level stays in the store, byte for byte, and the warning says where.
        if (c.spoil && c.logPart) {
            EXPECT_EQ(prefs().getText("lastPuzzle.unreadable-1"), spoiltText);
            EXPECT_TRUE(logHas("kept in the store as \"lastPuzzle.unreadable-1\""));
        }

        ASSERT_TRUE(lc().isPlay);
        // Refers to the running game's own level, so it is used only before the level is played
        // out and the session replaced.
        const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
        // The flag is false for a level made anew and true for a resumed one, as the resume tests
        // below show.
        EXPECT_FALSE(r.isLevelKayittanmiAcildi);
        if (c.entry >= 0) {
            EXPECT_EQ(r.puzzleIndex, c.entry);
        }
        EXPECT_EQ(r.puzzleStrJsonComplete, catalogueEntry(r.puzzleIndex));
        EXPECT_EQ(static_cast<int>(lc().currentPuzzle->piciesGameList.size()), r.puzzleX * r.puzzleY);
        // None of the 300 placed pieces and, with the next check, none of the 640 gold of the
        // discarded record may reach the new level.
        EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
        EXPECT_EQ(gameJson().goldChain, 0);
        if (c.logPart) {
            EXPECT_TRUE(logHas(c.logPart));
        }
        // Keeps the megabyte names of two cases from being copied whole into the log.
        for (const auto& line : session_->engine().log().lines()) EXPECT_LT(line.text.size(), 1000u);
        expectStoreClean();

        ASSERT_TRUE(playLevelToTheEnd());
        EXPECT_EQ(gameJson().level, c.levelAfterEnd);

        launch();
        session_->start();
        ASSERT_TRUE(lc().isPlay);
        EXPECT_EQ(gameJson().level, c.levelAfterEnd);
        EXPECT_EQ(lc().currentJsonLevelPuzzle.level, c.levelAfterEnd);
        // Below the entry count, level n plays entry n. The largest int lies beyond the catalogue,
        // so there the entry is not predicted.
        if (c.levelAfterEnd < LevelCatalogue::kEntryCount) {
            EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleIndex, c.levelAfterEnd);
        }
        // The second launch has its own log, so these checks show that it found nothing left to
        // repair.
        EXPECT_FALSE(logHas("discarded"));
        EXPECT_FALSE(logHas("negative"));
        EXPECT_FALSE(logHas("start-up did not finish"));
        expectStoreClean();
    }
}

// Records that cannot be read at all are kept aside on disk too, across the relaunch that replaces
// them; the next launch reads the fresh records without a word.
TEST_F(StoredRecordGuard, UnreadableTextIsKeptInTheStoreAcrossRelaunches) {
    struct Case {
        const char* name;
        const char* key;
        std::string text;
        const char* logPart;
    };
    // Three ways to be unreadable: the byte FF, which cannot occur in UTF-8; well-formed JSON with
    // text in place of the version number; and JSON that breaks off in the middle.
    const Case cases[] = {
        {"settings record with an invalid UTF-8 byte", "gameStr",
         "{\"version\":1,\"userLocalID\":\"17\xFF\",\"gemCount\":45,\"level\":3}", "settings record unreadable"},
        {"settings record of version \"str\"", "gameStr", "{\"version\":\"str\",\"gemCount\":45,\"level\":3}",
         "settings record unreadable"},
        {"saved level that is no JSON", "lastPuzzle", "{\"level\":4,\"puzzleX\":", "lastPuzzle okunamadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session_.reset();
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        launch();
        storeSettings(4);
        // Overwrites the settings just stored or adds a saved level beside them, depending on the
        // key.
        prefs().setText(c.key, c.text);
        session_->start();
        ASSERT_TRUE(lc().isPlay);
        EXPECT_TRUE(logHas(c.logPart));
        const std::string kept = std::string(c.key) + ".unreadable-1";
        EXPECT_TRUE(logHas("kept in the store as \"" + kept + "\""));

        launch();
        session_->start();
        // The copy must still be there byte for byte after the relaunch. A second numbered copy
        // would mean that this launch had set a record aside again.
        EXPECT_EQ(prefs().getText(kept), c.text);
        EXPECT_FALSE(logHas("unreadable"));
        EXPECT_FALSE(prefs().hasKey(std::string(c.key) + ".unreadable-2"));
        expectStoreClean();
    }
}

// A resumed level whose picture is gone plays on the neutral palette; the name from the store is
// quoted cut in the warning.
TEST_F(StoredRecordGuard, AResumedLevelWhosePictureIsGoneQuotesItsNameCut) {
    launch();
    storeSettings(4);
    JsonLevelPuzzleSave saved = resumableLevel();
    // A name of exactly the permitted length, so the record is accepted and resumed, and the
    // missing picture is met only afterwards.
    saved.puzzleName.assign(JsonLevelPuzzleSave::kMaxPictureNameBytes, 'N');
    JsonLevelPuzzleSave::saveJson(prefs(), saved);
    session_->start();

    ASSERT_TRUE(lc().isPlay);
    EXPECT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    EXPECT_TRUE(logHas("no picture for " + std::string(200, 'N') + "...[cut, 255 bytes in all] either"));
    for (const auto& line : session_->engine().log().lines()) {
        if (line.text.find("no p") == 0) {
            // 200 quoted characters plus the words around them come to about 250, so the limit of
            // 300 fails if the whole name is added.
            EXPECT_LT(line.text.size(), 300u) << line.text;
        }
    }
}

// A single row or column is a board of its own: resumed with its placed pieces and played out.
TEST_F(StoredRecordGuard, ASavedLevelOfOneRowOrColumnIsResumedAndPlaysToTheEnd) {
    struct Case {
        int x, y;
    };
    // 64 x 1 puts the long side right at the limit, while 5 x 1 and 1 x 5 check both directions.
    // One cell a side is accepted here because the board still has at least two cells.
    for (const Case& c : {Case{5, 1}, Case{1, 5}, Case{64, 1}}) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        session_.reset();
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        launch();
        storeSettings(4);
        JsonLevelPuzzleSave saved = resumableLevel();
        saved.puzzleX = c.x;
        saved.puzzleY = c.y;
        saved.puzzleTotal = c.x * c.y;
        // Replaces the 300 placed pieces, which would not fit these boards; 0 and 2 exist even on
        // the one with 5 cells.
        saved.sv_completed_picies = {0, 2};
        JsonLevelPuzzleSave::saveJson(prefs(), saved);
        session_->start();

        ASSERT_TRUE(lc().isPlay);
        EXPECT_FALSE(logHas("discarded"));
        EXPECT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
        EXPECT_EQ(static_cast<int>(lc().currentPuzzle->piciesGameList.size()), c.x * c.y);
        EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 2);
        ASSERT_TRUE(playLevelToTheEnd());
        EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, c.x * c.y);
        EXPECT_EQ(gameJson().level, 5);
        expectStoreClean();
    }
}

TEST_F(StoredRecordGuard, AValidSavedLevelIsResumedWithItsBytesUntouched) {
    launch();
    storeSettings(4);
    JsonLevelPuzzleSave saved = resumableLevel();
    saved.isLevelKayittanmiAcildi = true;  // resumed once already, so resuming writes nothing new
    saved.sv_offers = {0, 5, 11};          // and its offers made
    // The text is written directly and kept for comparison, so any rewrite of the record during
    // resuming shows as a difference.
    const std::string text = toJson(saved);
    prefs().setText("lastPuzzle", text);
    session_->start();

    EXPECT_EQ(prefs().getText("lastPuzzle"), text);
    EXPECT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 300);
    // The gold saved with the level is handed to the settings record when the level is resumed.
    EXPECT_EQ(gameJson().goldChain, 640);
    EXPECT_FALSE(logHas("discarded"));

    ASSERT_TRUE(playLevelToTheEnd());
    launch();
    session_->start();
    // Finishing level 4 must also retire its saved record: the next launch opens entry 5 as a new
    // level instead of resuming entry 4.
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleIndex, 5);
    EXPECT_FALSE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
}

}  // namespace
}  // namespace pel::test
