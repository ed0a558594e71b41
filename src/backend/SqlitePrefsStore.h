#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pel {

// PrefsStore kept in one SQLite file (WAL journal, synchronous=NORMAL: a commit survives the process
// being killed; only a power cut may lose the last few commits).
//
// Everything is read into memory at open; reads never touch the file. Writes change memory at once
// and remember the key; commit() then writes the changed keys in one transaction, each once with its
// latest value, and does nothing when nothing changed. A failed commit keeps the changes for the next
// one and logs; one that failed for space first checkpoints the WAL and tries again. The destructor
// commits.
//
// Opening never fails. A file that proves damaged (not a database, corrupt, not ours, wrong table)
// is moved aside to "<path>.damaged-<n>" with its -wal and -shm files, and a fresh database is made
// at the path. A file that can be read but not written (read-only, or in a read-only folder) is read
// whole and the store plays from it in memory. If the database cannot be used at all (folder not
// writable and no file, locked) the store runs from memory only and the file is left as it was.
// Every such event is logged, and status() tells which case holds.
//
// One store per file: the store does not see writes made by another process while it is open.
class SqlitePrefsStore final : public PrefsStore {
public:
    using LogFn = std::function<void(std::string_view)>;

    // Marks a database as this game's ("PELM"), so a foreign SQLite file is never taken for ours.
    static constexpr int32_t kApplicationId = 0x50454C4D;

    explicit SqlitePrefsStore(std::filesystem::path path, LogFn log = {});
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
    bool hasPendingWrites() const override { return clearPending_ || !dirtyKeys_.empty(); }
    std::vector<Entry> entries() const override { return cache_.entries(); }
    Status status() const override;

    // False when running from memory only or read-only; then commit() drops the pending changes, as
    // nothing could ever store them.
    bool isPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved at open, or empty.
    const std::filesystem::path& movedAsidePath() const { return movedAsidePath_; }

private:
    enum class OpenResult { Ready, ReadOnly, Damaged, Unavailable };

    void open();
    void becomeMemoryOnly(const std::string& why);
    OpenResult tryOpen(std::string& reason);
    OpenResult tryOpenReadOnly(std::string& reason);
    OpenResult readContents(bool& isEmpty, std::string& reason);
    OpenResult checkSchema(bool& isEmpty, std::string& reason);
    OpenResult loadRows(std::string& reason);
    OpenResult failWith(int rc, std::string& reason);
    bool createSchema(std::string& reason);
    bool prepareStatements(std::string& reason);
    bool moveAside(std::string& reason);
    void closeDb();
    // SQLITE_OK, or the failing step's extended code with `reason` set; nothing is kept on failure.
    int writePending(std::string& reason);
    // Moves the WAL into the database and truncates it; true when it finished.
    bool checkpoint();
    void markDirty(std::string_view key);
    void log(std::string_view line) const;

    std::filesystem::path path_;
    LogFn log_;
    MemoryPrefsStore cache_;
    std::set<std::string, std::less<>> dirtyKeys_;
    bool clearPending_ = false;  // deleteAll() since the last commit: wipe the table before the writes

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    int openRc_ = 0;  // the code of the latest failure while opening

    Durability durability_ = Durability::MemoryOnly;
    std::string reason_;       // why the durability is not Saved
    std::string commitError_;  // why the latest commit failed; empty after a good one
    std::filesystem::path movedAsidePath_;
    int failedCommits_ = 0;    // in a row; only the first of a run is logged
    bool outOfSpace_ = false;  // the latest commit failed for space
};

}  // namespace pel
