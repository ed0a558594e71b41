#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/store/StoreFileLock.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pel {

// How long the store waits, and how often it looks again; tests shorten them.
struct SqliteStoreTiming {
    std::chrono::milliseconds openWait{2000};    // for another program's lock at launch
    std::chrono::milliseconds finalWait{2000};   // for a lock at the last commit (quit, close)
    std::chrono::milliseconds retryEvery{3000};  // a store in use elsewhere tries to take it again
    // A commit at most this often (and the last one always) looks whether the path still names
    // the open file.
    std::chrono::milliseconds identityEvery{1000};
};

// PrefsStore kept in one SQLite file (WAL journal, synchronous=NORMAL: a commit survives the process
// being killed; only a power cut may lose the last few commits).
//
// Everything is read into memory at open; reads never touch the file. Writes change memory at once
// and remember the key; commit() then writes the changed keys in one transaction, each once with its
// latest value, and does nothing when nothing changed. A failed commit keeps the changes for the next
// one and logs; one that failed for space first checkpoints the WAL and tries again. The destructor
// commits, waiting a little for a lock.
//
// One game at a time holds a store: an advisory lock on "<path>.lock". A second one reads the saved
// progress, plays from memory and says so; every few seconds it tries again, and once the lock is
// free it takes the file over: the saved progress when it changed nothing itself, its own when the
// file did not change meanwhile, else the one with the higher level (see setLevelReader). A store
// locked at launch by another program is retried in the same way.
//
// Opening never fails. A file that proves damaged (not a database, corrupt, not ours, wrong table)
// is moved aside to "<path>.damaged-<n>" with its -wal and -shm files, and a fresh database is made
// at the path, holding every row that could still be read from the damaged one; an empty file is a
// new store. A -wal written for another database is moved to "<path>.foreign-<n>-wal" before SQLite
// could replay it (see WalOwnership.h), as is one with which the file reads as damaged and without
// which it reads whole. A file that can be read but not written (read-only, or in a read-only
// folder) is read whole and the store plays from it in memory. If the database cannot be used at
// all (folder not writable and no file, not a regular file) the store runs from memory only and the
// file is left as it was. A store file deleted or replaced while the game runs is written anew from
// memory. Every such event is logged, and status() tells which case holds.
class SqlitePrefsStore final : public PrefsStore {
public:
    using LogFn = std::function<void(std::string_view)>;
    // The game's level held in a set of stored values, or none; decides whose progress is kept when
    // two games' progress meet.
    using LevelFn = std::function<std::optional<int>(const PrefsStore&)>;

    // Marks a database as this game's ("PELM"), so a foreign SQLite file is never taken for ours.
    static constexpr int32_t kApplicationId = 0x50454C4D;

    explicit SqlitePrefsStore(std::filesystem::path path, LogFn log = {}, SqliteStoreTiming timing = {});
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const override { return cache_.getInt(key, defaultValue); }
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key, std::string_view defaultValue = "") const override {
        return cache_.getText(key, defaultValue);
    }
    void setText(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void commit() override;
    void finalCommit() override;
    bool hasPendingWrites() const override { return clearPending_ || !dirtyKeys_.empty(); }
    std::vector<Entry> entries() const override { return cache_.entries(); }
    Status status() const override;

    // Without one, progress that met other progress never replaces it.
    void setLevelReader(LevelFn levelOf) { levelOf_ = std::move(levelOf); }

    // False when running from memory only or read-only; then commit() drops the pending changes, as
    // nothing could store them (a store waiting for the file writes all it holds once it gets it).
    bool isPersistent() const { return db_ != nullptr; }
    // Another game or program has the file; the store tries to take it every few seconds.
    bool waitsForTheFile() const { return waiting_; }
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved at open, or empty.
    const std::filesystem::path& movedAsidePath() const { return movedAsidePath_; }

private:
    enum class OpenResult { Ready, ReadOnly, Damaged, Unavailable };
    // What opening the file as its holder came to; the rows read are in disk_.
    enum class Opened { Saved, ReadOnly, Busy, Failed };

    void open();
    Opened openAsHolder(std::chrono::milliseconds wait, std::string& why);
    void readWhileHeldElsewhere();
    void becomeMemoryOnly(const std::string& why);
    // Tries to take the file over from another holder; true when this store holds it now.
    bool retryOpen(std::chrono::milliseconds wait);
    void takeOver();
    // Writes the store anew from memory when the path no longer names the open file.
    void checkFileIsStillThere();
    // Every value in memory goes out with the next commit, over whatever the file holds.
    void rewriteAll();
    void commitPending();
    bool salvageRows();
    bool mainFileAloneIsSound();
    bool writeRows(const MemoryPrefsStore& rows, std::string& reason);
    OpenResult tryOpen(std::string& reason, std::chrono::milliseconds wait);
    OpenResult tryOpenReadOnly(std::string& reason);
    OpenResult readContents(bool& isEmpty, std::string& reason);
    OpenResult checkSchema(bool& isEmpty, std::string& reason);
    // Into disk_; tolerant: keeps the rows read before an error and reports success.
    OpenResult loadRows(std::string& reason, bool tolerant = false);
    OpenResult failWith(int rc, std::string& reason);
    bool createSchema(std::string& reason);
    // Moves a -wal written for another database aside before SQLite can replay it.
    OpenResult setAsideAForeignWal(std::string& reason);
    // `what` follows the log's name in the line that says why it went.
    OpenResult moveWalAside(const std::string& what, std::string& reason);
    static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);
    bool prepareStatements(std::string& reason);
    bool moveAside(std::string& reason, std::string_view kind = ".damaged-");
    void closeDb();
    // SQLITE_OK, or the failing step's extended code with `reason` set; nothing is kept on failure.
    int writePending(std::string& reason);
    // Moves the WAL into the database and truncates it; true when it finished.
    bool checkpoint();
    void markDirty(std::string_view key);
    void log(std::string_view line) const;

    std::filesystem::path path_;
    LogFn log_;
    SqliteStoreTiming timing_;
    LevelFn levelOf_;
    StoreFileLock lock_;
    MemoryPrefsStore cache_;
    MemoryPrefsStore disk_;          // what the latest read of the file found
    MemoryPrefsStore base_;          // what the file held when this store last read it as the game's progress
    bool changedSinceRead_ = false;  // a write changed the cache since base_ was read
    std::set<std::string, std::less<>> dirtyKeys_;
    bool clearPending_ = false;  // deleteAll() since the last commit: wipe the table before the writes

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* setIdentity_ = nullptr;

    std::uint32_t identity_ = 0;    // the store's own random mark in its header
    bool freshLogPossible_ = true;  // the next commit may start a fresh log: it writes page 1
    int walPages_ = 0;              // frames in the log after the latest commit

    int openRc_ = 0;  // the code of the latest failure while opening

    Durability durability_ = Durability::MemoryOnly;
    std::string reason_;       // why the durability is not Saved
    std::string commitError_;  // why the latest commit failed; empty after a good one
    std::filesystem::path movedAsidePath_;
    int recoveredRows_ = 0;  // read back from a damaged file into the fresh one
    MemoryPrefsStore salvaged_;

    bool waiting_ = false;     // another game or program has the file
    bool finalTried_ = false;  // a last commit tried to take the file over
    bool changedSinceFinal_ = false;
    bool keptSaid_ = false;              // that the saved progress was kept over this game's, at
    std::optional<int> keptSavedLevel_;  // this saved level
    std::chrono::steady_clock::time_point lastRetry_;
    std::chrono::steady_clock::time_point lastIdentityCheck_;
    std::optional<FileIdentity> fileId_;  // the open file
    int failedCommits_ = 0;               // in a row; only the first of a run is logged
    bool outOfSpace_ = false;             // the latest commit failed for space
};

}  // namespace pel
