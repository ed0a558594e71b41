/*
 * Runs a preferences store on real files in temporary folders and checks what is left after a
 * close, a kill, a lock, damage or a lack of space. The usual course is to let one Store write,
 * change the files behind it, then open another on the same path and compare values, status and
 * log lines. Closing a Store commits what is pending, so the braces around one decide when its
 * data reaches the file. A kill is staged by copying the database and its -wal while the store is
 * open. Checks that need other permissions or a resource limit run in a child process, whose
 * report is empty on success.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "backend/store/SqlitePrefsStore.h"
#include "ChildProcess.h"
#include "StoreFixture.h"
#include "TempDir.h"

// The fixture carries the class's name, so the class itself goes by Store here.
using Store = pel::SqlitePrefsStore;
using Durability = pel::PrefsStore::Durability;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unformatted, so NULs and line ends come through unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file; where that matters, the tests ask
// fs::exists as well.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates whatever was there, and counts bytes by size(), so content with NULs is written whole.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes the path by value and extends its last component, so the caller's path stays as it was.
fs::path withSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

// Runs SQL on the file through a connection of its own, as another program would.
void execSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // An ASSERT returns from this helper only; the calling test is marked as failed but goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // The result is kept and checked without an early return, so the message is freed and the
    // connection closed on failure too. An open connection left here could disturb the store
    // opened next.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

}  // namespace

class SqlitePrefsStore : public pel::test::StoreFixture {};

TEST_F(SqlitePrefsStore, CommitWritesAFrameOfChangesInOneTransaction) {
    Store store(dbPath_, logger());
    store.setInt("isMyPrefs", 1);
    store.commit();
    const fs::path wal = withSuffix(dbPath_, "-wal");
    // Measured after a first commit, so that the pages which set up the new database do not count
    // against the frame below.
    const auto walBefore = fs::file_size(wal);

    // One frame of gold changes: the settings record is rewritten every time.
    std::string record;
    // 110 rounds of two writes make 220 changes to just two keys. The last round leaves gold at
    // 109, which is what the relaunch has to read.
    for (int gold = 0; gold < 110; ++gold) {
        record = "{\"gold\":" + std::to_string(gold) + ",\"pad\":\"" + std::string(380, 'p') + "\"}";
        store.setText("gameStr", record);
        store.setInt("gold", gold);
    }
    store.setInt("lastPuzzle", 12);
    store.commit();
    EXPECT_FALSE(store.hasPendingWrites());

    // A transaction appends each page it touched to the WAL once; one per write would add ~220.
    const auto frameBytes = 4096u + 24u;
    const auto walAfter = fs::file_size(wal);
    EXPECT_LE(walAfter - walBefore, 4 * frameBytes);
    store.commit();  // nothing changed: no transaction at all
    EXPECT_EQ(fs::file_size(wal), walAfter);

    // Opened while the first store still runs, so it reads the committed values out of the
    // database and its log together.
    Store relaunch(dbPath_);
    EXPECT_EQ(relaunch.getText("gameStr"), record);
    EXPECT_EQ(relaunch.getInt("gold"), 109);
    EXPECT_EQ(relaunch.getInt("lastPuzzle"), 12);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SqlitePrefsStore, AKilledProcessKeepsCommittedWritesOnly) {
    Store store(dbPath_, logger());
    store.setInt("lastPuzzle", 4);
    store.setText("gameStr", "{\"version\":2}");
    store.commit();
    store.setInt("lastPuzzle", 5);  // not committed when the process dies
    store.setInt("zb_rateus", 1);

    // What a kill leaves on disk: the database and its WAL as they are now.
    const fs::path crashed = dir_ / "crashed.db";
    // The store has to stay open here: closing it would commit lastPuzzle 5 and the test would see
    // no loss. The -shm file is not copied, since SQLite rebuilds that index from the log.
    fs::copy_file(dbPath_, crashed);
    fs::copy_file(withSuffix(dbPath_, "-wal"), withSuffix(crashed, "-wal"));

    Store after(crashed, logger());
    // The copy is a file of its own, so the store that still holds the original does not stand in
    // the way.
    EXPECT_TRUE(after.isPersistent());
    EXPECT_EQ(after.getInt("lastPuzzle"), 4);
    EXPECT_EQ(after.getText("gameStr"), "{\"version\":2}");
    EXPECT_FALSE(after.hasKey("zb_rateus"));
    EXPECT_TRUE(logLines_.empty());
}

// The log starts afresh after a checkpoint; a kill right then must leave a log that reads as the
// store's own, else its commits would be set aside as another database's.
TEST_F(SqlitePrefsStore, AKillJustAfterTheLogStartedAfreshKeepsItsCommits) {
    const fs::path wal = withSuffix(dbPath_, "-wal");
    // Bytes 16 to 23 of the WAL header are its two salts, which SQLite changes when it starts the
    // log afresh. Reading 24 bytes and dropping the first 16 leaves just these eight, so a changed
    // string shows a restart.
    const auto salts = [&] {
        std::ifstream in(wal, std::ios::binary);
        std::string header(24, '\0');
        in.read(header.data(), 24);
        return header.substr(16);
    };
    Store store(dbPath_, logger());
    store.setInt("isMyPrefs", 1);
    store.commit();
    std::string before = salts();
    int fresh = 0;
    // Goes on until two restarts have been seen; the 5000 frames are only a bound in case none
    // comes.
    for (int frame = 0; frame < 5000 && fresh < 2; ++frame) {
        // The letter repeats after 26 frames, but the frame number makes each record differ from
        // the last, so that no commit is skipped for lack of changes.
        const std::string record = std::string(3000, static_cast<char>('a' + frame % 26)) + std::to_string(frame);
        store.setText("gameStr", record);
        store.setInt("gold", frame);
        store.commit();
        ASSERT_FALSE(store.hasPendingWrites());
        const std::string now = salts();
        // The same salts mean that the commit was appended to the current log, which is not the
        // moment under test.
        if (now == before) continue;
        before = now;
        ++fresh;
        SCOPED_TRACE("a fresh log at frame " + std::to_string(frame));
        pel::test::TempDir crash;
        const fs::path crashed = crash / "prefs.db";
        // Taken right after the commit that restarted the log, so the copied log begins with this
        // very frame. If it were set aside, the copy would read an older record and a log line
        // would appear.
        fs::copy_file(dbPath_, crashed);
        fs::copy_file(wal, withSuffix(crashed, "-wal"));
        Store after(crashed, logger());
        EXPECT_EQ(after.getText("gameStr"), record);
        EXPECT_EQ(after.getInt("gold"), frame);
        EXPECT_TRUE(logLines_.empty()) << log();
    }
    // Without this the test would also pass if the loop ran out and no copy had ever been checked.
    EXPECT_EQ(fresh, 2) << "the log never started afresh";
}

TEST_F(SqlitePrefsStore, ClosingCommitsAndARelaunchSeesIt) {
    // Neither folder exists yet, so the store has to create both before it can open its file.
    const fs::path nested = dir_ / "missing" / "dirs" / "prefs.db";
    {
        Store store(nested, logger());
        store.setInt("gold", 1);
        store.commit();
        // Declared after the first store and therefore destroyed before it, so the first is alone
        // on the file when its destructor commits gold 2.
        Store other(nested);  // another process while the first still runs
        EXPECT_EQ(other.getInt("gold"), 0 + 1);
        store.setInt("gold", 2);  // left for the destructor
    }
    Store relaunch(nested, logger());
    EXPECT_EQ(relaunch.getInt("gold"), 2);
    EXPECT_TRUE(logLines_.empty());
}

// Three traces in one frame: x is set and then wiped by deleteAll, a is written after the wipe and
// stays with 9, and d is written and deleted again. One entry is left, a = 9, and any reordering
// on the way to the file would change that.
TEST_F(SqlitePrefsStore, DeletesAndWritesInOneFrameKeepTheirOrder) {
    {
        Store store(dbPath_);
        store.setInt("a", 1);
        store.setText("b", "bee");
        store.setInt("c", 3);
        store.commit();

        store.setInt("x", 1);  // before the wipe: gone with it
        store.deleteAll();
        store.setInt("a", 9);  // after the wipe: kept
        store.setText("d", "new");
        store.deleteKey("d");  // written and deleted in the same frame
        store.commit();
    }
    {
        Store store(dbPath_);
        const auto entries = store.entries();
        // An ASSERT, because entries[0] below would be out of range if the list were empty.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].key, "a");
        EXPECT_EQ(entries[0].intValue, 9);

        // The row for a held an integer, so the commit has to replace its kind along with its
        // value; the last open reads it back as text.
        store.deleteKey("a");
        store.setText("a", "back");  // deleted, then written again as the other kind
        store.commit();
    }
    Store store(dbPath_);
    EXPECT_EQ(store.getText("a"), "back");
}

TEST_F(SqlitePrefsStore, AFailedCommitKeepsTheChangesForTheNextOne) {
    Store store(dbPath_, logger());
    store.setInt("gold", 1);
    store.commit();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without any write of its own, and keeps it
    // until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock

    store.setInt("gold", 2);
    store.setText("gameStr", "{}");
    store.commit();
    // The pending changes outlive the failure, while reads already give the new value 2 from
    // memory.
    EXPECT_TRUE(store.hasPendingWrites());
    EXPECT_EQ(store.getInt("gold"), 2);
    store.commit();                   // still locked
    ASSERT_EQ(logLines_.size(), 1u);  // the first failure is logged, the repeats are not
    EXPECT_NE(logLines_[0].find("commit failed"), std::string::npos);
    EXPECT_NE(store.status().commitError.find("locked"), std::string::npos) << store.status().commitError;
    // A failed commit is reported through commitError alone. Durability stays Saved, since the
    // store still has its file and can try again.
    EXPECT_EQ(store.status().durability, Durability::Saved);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.commit();
    EXPECT_FALSE(store.hasPendingWrites());
    // The second line is the one that reports the recovery; the repeated failure in between added
    // none.
    EXPECT_EQ(logLines_.size(), 2u);
    EXPECT_TRUE(store.status().commitError.empty());

    Store relaunch(dbPath_);
    EXPECT_EQ(relaunch.getInt("gold"), 2);
    EXPECT_EQ(relaunch.getText("gameStr"), "{}");
}

// Each case makes a file that cannot be used as the store. It has to end up byte for byte under
// .damaged-1, with an empty but working store in its place, and a relaunch must find nothing more
// to move.
TEST_F(SqlitePrefsStore, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        // A -wal of any size may hold commits: the empty file is kept aside with it.
        {"empty file beside a WAL",
         [](const fs::path& p) {
             writeFile(p, "");
             writeFile(withSuffix(p, "-wal"), std::string(4120, 'w'));
         }},
        {"text file", [](const fs::path& p) { writeFile(p, "isMyPrefs=1\ngameStr={}\n"); }},
        {"random garbage",
         [](const fs::path& p) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string bytes(10000, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             writeFile(p, bytes);
         }},
        {"truncated database",
         [](const fs::path& p) {
             {
                 // The scope closes the store, so that the 200 values of 500 bytes, 100000 bytes
                 // in all, are in the database file before it is halved.
                 Store full(p);
                 for (int i = 0; i < 200; ++i) full.setText("key" + std::to_string(i), std::string(500, 'v'));
             }
             const std::string bytes = readFile(p);
             ASSERT_GT(bytes.size(), 64u * 1024u);
             writeFile(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"foreign database",
         [](const fs::path& p) {
             // A sound SQLite file, but another program's: being readable by SQLite is not enough
             // to be taken as the store.
             execSql(p,
                     "CREATE TABLE scores (name TEXT, points INT); "
                     "INSERT INTO scores VALUES ('a', 1);");
         }},
        {"prefs table of the wrong shape",
         [](const fs::path& p) {
             // The application id is the store's own, so this file gets past that check and must
             // be refused for its table, which has no column for the kind of a value.
             execSql(p, "PRAGMA application_id=" + std::to_string(Store::kApplicationId) +
                            "; CREATE TABLE prefs (key TEXT PRIMARY KEY, value);");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::test::TempDir dir;
        const fs::path path = dir / "prefs.db";
        c.make(path);
        // Read before the store opens, because afterwards this path holds the fresh database.
        const std::string original = readFile(path);
        logLines_.clear();
        {
            Store store(path, logger());
            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.entries().empty());
            const fs::path moved = withSuffix(path, ".damaged-1");
            EXPECT_EQ(store.movedAsidePath(), moved);
            EXPECT_EQ(store.status().movedAsidePath, moved);
            EXPECT_EQ(store.status().durability, Durability::Saved);
            EXPECT_EQ(readFile(moved), original);
            // The fresh store may well have a -wal of its own here, so the file is told by size:
            // the planted one has 4120 bytes, while a log with frames of 4096-byte pages has a
            // 32-byte header and then multiples of 4120, 4152 at the least.
            EXPECT_FALSE(fs::exists(withSuffix(path, "-wal")) && fs::file_size(withSuffix(path, "-wal")) == 4120);
            ASSERT_EQ(logLines_.size(), 1u);
            EXPECT_EQ(logLines_[0].find('\n'), std::string::npos) << logLines_[0];
            EXPECT_TRUE(logMentions(moved.string()));
            // Left uncommitted, so the relaunch also shows that the fresh store saves at its
            // close.
            store.setInt("isMyPrefs", 1);
        }
        Store relaunch(path, logger());
        EXPECT_EQ(relaunch.getInt("isMyPrefs"), 1);
        EXPECT_TRUE(relaunch.movedAsidePath().empty());
        EXPECT_EQ(logLines_.size(), 1u);
    }
}

// What a first launch leaves when it is stopped before its first commit, or finds the disk full.
TEST_F(SqlitePrefsStore, AnEmptyFileIsANewStore) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> companions;
    };
    // None of these companions holds a commit: the journal is all zeros, which gives SQLite
    // nothing to roll back, and the WAL is empty. This is the line between a new store and the
    // damaged case, where the -wal has bytes in it.
    const Case cases[] = {
        {"alone", {}},
        {"with a journal", {{"-journal", std::string(512, '\0')}}},
        {"with an empty WAL and index", {{"-wal", ""}, {"-shm", std::string(32768, '\0')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::test::TempDir dir;
        const fs::path path = dir / "prefs.db";
        writeFile(path, "");
        for (const auto& [suffix, bytes] : c.companions) writeFile(withSuffix(path, suffix), bytes);
        logLines_.clear();
        {
            Store store(path, logger());
            EXPECT_EQ(store.status().durability, Durability::Saved);
            EXPECT_TRUE(store.movedAsidePath().empty());
            store.setInt("isMyPrefs", 1);
        }
        EXPECT_FALSE(fs::exists(withSuffix(path, ".damaged-1")));
        // The temporary store is closed at the end of this statement, before the log is checked.
        EXPECT_EQ(Store(path, logger()).getInt("isMyPrefs"), 1);
        EXPECT_TRUE(logLines_.empty()) << log();
    }
}

// A plain read still finds every row of a file cut short, though the integrity check fails.
TEST_F(SqlitePrefsStore, ADamagedFileGivesTheFreshStoreEveryRowThatCanStillBeRead) {
    std::vector<pel::PrefsStore::Entry> saved;
    {
        // The scope closes the store before the cut, so the seven values are in the database file
        // itself and not in a log beside it.
        Store store(dbPath_);
        store.setInt("isMyPrefs", 1);
        store.setText("gameStr",
                      "{\"version\":3,\"level\":4,\"gemCount\":45,\"pad\":\"" + std::string(300, 'g') + "\"}");
        store.setText("lastPuzzle", "{\"name\":\"mavi_deniz\",\"pad\":\"" + std::string(500, 'p') + "\"}");
        store.setInt("zb_rateus", 1);
        store.setInt("zbrate_kacdefagosterildi", 2);
        store.setInt("zbrate_birdahagosterilmesin_mi", 0);
        store.setInt("zbrate_ensongosterimdensonrakacoyungecti", 3);
        store.commit();
        saved = store.entries();
    }
    // Makes sure that the resize shortens the file. If it were smaller, resize_file would pad it
    // with zeros instead. 10000 bytes keep two whole 4096-byte pages and 1808 bytes of a third.
    ASSERT_GT(fs::file_size(dbPath_), 10000u);
    fs::resize_file(dbPath_, 10000);
    // Taken after the cut, since it is the damaged file that must be kept unchanged under its new
    // name.
    const std::string cut = readFile(dbPath_);
    {
        Store store(dbPath_, logger());
        const fs::path moved = withSuffix(dbPath_, ".damaged-1");
        EXPECT_EQ(store.movedAsidePath(), moved);
        EXPECT_EQ(readFile(moved), cut);
        EXPECT_EQ(store.status().recoveredValues, 7);
        const auto entries = store.entries();
        // An ASSERT, because the loop indexes both lists by the same position.
        ASSERT_EQ(entries.size(), saved.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].key, saved[i].key);
            EXPECT_EQ(entries[i].intValue, saved[i].intValue);
            EXPECT_EQ(entries[i].textValue, saved[i].textValue);
        }
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_TRUE(logMentions(moved.string()));
        EXPECT_TRUE(logMentions("integrity check"));
        EXPECT_TRUE(logMentions("7 values"));
        EXPECT_EQ(logLines_[0].find('\n'), std::string::npos) << logLines_[0];  // one line, however SQLite words it
    }
    Store relaunch(dbPath_, logger());
    // The recovered values were written into the fresh file, so a relaunch reads all seven without
    // another recovery or log line.
    EXPECT_EQ(relaunch.entries().size(), 7u);
    EXPECT_EQ(relaunch.getInt("zbrate_ensongosterimdensonrakacoyungecti"), 3);
    EXPECT_EQ(logLines_.size(), 1u);
}

// SQLite replays any well-formed -wal beside a file as the file's own.
TEST_F(SqlitePrefsStore, ALogWrittenForAnotherDatabaseIsSetAsideAndTheStoreKept) {
    struct Case {
        const char* name;
        std::string said;
        // Leaves a -wal at `wal` as a process killed while it had the database `db` open would.
        std::function<void(const fs::path& db, const fs::path& wal)> make;
        bool olderStore = false;  // made before stores had an identity
    };
    // Runs the steps on another database and copies its -wal to the place where the store will
    // look for its own log. The copy has to come before sqlite3_close, since closing the last
    // connection checkpoints the log and removes it.
    const auto killedWith = [](const fs::path& db, const fs::path& wal, const std::vector<std::string>& steps) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
        for (const std::string& sql : steps)
            ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        fs::copy_file(withSuffix(db, "-wal"), wal);
        sqlite3_close(other);
    };
    const Case cases[] = {
        {"another game store's", "is not this store's log (it was written by another store",
         [](const fs::path& db, const fs::path& wal) {
             // A real store with an identity of its own. Were its log replayed, level would read 9
             // and userLocalID "someone else".
             Store other(db);
             other.setInt("level", 9);
             other.setText("userLocalID", "someone else");
             other.commit();
             fs::copy_file(withSuffix(db, "-wal"), wal);
         }},
        {"another kind of database's", "is not this store's log (it was written for another kind of database",
         [&](const fs::path& db, const fs::path& wal) {
             // Creating the table changes the database's first page, so this log holds a header
             // page to judge it by, and that page is not a store's.
             killedWith(db, wal,
                        {"PRAGMA journal_mode=WAL", "CREATE TABLE scores (name TEXT, points INT)",
                         "INSERT INTO scores VALUES ('a', 1)"});
         }},
        // Only data pages, of a table much like the store's: it would read as the store.
        {"another database's, without its header page",
         "is not this store's log (it holds no copy of the store's header page",
         [&](const fs::path& db, const fs::path& wal) {
             // The checkpoint with TRUNCATE empties the log, which drops the frames of the header
             // page that CREATE TABLE wrote. The UPDATE then logs nothing but pages of the table
             // and its key index.
             killedWith(db, wal,
                        {"PRAGMA journal_mode=WAL", "CREATE TABLE t (k TEXT PRIMARY KEY, kind INT, v)",
                         "INSERT INTO t VALUES ('aaaaaaaa', 5, 5), ('bbbbbbbb', 6, 6)",
                         "PRAGMA wal_checkpoint(TRUNCATE)", "UPDATE t SET k = 'zzzzzzzz' WHERE kind = 5"});
         }},
        // A well-formed header of a format SQLite does not know: it would refuse to open the store.
        {"a log of an unknown format", "is not this store's log (it is of an unknown log format",
         [](const fs::path&, const fs::path& wal) {
             // Writes the value big-endian, as the fields of a WAL header are stored: 4096 is
             // 0x00001000 and becomes the bytes 00 00 10 00.
             const auto put = [](std::string& to, std::size_t at, std::uint32_t v) {
                 for (int i = 0; i < 4; ++i) to[at + i] = static_cast<char>(v >> (24 - 8 * i));
             };
             std::string header(32, '\0');
             put(header, 0, 0x377f0683);  // checksum words big-endian
             // SQLite writes 3007000 as the format version, so this is one it does not know.
             put(header, 4, 3007001);
             put(header, 8, 4096);
             // The two salts. Bytes 12 to 15, the checkpoint counter, keep the zeros that the
             // string was filled with.
             put(header, 16, 1);
             put(header, 20, 2);
             std::uint32_t s0 = 0, s1 = 0;
             const auto word = [&](std::size_t at) {
                 // The cast to unsigned char matters where char is signed: the byte 0x83 would
                 // otherwise widen to 0xFFFFFF83 and spoil the upper bits.
                 return std::uint32_t(static_cast<unsigned char>(header[at])) << 24 |
                        std::uint32_t(static_cast<unsigned char>(header[at + 1])) << 16 |
                        std::uint32_t(static_cast<unsigned char>(header[at + 2])) << 8 |
                        static_cast<unsigned char>(header[at + 3]);
             };
             // The WAL checksum over the first 24 bytes, two words at a time, wrapping at 32 bits.
             // s1 takes in the s0 just updated, so the two lines cannot be swapped. The first
             // round gives s0 = 0x377f0683 and s1 = 0x002de219 + 0x377f0683 = 0x37ace89c.
             for (std::size_t i = 0; i < 24; i += 8) {
                 s0 += word(i) + s1;
                 s1 += word(i + 4) + s0;
             }
             // The sums lie behind the bytes they cover. They have to be right, since SQLite
             // ignores a log whose header checksum fails and would not get as far as the version.
             put(header, 24, s0);
             put(header, 28, s1);
             writeFile(wal, header);
         }},
        // Nothing to judge the log by, but the store reads as damaged with it and whole without it.
        {"another database's beside an older store", "makes the store read as damaged",
         [&](const fs::path& db, const fs::path& wal) {
             // As above, the checkpoint leaves only the page changed by the UPDATE. The table is
             // WITHOUT ROWID, so that page is laid out as an index and not as an ordinary table.
             killedWith(db, wal,
                        {"PRAGMA journal_mode=WAL", "CREATE TABLE t (k TEXT PRIMARY KEY) WITHOUT ROWID",
                         "INSERT INTO t VALUES ('aaaaaaaa'), ('bbbbbbbb')", "PRAGMA wal_checkpoint(TRUNCATE)",
                         "UPDATE t SET k = 'zzzzzzzz' WHERE k = 'aaaaaaaa'"});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::test::TempDir dir;
        const fs::path path = dir / "prefs.db";
        const fs::path wal = withSuffix(path, "-wal");
        {
            Store store(path);
            store.setInt("level", 3);
            store.setText("userLocalID", "the player");
        }
        // Clearing user_version makes the store pass for one without an identity, so that the log
        // cannot be refused by comparing the two.
        if (c.olderStore) execSql(path, "PRAGMA user_version=0");
        // The log planted next must be the only one: a -wal left by the store itself would be
        // overwritten or mixed up with it.
        ASSERT_FALSE(fs::exists(wal));
        c.make(dir / "other.db", wal);
        // Kept for the comparison below, because opening the store moves the log away.
        const std::string walBytes = readFile(wal);
        logLines_.clear();
        {
            Store store(path, logger());
            EXPECT_EQ(store.status().durability, Durability::Saved);
            EXPECT_TRUE(store.movedAsidePath().empty());
            EXPECT_EQ(store.getInt("level"), 3);
            EXPECT_EQ(store.getText("userLocalID"), "the player");
            // Just the two saved values: no row of the other database may have slipped in.
            EXPECT_EQ(store.entries().size(), 2u);
            EXPECT_EQ(logLines_.size(), 1u) << log();
            EXPECT_TRUE(logMentions(c.said)) << log();
            EXPECT_TRUE(logMentions(withSuffix(path, ".foreign-1-wal").string())) << log();
            store.setInt("level", 4);
        }
        // Compared inside EXPECT_TRUE, so that a mismatch does not print the binary log.
        EXPECT_TRUE(readFile(withSuffix(path, ".foreign-1-wal")) == walBytes);
        Store relaunch(path, logger());
        EXPECT_EQ(relaunch.getInt("level"), 4);
        EXPECT_EQ(logLines_.size(), 1u);
    }
}

// With .damaged-1 taken, the file goes to .damaged-2 and its log to .damaged-2-wal. Both get the
// same number, so that they still belong together, and the earlier file is not overwritten.
TEST_F(SqlitePrefsStore, MovesAsideToTheFirstFreeNameWithItsCompanionFiles) {
    writeFile(dbPath_, std::string(5000, 'x'));
    writeFile(withSuffix(dbPath_, "-wal"), "wal bytes");
    writeFile(withSuffix(dbPath_, ".damaged-1"), "an earlier one");

    Store store(dbPath_, logger());
    const fs::path moved = withSuffix(dbPath_, ".damaged-2");
    EXPECT_EQ(store.movedAsidePath(), moved);
    EXPECT_EQ(readFile(withSuffix(moved, "-wal")), "wal bytes");
    EXPECT_EQ(readFile(withSuffix(dbPath_, ".damaged-1")), "an earlier one");
    store.setInt("gold", 3);
    store.commit();
    EXPECT_FALSE(store.hasPendingWrites());
    // Read through a second store while the first is open, so the value comes from the commit and
    // not from a close.
    EXPECT_EQ(Store(dbPath_).getInt("gold"), 3);
}

TEST_F(SqlitePrefsStore, AnUnusablePathFallsBackToMemoryAndLeavesTheFileAlone) {
    struct Case {
        const char* name;
        fs::path path;
        std::function<void()> make;
    };
    // A regular file where a folder would be needed, so the store can neither find nor create its
    // parent folder.
    const fs::path blocker = dir_ / "not-a-dir";
    const Case cases[] = {
        {"parent is a file", blocker / "prefs.db", [&] { writeFile(blocker, "file"); }},
        {"path is a directory", dir_ / "adir", [&] { fs::create_directories(dir_ / "adir" / "keep"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The obstacle must be in place before the store opens; the case list only describes it.
        c.make();
        logLines_.clear();
        Store store(c.path, logger());
        EXPECT_FALSE(store.isPersistent());
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_TRUE(logMentions("memory only"));
        EXPECT_EQ(store.status().durability, Durability::MemoryOnly);
        EXPECT_NE(store.status().reason.find(c.path.string()), std::string::npos) << store.status().reason;
        store.setInt("gold", 8);
        EXPECT_EQ(store.getInt("gold"), 8);
        store.commit();
        // In memory-only mode a commit clears the pending changes without saving them, so callers
        // have to ask durability whether anything is kept on disk.
        EXPECT_FALSE(store.hasPendingWrites());
    }
    EXPECT_EQ(readFile(blocker), "file");
    EXPECT_TRUE(fs::is_directory(dir_ / "adir" / "keep"));
}

// SQLite would open a device or a pipe as a database and leave its journal beside it.
TEST_F(SqlitePrefsStore, APathThatIsNoRegularFileIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;
    };
    const Case cases[] = {
        {"character device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::test::TempDir dir;
        const fs::path path = dir / "prefs.db";
        // Making a device node usually takes privileges. GTEST_SKIP would end the whole test, so
        // this case is passed over by hand and the pipe is still tried.
        if (!c.make(path)) {
            std::cout << "[  SKIPPED ] cannot make a " << c.name << " here\n";
            continue;
        }
        logLines_.clear();
        {
            Store store(path, logger());
            EXPECT_EQ(store.status().durability, Durability::MemoryOnly);
            EXPECT_NE(store.status().reason.find("not a regular file"), std::string::npos) << store.status().reason;
            store.setInt("gold", 1);
        }
        // Listed after the store has closed. The pending gold would have left a journal or a moved
        // file here if the store had tried to save it.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"prefs.db"});
    }
}

TEST_F(SqlitePrefsStore, AFileThatCannotBeOpenedSaysWhy) {
    { Store(dbPath_).setInt("gold", 1); }
    fs::permissions(dbPath_, fs::perms::none);
    // As root a child that is nobody meets the permissions; otherwise this process does.
    const std::string report = pel::test::runAsReader({}, [&] {
        pel::test::ChildChecks check;
        Store store(dbPath_);
        const auto status = store.status();
        check.expect(status.durability == Durability::MemoryOnly,
                     "durability " + std::to_string(int(status.durability)));
        check.expect(status.reason.find("Permission denied") != std::string::npos, "reason: " + status.reason);
        return check.failures;
    });
    // Put back before the skip and the check, either of which could be the last thing this test
    // does.
    fs::permissions(dbPath_, fs::perms::owner_read | fs::perms::owner_write);
    // rfind with position 0 matches at the start alone, so a failure text that merely contains
    // "skip:" is not taken for one.
    if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}

TEST_F(SqlitePrefsStore, KeepsUnusualKeysAndValuesAcrossARelaunch) {
    struct Case {
        std::string key;
        std::string value;
    };
    // 1 << 20 is a mebibyte, far more than one database page holds, so the value has to be put
    // together again from many pages.
    std::string big(1 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    // Keys and values meant to break SQL built by pasting strings, together with non-ASCII
    // letters, a line break, an empty key and an empty value. The text with a NUL is given its
    // length, 10, because a plain literal would end at the NUL after three characters.
    const Case cases[] = {
        {"it's \"quoted\"", "a 'single' and \"double\" quote"},
        {"x'); DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
        {"ğüşıöç", "Çağrı ığdır öğüş ĞÜŞİÖÇ"},
        {"with\nnewline", std::string("nul\0inside", 10)},
        {"big", big},
        {"", "empty key"},
        {"empty value", ""},
    };
    {
        Store store(dbPath_);
        for (const Case& c : cases) store.setText(c.key, c.value);
        store.setInt("ğ", -42);
        store.commit();
    }
    Store store(dbPath_, logger());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.substr(0, 20));
        EXPECT_EQ(store.getText(c.key), c.value);
    }
    EXPECT_EQ(store.getInt("ğ"), -42);
    // Seven texts and one integer make eight entries, so no two of these keys were merged and the
    // empty key counts as a key.
    EXPECT_EQ(store.entries().size(), std::size(cases) + 1);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SqlitePrefsStore, SkipsRowsOfUnknownFormAndLoadsTheRest) {
    {
        Store store(dbPath_);
        store.setInt("gold", 5);
        store.setText("gameStr", "{}");
    }
    // Kind 0 marks an integer and 1 a text. The four rows fail in turn for an unknown kind 7, a
    // text under kind 0, 9999999999, which does not fit 32 bits, and a blob under kind 1.
    execSql(dbPath_,
            "INSERT INTO prefs VALUES ('odd kind', 7, 1), ('int as text', 0, 'x'), "
            "('too big', 0, 9999999999), ('text as blob', 1, x'00ff');");
    Store store(dbPath_, logger());
    EXPECT_EQ(store.entries().size(), 2u);
    EXPECT_EQ(store.getInt("gold"), 5);
    EXPECT_EQ(store.getText("gameStr"), "{}");
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_TRUE(logMentions("skipped 4"));
    // Odd rows are no damage: the file stays in place and its good rows are used.
    EXPECT_TRUE(store.movedAsidePath().empty());
}

TEST_F(SqlitePrefsStore, AStoreThatCannotBeWrittenIsReadWhereItCanBe) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& db)> make;
        bool lockFile;  // else the folder is locked
        Durability durability;
        int level;  // what the store reads
    };
    // The temporary store closes at the end of the statement, which commits level 7 before
    // anything is locked.
    const auto saved = [](const fs::path&, const fs::path& db) { Store(db).setInt("level", 7); };
    const Case cases[] = {
        {"read-only folder", saved, false, Durability::ReadOnly, 7},
        // The folder stays open to all, so the WAL's index can be made beside the file.
        {"read-only file",
         [&](const fs::path& dir, const fs::path& db) {
             saved(dir, db);
             fs::permissions(dir, fs::perms::all);
         },
         true, Durability::ReadOnly, 7},
        {"read-only folder, no file yet", [](const fs::path&, const fs::path&) {}, false, Durability::MemoryOnly, 0},
        {"read-only folder, damaged file", [](const fs::path&, const fs::path& db) { writeFile(db, "not a database"); },
         false, Durability::MemoryOnly, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pel::test::TempDir dir;
        const fs::path db = dir / "prefs.db";
        c.make(dir.path(), db);
        // Missing and empty both become an empty string here, and the same expression is used
        // after the run, so a file created meanwhile shows if it has any content.
        const std::string before = fs::exists(db) ? readFile(db) : "";
        // Either the file or its folder is handed over to be locked; the two fail at different
        // points, since a writable folder still lets SQLite make its files beside a read-only
        // database.
        const std::string report = pel::test::runAsReader({c.lockFile ? db : dir.path()}, [&] {
            pel::test::ChildChecks check;
            std::vector<std::string> lines;
            Store store(db, [&](std::string_view line) { lines.emplace_back(line); });
            const auto status = store.status();
            check.expect(status.durability == c.durability, "durability " + std::to_string(int(status.durability)));
            check.expect(status.reason.find(db.string()) != std::string::npos, "reason: " + status.reason);
            check.expect(store.getInt("level") == c.level, "level " + std::to_string(store.getInt("level")));
            check.expect(lines.size() == 1, std::to_string(lines.size()) + " log lines");
            // The two promises cannot be mistaken for each other: "nothing will be saved" does not
            // occur within "nothing new will be saved".
            const char* promise =
                c.durability == Durability::ReadOnly ? "nothing new will be saved" : "nothing will be saved";
            check.expect(!lines.empty() && lines[0].find(promise) != std::string::npos, lines.empty() ? "" : lines[0]);
            store.setInt("level", 8);
            store.commit();
            check.expect(store.getInt("level") == 8 && !store.hasPendingWrites(), "the change stays in memory");
            return check.failures;
        });
        // Ends the whole test, not just this case, because the means to run as a reader would be
        // lacking for the others as well.
        if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << report;
        EXPECT_EQ(report, "");
        EXPECT_EQ(fs::exists(db) ? readFile(db) : "", before);
        // A damaged file in a locked folder stays where it is: it can neither be renamed nor have
        // a fresh store put in its place.
        EXPECT_FALSE(fs::exists(withSuffix(db, ".damaged-1")));
    }
}

// A file-size limit stands in for a full disk: the WAL cannot grow, as on a disk without space.
TEST_F(SqlitePrefsStore, CommitsFailingForSpaceRecoverWithoutLosingChanges) {
    // The size limit and the ignored signal apply to a whole process, so a child takes them and
    // the test runner keeps its own.
    const std::string report = pel::test::runInChild([&] {
        pel::test::ChildChecks check;
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit tight = unlimited;
        // Only the soft limit is lowered, to 65536 bytes. The hard limit stays, so the child may
        // raise the soft one again later without privileges.
        tight.rlim_cur = 64 * 1024;
        std::vector<std::string> lines;
        std::string record;
        {
            Store store(dbPath_, [&](std::string_view line) { lines.emplace_back(line); });
            store.setInt("isMyPrefs", 1);
            store.commit();
            // The type is spelled out because a lambda with several returns needs the same one in
            // all of them.
            if (::setrlimit(RLIMIT_FSIZE, &tight) != 0) return std::string("skip: no file-size limit");

            // A frame's record at a time: the WAL reaches the limit long before the database does.
            int failed = 0;
            // A hundred commits of at least one 4120-byte frame come to more than 400000 bytes,
            // over six times the limit. They can all succeed only if the log is started over from
            // time to time instead of growing.
            for (int frame = 0; frame < 100; ++frame) {
                record = std::string(2000, static_cast<char>('a' + frame % 26)) + std::to_string(frame);
                store.setText("gameStr", record);
                store.commit();
                failed += store.hasPendingWrites();
            }
            check.expect(failed == 0, std::to_string(failed) + " of 100 small commits failed");

            // More than the limit can hold: fails and keeps the changes, as often as it is tried.
            store.setText("big", std::string(200 * 1024, 'b'));
            // Shares a commit with the 204800-byte text, which is over the limit on its own, so
            // gold has to wait along with it and stay readable meanwhile.
            store.setInt("gold", 5);
            for (int attempt = 0; attempt < 3; ++attempt) store.commit();
            check.expect(store.hasPendingWrites(), "the big commit did not fail");
            check.expect(!store.status().commitError.empty(), "no commit error");
            check.expect(store.getInt("gold") == 5, "the change is not readable");

            ::setrlimit(RLIMIT_FSIZE, &unlimited);  // space is back
            // No value is set again before this commit, so what it writes must be the changes kept
            // through the three failures.
            store.commit();
            check.expect(!store.hasPendingWrites(), "the commit after space came back failed");
            check.expect(store.status().commitError.empty(), "commit error: " + store.status().commitError);
        }
        // Opened after the first store has closed and with the limit lifted, so it shows what
        // really reached the file.
        Store relaunch(dbPath_);
        check.expect(relaunch.getText("big").size() == 200 * 1024, "the big text was lost");
        check.expect(relaunch.getInt("gold") == 5, "gold was lost");
        check.expect(relaunch.getText("gameStr") == record, "the last record was lost");
        for (const std::string& line : lines) check.expect(line.find("at close") == std::string::npos, line);
        // One line for the first of the three failures and one for the recovery; the two repeats
        // stay silent.
        check.expect(lines.size() == 2 && lines.back().find("succeeded again") != std::string::npos,
                     std::to_string(lines.size()) + " log lines");
        return check.failures;
    });
    if (report.rfind("skip:", 0) == 0) GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
}
