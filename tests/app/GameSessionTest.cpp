/*
 * Checks whole games from start to quit: a level played to its end, what the store warns about and
 * saves, the settings file, the screen size and two games sharing one store. Several tests change
 * the progress in one session and open another on the same file to see what arrived. There
 * setGameJson puts the record into the store, commit or quit brings it to the file, and
 * saveSummary then tells how that went. Storage trouble is real: a damaged file, a held write
 * lock, a read-only folder, a directory in place of the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "camera/ZBCamera.h"
#include "services/ZBAds.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "ChildProcess.h"
#include "TempDir.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

using namespace pel;

TEST(GameSession, StartsUpPlaysALevelWithTheShortcutAndMovesOn) {
    GameOptions o;
    o.seed = 5;
    o.developerMode = true;
    GameSession s(o);
    s.start();
    MainControl& mc = s.mainControl();
    LevelControl& lc = *mc.levelControl;
    ASSERT_TRUE(lc.isPlay);
    EXPECT_EQ(lc.currentJsonLevelPuzzle.puzzleName, "cadi");
    EXPECT_EQ(lc.currentPuzzle->piciesGameList.size(), 625u);
    EXPECT_FALSE(mc.pm->loadingUI->activeSelf());

    // Ten frames with the key held empty piciesGameRandomList, but completedPiciesCount follows
    // only as the drops end, which the 90 frames (1.5 s) below allow for.
    s.engine().input().pressKey(Key::Digit6);
    for (int i = 0; i < 10; ++i) s.step(1.f / 60.f);
    s.engine().input().releaseKey(Key::Digit6);
    EXPECT_TRUE(lc.currentPuzzle->piciesGameRandomList.empty());
    for (int i = 0; i < 90; ++i) s.step(1.f / 60.f);  // each piece is booked when its drop ends
    EXPECT_EQ(lc.currentPuzzle->completedPiciesCount, 625);
    // Without gems the 625 pieces would pay 3125; each gem piece adds 10 to that.
    int gold = 0;  // a gem piece pays three times the usual 5
    for (const PiciePC* p : lc.currentPuzzle->piciesGameList) gold += p->isGem ? 15 : 5;
    EXPECT_EQ(mc.zbPrefs->gameJson.goldChain, gold);
    // Nine seconds are enough for the level end to appear. The level number rises here, before
    // Next is pressed.
    for (int i = 0; i < 60 * 9; ++i) s.step(1.f / 60.f);
    EXPECT_FALSE(lc.isPlay);
    EXPECT_EQ(mc.zbPrefs->gameJson.level, 1);
    EXPECT_TRUE(mc.pm->panelGame->isLevelEndShown());
    std::string why;
    ASSERT_TRUE(s.click("PanelGame.buttonClickedIndex", 5, &why)) << why;
    EXPECT_TRUE(lc.isPlay);
    EXPECT_EQ(lc.currentJsonLevelPuzzle.puzzleName, "kirmizi_cicek");
    // The same button is refused now that the next level is in play.
    EXPECT_FALSE(s.click("PanelGame.buttonClickedIndex", 5, &why));
}

namespace {

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// A game that played to level 3 and quit, leaving its store at `db`.
void saveProgressAtLevel3(const std::filesystem::path& db) {
    GameOptions o;
    o.seed = 1;
    o.prefsPath = db;
    GameSession first(o);
    first.start();
    // The level is set by hand rather than played. setGameJson has to follow, or the store would
    // keep the old record.
    first.mainControl().zbPrefs->gameJson.level = 3;
    first.mainControl().zbPrefs->setGameJson();
    first.quit();
}

}  // namespace

TEST(GameSession, StoreWarningsFromItsOpeningReachTheSinkAndTheSummary) {
    pel::test::TempDir dir;
    const std::filesystem::path db = dir / "prefs.db";
    writeFile(db, "not a database");  // moved aside before the engine exists
    GameOptions o;
    o.seed = 1;
    o.prefsPath = db;
    // Declared before the session and so destroyed after it, because the sink writes to this
    // vector by reference.
    std::vector<std::string> sunk;
    o.logSink = [&](const LogLine& line) { sunk.push_back(line.text); };
    GameSession s(o);
    const std::string moved = db.string() + ".damaged-1";
    EXPECT_TRUE(mentions(sunk, moved));
    EXPECT_TRUE(mentions(s.storeWarnings(), moved));
    s.quit();
    // The summary tells both facts: the new store was saved, and the earlier progress is not in
    // it.
    EXPECT_EQ(s.saveSummary(),
              "the level is saved (the damaged store was moved to " + moved + " and progress started over)");
}

TEST(GameSession, SaveSummaryTellsWhatReallyReachedTheStore) {
    pel::test::TempDir dir;
    const std::filesystem::path db = dir / "prefs.db";
    struct Case {
        const char* name;
        std::filesystem::path prefsPath;
        bool lockTheFile;  // another connection holds the write lock over the quit
        std::string summaryStart;
    };
    const Case cases[] = {
        {"a usable file", db, false, "the level is saved"},
        {"a locked file", db, true, "the latest progress could not be saved: database is locked"},
        {"a directory", dir.path(), false, "nothing could be saved: cannot use " + dir.path().string()},
        {"no file asked for", {}, false, "nothing could be saved: progress is kept in memory only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOptions o;
        o.seed = 1;
        o.prefsPath = c.prefsPath;
        GameSession s(o);
        // A first value is committed before the lock is taken, so in the locked case the store has
        // already worked and only the latest change is lost.
        s.engine().prefs().setInt("marker", 1);
        s.engine().prefs().commit();
        sqlite3* other = nullptr;
        if (c.lockTheFile) {
            ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
            // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first
            // write and block nothing here.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        s.engine().prefs().setInt("marker", 2);
        s.pause();
        s.quit();
        // Read while the other connection still holds its lock; the rollback comes only
        // afterwards.
        const std::string summary = s.saveSummary();
        EXPECT_EQ(summary.rfind(c.summaryStart, 0), 0u) << summary;
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
    }
}

TEST(GameSession, AStoreInAReadOnlyFolderPlaysFromTheSavedProgress) {
    pel::test::TempDir dir;
    const std::filesystem::path db = dir / "prefs.db";
    // Saved while the folder can still be written, so the reader below has progress to find.
    saveProgressAtLevel3(db);
    // The checks inside gather their failures as text, which comes back as the report. An empty
    // report means that all of them held, and one that starts with "skip:" that the test could not
    // be run here.
    const std::string report = pel::test::runAsReader({dir.path()}, [&] {
        pel::test::ChildChecks check;
        GameOptions o;
        o.seed = 1;
        o.prefsPath = db;
        GameSession s(o);
        s.start();
        check.expect(s.mainControl().zbPrefs->gameJson.level == 3,
                     "level " + std::to_string(s.mainControl().zbPrefs->gameJson.level));
        check.expect(mentions(s.storeWarnings(), "nothing new will be saved"), "no warning");
        s.quit();
        const std::string summary = s.saveSummary();
        check.expect(summary.rfind("nothing new could be saved: " + db.string() + " can only be read", 0) == 0,
                     summary);
        return check.failures;
    });
    if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}

TEST(GameSession, TheAdAccountComesFromTheSettingsFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pelmora-ads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "settings.json");
        out << R"({"androidGameId":"1234567","iOSGameId":"7654321","androidAdUnitId":"Unit_A","iOsAdUnitId":"Unit_I"})";
    }
    GameOptions o;
    o.seed = 5;
    o.settingsPath = dir / "settings.json";
    GameSession s(o);
    s.start();
    const ZBAds& ads = *s.mainControl().node().getComponent<ZBAds>();
    // Both game ids are kept as read, while _adUnitId holds only the ad unit of the platform in
    // use.
    EXPECT_EQ(ads._androidGameId, "1234567");
    EXPECT_EQ(ads._iOSGameId, "7654321");
    EXPECT_EQ(ads._adUnitId, "Unit_A");  // this build is not an iPhone
    std::filesystem::remove_all(dir);
}

// A second game on one store reads the saved progress and saves nothing while the first runs; when
// the first has quit, the second's progress goes to the file only at a higher level.
TEST(GameSession, TwoGamesOnOneStoreKeepTheProgressAtTheHigherLevel) {
    pel::test::TempDir dir;
    const std::filesystem::path db = dir / "prefs.db";
    // Opens a session of its own, so the level comes from the file and not from the memory of
    // either game.
    const auto levelIn = [&](const std::filesystem::path& path) {
        GameOptions o;
        o.seed = 3;
        o.prefsPath = path;
        GameSession look(o);
        look.start();
        return look.mainControl().zbPrefs->gameJson.level;
    };
    // One level on each side of the first game's 3: with 2 the file keeps 3, with 5 the second
    // game's progress replaces it.
    for (const int secondLevel : {2, 5}) {
        SCOPED_TRACE("the second game reaches level " + std::to_string(secondLevel));
        // Without this the second round would start from the first round's save.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        GameOptions o;
        o.seed = 1;
        o.prefsPath = db;
        // Held by pointer so that it can be ended before the second game quits.
        auto first = std::make_unique<GameSession>(o);
        first->start();
        first->mainControl().zbPrefs->gameJson.level = 3;
        first->mainControl().zbPrefs->setGameJson();
        // The second game reads the file at its start, so level 3 has to be there by then.
        first->engine().prefs().commit();

        o.seed = 2;
        GameSession second(o);
        second.start();
        EXPECT_EQ(second.mainControl().zbPrefs->gameJson.level, 3);
        EXPECT_TRUE(mentions(second.storeWarnings(), "another Pelmora is using this save"));
        second.mainControl().zbPrefs->gameJson.level = secondLevel;
        second.mainControl().zbPrefs->setGameJson();
        // The first game still runs, so this commit must save nothing, even at level 5.
        second.engine().prefs().commit();
        EXPECT_EQ(second.saveSummary().rfind("nothing new could be saved: another Pelmora", 0), 0u)
            << second.saveSummary();

        first->quit();
        EXPECT_EQ(first->saveSummary(), "the level is saved");
        first.reset();
        second.quit();  // the last commit tries to take the file over
        const bool secondWins = secondLevel > 3;
        EXPECT_EQ(second.saveSummary().rfind(secondWins ? "the level is saved" : "nothing new could be saved", 0), 0u)
            << second.saveSummary();
        EXPECT_EQ(levelIn(db), secondWins ? secondLevel : 3);
    }
}

// The camera reads the screen when it projects: a size set before start-up, when no camera
// exists yet, is the one the camera shows on afterwards, and a later size reaches it as well.
TEST(GameSession, TheCameraShowsOnTheScreenSetBeforeStartUp) {
    GameSession s(GameOptions{});
    ASSERT_TRUE(s.setScreenSize({900, 2100}));
    s.start();
    ASSERT_NE(s.mainControl().zBCamera, nullptr);
    const Camera& camera = *s.mainControl().zBCamera->cam;
    EXPECT_EQ(camera.screenSize(), Vec2(900, 2100));
    ASSERT_TRUE(s.setScreenSize({1200, 1600}));
    EXPECT_EQ(camera.screenSize(), Vec2(1200, 1600));
}

TEST(GameSession, ACopyOnlyRunStartsFromTheSaveAndLeavesItAsItWas) {
    pel::test::TempDir dir;
    const std::filesystem::path db = dir / "prefs.db";
    // Looks through a copy-only session that is never started, so reading the record cannot change
    // it.
    const auto savedRecord = [&] {
        GameOptions o;
        o.prefsPath = db;
        o.prefsCopyOnly = true;
        GameSession look(o);
        return look.engine().prefs().getText(ZbPrefs::kKeyGameStr);
    };
    saveProgressAtLevel3(db);
    const std::string before = savedRecord();
    // Makes sure the save really holds level 3; otherwise the comparison at the end could pass on
    // two empty records.
    ASSERT_NE(before.find("\"level\":3"), std::string::npos) << before;
    {
        GameOptions o;
        o.seed = 2;
        o.developerMode = true;
        o.prefsPath = db;
        o.prefsCopyOnly = true;
        GameSession copy(o);
        copy.start();
        EXPECT_EQ(copy.mainControl().zbPrefs->gameJson.level, 3);
        // Level 7 is above the saved 3, which would be enough for a second game to take the file
        // over. A copy-only run must leave it alone even so.
        copy.mainControl().zbPrefs->gameJson.level = 7;
        copy.mainControl().zbPrefs->setGameJson();
        for (int i = 0; i < 120; ++i) copy.step(1.f / 60.f);
        copy.quit();
        EXPECT_EQ(copy.saveSummary(),
                  "nothing could be saved: this run plays a copy of " + db.string() + " and writes nothing to it");
    }
    EXPECT_EQ(savedRecord(), before);

    // Without a save there is nothing to copy, and none is made.
    const std::filesystem::path none = dir / "none.db";
    GameOptions o;
    o.prefsPath = none;
    o.prefsCopyOnly = true;
    GameSession fresh(o);
    fresh.start();
    fresh.quit();
    EXPECT_FALSE(std::filesystem::exists(none));
}
