// Two games on one store, another program's lock on it, and a store deleted while the game runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/store/SqlitePrefsStore.h"
#include "ChildProcess.h"
#include "StoreFixture.h"
#include "TempDir.h"

using Store = pel::SqlitePrefsStore;
using Durability = pel::PrefsStore::Durability;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

// Every retry and every look at the file happen at the next commit, so a test steps through them
// without a clock; only the waits for another program's lock keep a length.
constexpr pel::SqliteStoreTiming kAtOnce{milliseconds(0), milliseconds(10000), milliseconds(0), milliseconds(0)};

// A missing level comes back as nullopt, which keeps it apart from a saved level 0: getInt alone
// gives 0 for both. The tests hand this to setLevelReader, and the store then compares its own
// progress with the file's by it.
std::optional<int> levelOf(const pel::PrefsStore& values) {
    return values.hasKey("level") ? std::optional<int>(values.getInt("level")) : std::nullopt;
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The += joins the suffix to the file name, where / would begin a new path component: prefs.db and
// "-wal" give prefs.db-wal, the name SQLite itself uses for the log.
fs::path withSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

// The caller owns the connection and has to close it. Opening takes no lock yet; the locks come
// from the SQL that a test runs on it afterwards.
sqlite3* openOther(const fs::path& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    return db;
}

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    // err stays null when the SQL succeeds, so it is tested before it is streamed; sqlite3_free
    // accepts null as well.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
}

}  // namespace

class SqliteStoreSharing : public pel::test::StoreFixture {};

TEST_F(SqliteStoreSharing, ASecondGameReadsTheSaveAndWritesNothingWhileTheFirstRuns) {
    Store first(dbPath_, {}, kAtOnce);
    first.setInt("level", 3);
    first.setInt("gems", 45);
    first.commit();
    {
        Store second(dbPath_, logger(), kAtOnce);
        // ReadOnly rather than MemoryOnly: the saved values could be read, although the first game
        // holds the file.
        EXPECT_EQ(second.status().durability, Durability::ReadOnly);
        EXPECT_TRUE(second.waitsForTheFile());
        EXPECT_EQ(second.getInt("level"), 3);
        EXPECT_EQ(second.getInt("gems"), 45);
        ASSERT_EQ(logLines_.size(), 1u) << log();
        EXPECT_TRUE(logMentions("another Pelmora is using this save; nothing will be saved"));
        EXPECT_NE(second.status().reason.find("another Pelmora"), std::string::npos);

        second.setInt("level", 1);
        second.setInt("launches", 9);
        second.commit();
        // With nowhere to write, a commit leaves nothing pending. The changes live on in the
        // second store's memory alone.
        EXPECT_FALSE(second.hasPendingWrites());
        // The first game has to be able to commit while the second has the same file open, so the
        // reader may not keep a lock that blocks a writer.
        first.setInt("gems", 46);
        first.commit();
        EXPECT_FALSE(first.hasPendingWrites());
    }
    EXPECT_EQ(first.status().durability, Durability::Saved);
    // The second game quit while the first still ran: the first's progress is the saved one.
    first.setInt("gems", 47);
    first.commit();
    EXPECT_FALSE(first.hasPendingWrites());
}

TEST_F(SqliteStoreSharing, AGameInAnotherProcessIsKeptOutAsWell) {
    Store first(dbPath_, {}, kAtOnce);
    first.setInt("level", 3);
    first.commit();
    // The checks inside the child are gathered as text and compared out here; an empty report
    // means that they all held.
    const std::string report = pel::test::runInChild([&] {
        pel::test::ChildChecks check;
        std::vector<std::string> lines;
        Store second(dbPath_, [&](std::string_view line) { lines.emplace_back(line); });
        check.expect(second.status().durability == Durability::ReadOnly, "not read-only: " + second.status().reason);
        check.expect(second.getInt("level") == 3, "level " + std::to_string(second.getInt("level")));
        check.expect(lines.size() == 1 && lines[0].find("another Pelmora") != std::string::npos, "no line saying so");
        second.setInt("level", 0);
        // Even the last commit before quitting must leave the file to the first game; level 0 here
        // would otherwise replace level 3.
        second.finalCommit();
        return check.failures;
    });
    EXPECT_EQ(report, "");
    first.setInt("gems", 1);
    first.commit();
    EXPECT_FALSE(first.hasPendingWrites());
    EXPECT_EQ(first.status().durability, Durability::Saved);
}

// Both games start from level 3 and 45 gems. Each case then edits either side, closes the first
// store and lets the second one's next commit decide whose progress stays. For "both moved on, the
// first is ahead" the file has level 5 and the second has 4, so 5 and 45 gems remain and the
// second keeps waiting.
TEST_F(SqliteStoreSharing, TheSecondGameTakesTheFileOverOnceTheFirstQuits) {
    using Edit = std::function<void(Store&)>;
    const auto setLevel = [](int level) -> Edit { return [level](Store& s) { s.setInt("level", level); }; };
    const auto play = [](int level) -> Edit {
        return [level](Store& s) {
            s.setInt("level", level);
            s.setInt("gems", 50);
        };
    };
    const Edit none = [](Store&) {};
    struct Case {
        const char* name;
        Edit byFirst;   // after the second game started
        Edit bySecond;  // in its memory, meanwhile
        int savedLevel;
        int savedGems;
        bool secondSaves;
        const char* said;
    };
    const Case cases[] = {
        {"the second changed nothing: it takes the saved progress", setLevel(4), none, 4, 45, true, "took the saved"},
        {"the file did not change: the second's progress goes on from it", none, play(6), 6, 50, true,
         "saved from now on"},
        {"both moved on, the second is ahead", setLevel(4), play(6), 6, 50, true, "replaces it"},
        {"both moved on, the first is ahead", setLevel(5), play(4), 5, 45, false, "is kept"},
        {"both moved on to the same level: the saved one stays", setLevel(4), play(4), 4, 45, false, "is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::test::TempDir dir;
        const fs::path path = dir / "prefs.db";
        logLines_.clear();
        // An optional, so that the first game can quit in the middle of the case through reset(),
        // while the second store lives on.
        std::optional<Store> first(std::in_place, path, Store::LogFn{}, kAtOnce);
        first->setInt("level", 3);
        first->setInt("gems", 45);
        first->commit();

        Store second(path, logger(), kAtOnce);
        second.setLevelReader(levelOf);
        c.byFirst(*first);
        first->commit();
        c.bySecond(second);
        second.commit();  // the first still holds it
        EXPECT_TRUE(second.waitsForTheFile());
        first.reset();

        // This is the commit that finds the file free. With the zero waits of kAtOnce it looks at
        // once, without the test having to sleep.
        second.commit();
        EXPECT_EQ(second.waitsForTheFile(), !c.secondSaves);
        EXPECT_EQ(second.status().durability, c.secondSaves ? Durability::Saved : Durability::ReadOnly)
            << second.status().reason;
        EXPECT_TRUE(logMentions(c.said)) << log();
        if (c.secondSaves) {
            EXPECT_EQ(second.getInt("level"), c.savedLevel);
        }
        if (c.secondSaves) {
            second.setInt("later", 1);  // and what it does from now on reaches the file
            second.commit();
        }
        {
            // The scope closes this reader before the second store tries for the file again below.
            Store look(path);  // a third game reads what the second leaves in the file
            EXPECT_EQ(look.getInt("level"), c.savedLevel);
            EXPECT_EQ(look.getInt("gems"), c.savedGems);
            EXPECT_EQ(look.getInt("later"), c.secondSaves ? 1 : 0);
        }
        if (!c.secondSaves) {
            // Gems do not count in the comparison: the second store's level is still not above the
            // saved one, so both commits leave the file alone and the "is kept" line stays at one.
            second.setInt("gems", 51);
            second.commit();  // looks again, and says nothing new
            second.commit();
            EXPECT_EQ(std::count_if(logLines_.begin(), logLines_.end(),
                                    [](const std::string& line) { return line.find("is kept") != std::string::npos; }),
                      1)
                << log();
            // Passing the saved level wins the file after all.
            second.setInt("level", 9);
            second.commit();
            EXPECT_EQ(second.status().durability, Durability::Saved) << log();
            EXPECT_TRUE(logMentions("level 9 is newer")) << log();
        }
    }
}

// Another program (a database tool, an older build) holding SQLite's own exclusive lock.
TEST_F(SqliteStoreSharing, AStoreLockedAtLaunchIsTakenOnceTheLockGoes) {
    {
        // The scope closes the store, which commits level 5 before the other program takes its
        // lock.
        Store saved(dbPath_);
        saved.setInt("level", 5);
    }
    sqlite3* other = openOther(dbPath_);
    // In exclusive locking mode SQLite keeps the lock after COMMIT until the connection closes, so
    // the file stays locked with no transaction open.
    exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");

    Store store(dbPath_, logger(), kAtOnce);
    store.setLevelReader(levelOf);
    // Unlike beside a second game, nothing can be read here, so the store starts empty and level
    // reads as 0 until the lock goes.
    EXPECT_EQ(store.status().durability, Durability::MemoryOnly);
    EXPECT_TRUE(store.waitsForTheFile());
    EXPECT_EQ(store.getInt("level"), 0);
    EXPECT_TRUE(logMentions("trying again")) << log();
    store.commit();
    EXPECT_TRUE(store.waitsForTheFile());

    sqlite3_close(other);
    store.commit();
    EXPECT_EQ(store.status().durability, Durability::Saved) << store.status().reason;
    // The store changed nothing while it waited, so it adopts the file's level 5 instead of
    // writing its empty state over it.
    EXPECT_EQ(store.getInt("level"), 5);
    EXPECT_TRUE(logMentions("took the saved progress")) << log();
    store.setInt("level", 6);
    store.commit();
    EXPECT_FALSE(store.hasPendingWrites());
}

TEST_F(SqliteStoreSharing, TheLastCommitWaitsForALock) {
    Store store(dbPath_, logger(), kAtOnce);
    store.setInt("level", 1);
    store.commit();
    sqlite3* other = openOther(dbPath_);
    exec(other, "BEGIN IMMEDIATE");
    store.setInt("level", 2);
    store.commit();  // in play a commit does not wait
    EXPECT_TRUE(store.hasPendingWrites());

    // The lock goes after 100 ms, far inside the 10000 ms that kAtOnce leaves for waiting, so
    // finalCommit has to sit through a real wait and then succeed.
    std::thread release([other] {
        std::this_thread::sleep_for(milliseconds(100));
        exec(other, "ROLLBACK");
        sqlite3_close(other);
    });
    store.finalCommit();
    // A std::thread destroyed while still joinable ends the process, so nothing between its start
    // and this join may return early, as an ASSERT would.
    release.join();
    EXPECT_FALSE(store.hasPendingWrites()) << store.status().commitError;
}

TEST_F(SqliteStoreSharing, AStoreDeletedOrReplacedInPlayIsWrittenAnewFromMemory) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& db)> make;
        const char* said;
        bool keptAside;
    };
    const Case cases[] = {
        {"deleted with its journal files",
         [](const fs::path& db) {
             for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(withSuffix(db, suffix));
         },
         "was deleted", false},
        {"its folder deleted", [](const fs::path& db) { fs::remove_all(db.parent_path()); }, "was deleted", false},
        {"another file moved over it",
         [](const fs::path& db) {
             const fs::path other = withSuffix(db, ".other");
             writeFile(other, "a backup, or anything");
             fs::rename(other, db);
         },
         "was replaced", true},
    };
    const std::string record = "{\"level\":3,\"gemCount\":45}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::test::TempDir dir;
        // The store gets a folder of its own inside the temporary one, so that the case which
        // deletes the store's folder leaves the TempDir standing.
        const fs::path path = dir / "save" / "prefs.db";
        logLines_.clear();
        {
            Store store(path, logger(), kAtOnce);
            store.setText("gameStr", record);
            store.setInt("gold", 1);
            store.commit();
            // The store still has the old file open. An unlinked or replaced file goes on
            // accepting writes through an open handle, so a commit that did not look at the path
            // again would seem to succeed and be lost.
            c.make(path);
            store.setInt("gold", 2);
            // Only gold changed since the last commit, yet gameStr must reach the new file too:
            // the whole content has to come from memory, not just the pending change.
            store.commit();
            EXPECT_FALSE(store.hasPendingWrites());
            EXPECT_EQ(store.status().durability, Durability::Saved);
            EXPECT_TRUE(store.status().commitError.empty());
            EXPECT_TRUE(fs::is_regular_file(path));
            ASSERT_EQ(logLines_.size(), 1u) << log();
            EXPECT_TRUE(logMentions(c.said)) << log();
            // This stays empty even where a file was moved to .replaced-1; that file is told of in
            // the log line alone.
            EXPECT_TRUE(store.movedAsidePath().empty());
            store.setInt("gold", 3);  // left for the close
        }
        EXPECT_EQ(fs::exists(withSuffix(path, ".replaced-1")), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(readFile(withSuffix(path, ".replaced-1")), "a backup, or anything");
        }
        Store relaunch(path, logger());
        EXPECT_EQ(relaunch.getText("gameStr"), record);
        EXPECT_EQ(relaunch.getInt("gold"), 3);
        // Still the one line from the commit that noticed the change: neither the close nor the
        // relaunch adds another.
        EXPECT_EQ(logLines_.size(), 1u) << log();
    }
}
