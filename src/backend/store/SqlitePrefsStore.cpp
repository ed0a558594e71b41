#include "backend/store/SqlitePrefsStore.h"

#include "backend/store/WalOwnership.h"

#include <sqlite3.h>

#include <climits>
#include <random>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace pel {

namespace {

constexpr int kKindInt = 0;
constexpr int kKindText = 1;
// SQLite's own default for a checkpoint.
constexpr int kCheckpointPages = 1000;

std::uint32_t newIdentity() {
    std::random_device device;
    std::uint32_t id = 0;
    while (id == 0) id = static_cast<std::uint32_t>(device());
    return id;
}
// Waiting is fine at start-up (another program may still be closing) and at quit; in a frame it is
// not, so a busy commit fails at once and is retried next frame.

// Owns one statement for the duration of a scope (used for the one-off statements at open).
class ScopedStmt {
public:
    ScopedStmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~ScopedStmt() { sqlite3_finalize(stmt_); }
    ScopedStmt(const ScopedStmt&) = delete;
    ScopedStmt& operator=(const ScopedStmt&) = delete;

    // SQLITE_ROW, SQLITE_DONE or the error code (also the prepare error).
    int step() { return rc_ == SQLITE_OK ? sqlite3_step(stmt_) : rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Failures of the file itself, where the system's own reason (permission denied, no space) says
// more than SQLite's.
bool isFileFailure(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_PERM || primary == SQLITE_FULL;
}

std::string describe(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    s += " (code ";
    s += std::to_string(rc);
    if (const int err = db && isFileFailure(rc) ? sqlite3_system_errno(db) : 0; err != 0) {
        s += ": ";
        s += std::strerror(err);
    }
    s += ')';
    return s;
}

// Another connection has the file: it may be free in a moment.
bool isBusy(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A multi-line text as one log line.
std::string oneLine(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view part = text.substr(from, end - from);
        while (!part.empty() && (part.back() == '\r' || part.back() == ' ')) part.remove_suffix(1);
        if (!part.empty()) {
            if (!out.empty()) out += "; ";
            out += part;
        }
        from = end + 1;
    }
    return out;
}

bool isDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string_view columnText(sqlite3_stmt* stmt, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))) : std::string_view();
}

// Runs a statement whose rows do not matter; true when it completed.
bool runStep(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Failures that writing brings (a read-only file or folder): the file may still be read.
bool isReadOnlyFailure(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// A full disk, or a file that may not grow: a checkpoint can give the WAL's space back.
bool isOutOfSpace(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// A path as the path part of a "file:" URI: everything but unreserved characters and '/' escaped.
std::string uriEscaped(const std::u8string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char8_t c8 : path) {
        const auto c = static_cast<unsigned char>(c8);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path, LogFn log, SqliteStoreTiming timing)
    : path_(std::move(path)), log_(std::move(log)), timing_(timing), lock_(withSuffix(path_, ".lock")) {
    open();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    finalCommit();
    if (hasPendingWrites())
        log("prefs: " + std::to_string(dirtyKeys_.size()) + " changed keys could not be saved at close");
    closeDb();
    lock_.release();
}

void SqlitePrefsStore::log(std::string_view line) const {
    if (log_) log_(line);
}

void SqlitePrefsStore::open() {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    // SQLite would open a device or a pipe and leave its journal beside it.
    if (std::filesystem::exists(path_, ec) && !std::filesystem::is_regular_file(path_, ec)) {
        becomeMemoryOnly("cannot use " + path_.string() + " (not a regular file)");
        return;
    }
    // No lock file in a read-only folder: nobody can write there, so there is nothing to exclude.
    if (lock_.acquire() == StoreFileLock::Result::Taken) {
        readWhileHeldElsewhere();
        return;
    }
    std::string why;
    const Opened opened = openAsHolder(timing_.openWait, why);
    cache_ = std::move(disk_);
    disk_ = MemoryPrefsStore();
    base_ = cache_;
    changedSinceRead_ = false;
    lastRetry_ = lastIdentityCheck_ = std::chrono::steady_clock::now();
    switch (opened) {
    case Opened::Saved: break;
    case Opened::ReadOnly:
        durability_ = Durability::ReadOnly;
        reason_ = path_.string() + " can only be read (" + why + ")";
        log("prefs: " + reason_ + "; playing from the saved progress, nothing new will be saved");
        break;
    case Opened::Busy:
        durability_ = Durability::MemoryOnly;
        waiting_ = true;
        reason_ = path_.string() + " is in use by another program (" + why + ")";
        log("prefs: " + reason_ + "; running from memory only, trying again every few seconds");
        break;
    case Opened::Failed: becomeMemoryOnly(why); break;
    }
}

SqlitePrefsStore::Opened SqlitePrefsStore::openAsHolder(std::chrono::milliseconds wait, std::string& why) {
    disk_ = MemoryPrefsStore();
    salvaged_ = MemoryPrefsStore();
    std::string reason;
    OpenResult result = tryOpen(reason, wait);
    if (result == OpenResult::Unavailable && isBusy(openRc_)) {
        closeDb();
        why = reason;
        return Opened::Busy;
    }
    if (result == OpenResult::Unavailable && isReadOnlyFailure(openRc_)) {
        closeDb();
        std::string readReason;
        const OpenResult readResult = tryOpenReadOnly(readReason);
        if (readResult == OpenResult::Damaged) {
            result = OpenResult::Damaged;
            reason = readReason;
        } else if (readResult == OpenResult::ReadOnly) {
            result = OpenResult::ReadOnly;  // the read-write attempt's reason says why
        }
    }
    if (result == OpenResult::Damaged && mainFileAloneIsSound()) {
        // The log brought the damage (one of another database's that passed the checks, or a log
        // of its own gone bad): the file without it is kept, the log is set aside.
        closeDb();
        std::string walReason;
        const std::string what = " makes the store read as damaged (" + reason + ") where it reads whole without it";
        if (moveWalAside(what, walReason) == OpenResult::Ready)
            result = tryOpen(reason, wait);
        else
            reason = walReason;
    }
    if (result == OpenResult::Damaged) {
        const bool salvaged = salvageRows();
        closeDb();
        disk_ = MemoryPrefsStore();
        std::string moveReason;
        if (!moveAside(moveReason)) {
            why = path_.string() + " is damaged (" + reason + ") and could not be moved aside (" + moveReason + ")";
            return Opened::Failed;
        }
        std::string line =
            "prefs: " + path_.string() + " was damaged (" + reason + "); moved it to " + movedAsidePath_.string();
        result = tryOpen(reason, wait);
        if (result == OpenResult::Ready && salvaged) {
            std::string writeReason;
            if (writeRows(salvaged_, writeReason)) {
                disk_ = salvaged_;
                recoveredRows_ = static_cast<int>(salvaged_.size());
                line += " and started with the " + std::to_string(recoveredRows_) +
                        " values that could still be read from it";
            } else {
                line += " and started empty (the values still readable could not be written: " + writeReason + ")";
            }
        } else {
            line += " and started empty";
        }
        log(line);
        salvaged_ = MemoryPrefsStore();
    }
    if (result == OpenResult::ReadOnly) {
        closeDb();
        why = reason;
        return Opened::ReadOnly;
    }
    if (result != OpenResult::Ready) {
        closeDb();
        disk_ = MemoryPrefsStore();
        why = "cannot use " + path_.string() + " (" + reason + ")";
        return isBusy(openRc_) ? Opened::Busy : Opened::Failed;
    }
    sqlite3_busy_timeout(db_, 0);
    fileId_ = identityOf(path_);
    durability_ = Durability::Saved;
    waiting_ = false;
    reason_.clear();
    return Opened::Saved;
}

void SqlitePrefsStore::readWhileHeldElsewhere() {
    // The holder keeps the WAL's index beside the file, so a read-only connection sees its latest
    // commit. Nothing is moved or created: the file is the other game's to look after.
    const std::string uri = "file:" + uriEscaped(path_.u8string()) + "?mode=ro";
    bool read = false;
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, static_cast<int>(timing_.openWait.count()));
        bool isEmpty = false;
        std::string reason;
        read = readContents(isEmpty, reason) == OpenResult::Ready;
    }
    closeDb();
    cache_ = read ? std::move(disk_) : MemoryPrefsStore();
    disk_ = MemoryPrefsStore();
    base_ = cache_;
    changedSinceRead_ = false;
    waiting_ = true;
    lastRetry_ = lastIdentityCheck_ = std::chrono::steady_clock::now();
    durability_ = read ? Durability::ReadOnly : Durability::MemoryOnly;
    reason_ = "another Pelmora is using this save (" + path_.string() + ")";
    log("prefs: another Pelmora is using this save; nothing will be saved while it runs (" + path_.string() + ")");
}

void SqlitePrefsStore::becomeMemoryOnly(const std::string& why) {
    closeDb();
    lock_.release();
    waiting_ = false;
    durability_ = Durability::MemoryOnly;
    reason_ = why;
    log("prefs: " + why + "; running from memory only, nothing will be saved");
}

bool SqlitePrefsStore::retryOpen(std::chrono::milliseconds wait) {
    lastRetry_ = std::chrono::steady_clock::now();
    if (lock_.acquire() == StoreFileLock::Result::Taken) return false;
    std::string why;
    const Opened opened = openAsHolder(wait, why);
    if (opened != Opened::Saved) {
        closeDb();
        disk_ = MemoryPrefsStore();
        if (opened == Opened::ReadOnly) {
            // Free, but it can no longer be written: trying again would not change that.
            waiting_ = false;
            durability_ = Durability::ReadOnly;
            reason_ = path_.string() + " can only be read (" + why + ")";
            log("prefs: " + reason_ + "; nothing of this game will be saved");
        }
        // Otherwise another program still has it: the lock stays with this game, which is the one
        // entitled to the file.
        return false;
    }
    takeOver();
    return db_ != nullptr;
}

void SqlitePrefsStore::takeOver() {
    // The cache holds this game's progress, disk_ what the file holds now.
    const std::string where = path_.string();
    const auto sameRows = [](const MemoryPrefsStore& a, const MemoryPrefsStore& b) {
        const auto ea = a.entries(), eb = b.entries();
        return std::equal(ea.begin(), ea.end(), eb.begin(), eb.end(), [](const Entry& x, const Entry& y) {
            return x.key == y.key && x.isInt == y.isInt && x.intValue == y.intValue && x.textValue == y.textValue;
        });
    };
    const auto levelText = [](const std::optional<int>& level) {
        return level ? "level " + std::to_string(*level) : std::string("no level");
    };
    if (!changedSinceRead_) {
        cache_ = std::move(disk_);
        log("prefs: " + where + " is free again; took the saved progress from it");
    } else if (sameRows(disk_, base_)) {
        rewriteAll();
        log("prefs: " + where + " is free again; this game's progress is saved from now on");
    } else {
        const std::optional<int> mineLevel = levelOf_ ? levelOf_(cache_) : std::nullopt;
        const std::optional<int> savedLevel = levelOf_ ? levelOf_(disk_) : std::nullopt;
        if (mineLevel && (!savedLevel || *mineLevel > *savedLevel)) {
            rewriteAll();
            log("prefs: " + where + " is free again and holds other progress; this game's " + levelText(mineLevel) +
                " is newer than the saved " + levelText(savedLevel) + ", so this game's progress replaces it");
        } else {
            // The newer level wins, and a tie keeps what is saved; this game goes on from memory
            // and looks again, in case it passes the saved level.
            closeDb();
            lock_.release();
            durability_ = Durability::ReadOnly;
            if (savedLevel && savedLevel == mineLevel)
                reason_ = "the saved progress in " + where + " is at this game's level (" + levelText(savedLevel) +
                          "); the saved one is kept";
            else
                reason_ = "the saved progress in " + where + " (" + levelText(savedLevel) +
                          ") is ahead of this game's (" + levelText(mineLevel) + "); it is kept";
            if (!keptSaid_ || keptSavedLevel_ != savedLevel) {
                keptSaid_ = true;
                keptSavedLevel_ = savedLevel;
                log("prefs: " + reason_ + " and this game's is not saved unless it passes that level");
            }
            waiting_ = true;
            disk_ = MemoryPrefsStore();
            return;
        }
    }
    disk_ = MemoryPrefsStore();
    base_ = cache_;
    changedSinceRead_ = false;
    keptSaid_ = false;
    waiting_ = false;
    commitPending();
}

void SqlitePrefsStore::rewriteAll() {
    clearPending_ = true;
    dirtyKeys_.clear();
    for (const Entry& e : cache_.entries()) dirtyKeys_.insert(e.key);
}

void SqlitePrefsStore::checkFileIsStillThere() {
    lastIdentityCheck_ = std::chrono::steady_clock::now();
    const std::optional<FileIdentity> now = identityOf(path_);
    if (!fileId_ || now == fileId_) return;
    // Closing first: SQLite removes the WAL and its index by name when its last connection closes,
    // and those names are about to be the new file's.
    closeDb();
    std::string line = "prefs: " + path_.string();
    std::error_code ec;
    if (now) {
        // The status names a damaged file only; this one was whole, and no progress started over.
        std::filesystem::path replaced = movedAsidePath_;
        std::string moveReason;
        const bool moved = moveAside(moveReason, ".replaced-");
        std::swap(movedAsidePath_, replaced);
        if (!moved) {
            becomeMemoryOnly(path_.string() + " was replaced by another file that could not be moved aside (" +
                             moveReason + ")");
            return;
        }
        line += " was replaced by another file while the game ran; moved that to " + replaced.string() +
                " and wrote the store anew from memory";
    } else {
        line += " was deleted while the game ran; wrote it anew from memory";
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    }
    if (!lock_.stillNamed()) {
        lock_.release();
        if (lock_.acquire() == StoreFileLock::Result::Taken) {
            log(line.substr(0, line.find(';')) + "; another Pelmora has taken its place");
            readWhileHeldElsewhere();
            changedSinceRead_ = true;  // what this game holds was never in that file
            return;
        }
    }
    std::string why;
    if (openAsHolder(std::chrono::milliseconds(0), why) != Opened::Saved) {
        becomeMemoryOnly(path_.string() + " was deleted or replaced and cannot be made again (" + why + ")");
        return;
    }
    disk_ = MemoryPrefsStore();
    rewriteAll();
    log(line);
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::failWith(int rc, std::string& reason) {
    openRc_ = rc;
    reason = describe(db_, rc);
    return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::tryOpen(std::string& reason, std::chrono::milliseconds wait) {
    std::error_code ec;
    openRc_ = SQLITE_OK;
    // An empty file is what a first launch leaves when it is stopped before its first commit (or finds
    // the disk full): a new store. SQLite would take it so and delete a -wal beside it, though; one
    // that holds anything may hold commits, so both are kept for a look.
    if (std::filesystem::is_regular_file(path_, ec) && std::filesystem::file_size(path_, ec) == 0 && !ec) {
        const std::uintmax_t walBytes = std::filesystem::file_size(withSuffix(path_, "-wal"), ec);
        if (!ec && walBytes > 0) {
            reason = "an empty file beside a " + std::to_string(walBytes) + "-byte WAL";
            return OpenResult::Damaged;
        }
    }

    if (const OpenResult r = setAsideAForeignWal(reason); r != OpenResult::Ready) return r;

    const std::u8string utf8Path = path_.u8string();  // SQLite takes UTF-8 names on every platform
    const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(utf8Path.c_str()), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        openRc_ = rc;
        reason = describe(db_, rc);
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
    // Closing checkpoints and removes the WAL; a file found damaged must reach the side intact.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool isEmpty = false;
    if (const OpenResult r = readContents(isEmpty, reason); r != OpenResult::Ready) return r;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::ReadOnly;  // keeps what was loaded
    }
    identity_ = 0;
    if (!isEmpty) {
        ScopedStmt id(db_, "PRAGMA user_version");
        if (const int step = id.step(); step != SQLITE_ROW) return failWith(step, reason);
        identity_ = static_cast<std::uint32_t>(sqlite3_column_int64(id.get(), 0));
    }
    // A store made by an older build gets its identity with the first commit.
    if (identity_ == 0) identity_ = newIdentity();
    // Made before the switch to WAL, so that the file itself carries the marks a log is judged by.
    if (isEmpty && !createSchema(reason)) return OpenResult::Unavailable;
    {
        ScopedStmt wal(db_, "PRAGMA journal_mode=WAL");
        const int step = wal.step();
        if (step != SQLITE_ROW) return failWith(step, reason);
        const std::string_view mode = columnText(wal.get(), 0);
        if (mode != "wal") log("prefs: no WAL journal for " + path_.string() + ", using " + std::string(mode));
    }
    {
        ScopedStmt sync(db_, "PRAGMA synchronous=NORMAL");
        const int step = sync.step();
        if (step != SQLITE_DONE && step != SQLITE_ROW) return failWith(step, reason);
    }
    if (!prepareStatements(reason)) return OpenResult::Unavailable;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // In place of SQLite's own checkpoints, which would start fresh logs unseen.
    sqlite3_wal_hook(db_, &SqlitePrefsStore::onWalCommit, this);
    freshLogPossible_ = true;
    walPages_ = INT_MAX;
    return OpenResult::Ready;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::tryOpenReadOnly(std::string& reason) {
    // A plain read-only connection reads a WAL database when its -shm index exists or can be made;
    // in a read-only folder after a clean close neither holds, and only an immutable open reads it.
    const std::string uri = "file:" + uriEscaped(path_.u8string());
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        closeDb();
        const std::string name = uri + query;
        const int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            reason = describe(db_, rc);
            continue;
        }
        sqlite3_extended_result_codes(db_, 1);
        bool isEmpty = false;
        const OpenResult r = readContents(isEmpty, reason);
        if (r == OpenResult::Damaged) return r;
        if (r != OpenResult::Ready) continue;
        std::error_code ec;
        const std::filesystem::path walPath = withSuffix(path_, "-wal");
        if (query == std::string_view("?immutable=1") && std::filesystem::file_size(walPath, ec) > 0 && !ec)
            log("prefs: the changes in " + walPath.string() +
                " cannot be read without write access; "
                "using the progress saved before them");
        closeDb();
        return OpenResult::ReadOnly;
    }
    closeDb();
    return OpenResult::Unavailable;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::readContents(bool& isEmpty, std::string& reason) {
    // SQLite reads the file lazily; this is the first statement to look at it.
    {
        ScopedStmt check(db_, "PRAGMA quick_check(1)");
        const int step = check.step();
        if (step != SQLITE_ROW) return failWith(step, reason);
        const std::string_view verdict = columnText(check.get(), 0);
        if (verdict != "ok") {
            reason = "integrity check: " + oneLine(verdict);
            return OpenResult::Damaged;
        }
    }
    if (const OpenResult r = checkSchema(isEmpty, reason); r != OpenResult::Ready) return r;
    if (isEmpty) return OpenResult::Ready;
    return loadRows(reason);
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::checkSchema(bool& isEmpty, std::string& reason) {
    int objects = 0;
    {
        ScopedStmt count(db_, "SELECT count(*) FROM sqlite_schema");
        const int step = count.step();
        if (step != SQLITE_ROW) return failWith(step, reason);
        objects = sqlite3_column_int(count.get(), 0);
    }
    if (objects == 0) {
        isEmpty = true;
        return OpenResult::Ready;
    }
    int64_t appId = 0;
    {
        ScopedStmt id(db_, "PRAGMA application_id");
        const int step = id.step();
        if (step != SQLITE_ROW) return failWith(step, reason);
        appId = sqlite3_column_int64(id.get(), 0);
    }
    if (appId != kApplicationId) {
        reason = "not a prefs database (application_id " + std::to_string(appId) + ")";
        return OpenResult::Damaged;
    }
    // Exactly key (the primary key), kind, value - in that order.
    static constexpr std::string_view kColumns[] = {"key", "kind", "value"};
    ScopedStmt info(db_, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
    int n = 0;
    int step = 0;
    bool shapeOk = true;
    while ((step = info.step()) == SQLITE_ROW) {
        const bool isPk = sqlite3_column_int(info.get(), 1) != 0;
        if (n >= 3 || columnText(info.get(), 0) != kColumns[n] || isPk != (n == 0)) shapeOk = false;
        ++n;
    }
    if (step != SQLITE_DONE) return failWith(step, reason);
    if (!shapeOk || n != 3) {
        reason = n == 0 ? "no prefs table" : "prefs table has the wrong columns";
        return OpenResult::Damaged;
    }
    return OpenResult::Ready;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::loadRows(std::string& reason, bool tolerant) {
    MemoryPrefsStore loaded;
    int skipped = 0;
    ScopedStmt select(db_, "SELECT key, kind, value FROM prefs");
    int step = 0;
    while ((step = select.step()) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const std::string_view key = columnText(s, 0);
        const int kind = sqlite3_column_int(s, 1);
        const int valueType = sqlite3_column_type(s, 2);
        if (kind == kKindInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (std::in_range<int>(v)) {
                loaded.putInt(key, static_cast<int>(v));
                continue;
            }
        } else if (kind == kKindText && valueType == SQLITE_TEXT) {
            loaded.putText(key, columnText(s, 2));
            continue;
        }
        ++skipped;
    }
    if (step != SQLITE_DONE && !tolerant) return failWith(step, reason);
    if (skipped > 0) log("prefs: skipped " + std::to_string(skipped) + " rows of unknown form in " + path_.string());
    disk_ = std::move(loaded);
    return OpenResult::Ready;
}

bool SqlitePrefsStore::mainFileAloneIsSound() {
    std::error_code ec;
    const std::uintmax_t walBytes = std::filesystem::file_size(withSuffix(path_, "-wal"), ec);
    if (ec || walBytes == 0) return false;
    // An immutable open reads the file as it stands and leaves the log alone.
    sqlite3* const kept = std::exchange(db_, nullptr);
    const std::string uri = "file:" + uriEscaped(path_.u8string()) + "?immutable=1";
    bool sound = false;
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        bool isEmpty = false;
        std::string reason;
        sound = readContents(isEmpty, reason) == OpenResult::Ready && !isEmpty;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = kept;
    disk_ = MemoryPrefsStore();
    return sound;
}

bool SqlitePrefsStore::salvageRows() {
    // A damaged file often still reads whole through its table (a lost index page, a cut-off tail):
    // the rows come before the file is moved aside, as far as they go. A foreign file or a table of
    // another shape gives none.
    if (!db_) return false;
    bool isEmpty = false;
    std::string reason;
    if (checkSchema(isEmpty, reason) != OpenResult::Ready || isEmpty) return false;
    if (loadRows(reason, true) != OpenResult::Ready || disk_.size() == 0) return false;
    salvaged_ = std::move(disk_);
    disk_ = MemoryPrefsStore();
    return true;
}

bool SqlitePrefsStore::writeRows(const MemoryPrefsStore& rows, std::string& reason) {
    // writePending() writes the dirty keys of the cache: lend it these rows, keep the game's own.
    MemoryPrefsStore keptCache = std::move(cache_);
    std::set<std::string, std::less<>> keptKeys = std::move(dirtyKeys_);
    const bool keptClear = std::exchange(clearPending_, true);
    cache_ = rows;
    dirtyKeys_.clear();
    for (const Entry& e : rows.entries()) dirtyKeys_.insert(e.key);
    const int rc = writePending(reason);
    cache_ = std::move(keptCache);
    dirtyKeys_ = std::move(keptKeys);
    clearPending_ = keptClear;
    return rc == SQLITE_OK;
}

bool SqlitePrefsStore::createSchema(std::string& reason) {
    const std::string setId = "PRAGMA application_id=" + std::to_string(kApplicationId);
    const std::string setIdentity = "PRAGMA user_version=" + std::to_string(static_cast<std::int32_t>(identity_));
    const char* const steps[] = {
        "BEGIN IMMEDIATE",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
        setId.c_str(),
        setIdentity.c_str(),
        "COMMIT",
    };
    for (const char* sql : steps) {
        ScopedStmt stmt(db_, sql);
        const int step = stmt.step();
        if (step != SQLITE_DONE && step != SQLITE_ROW) {
            reason = describe(db_, step);
            if (!sqlite3_get_autocommit(db_)) {
                ScopedStmt rollback(db_, "ROLLBACK");
                rollback.step();
            }
            return false;
        }
    }
    return true;
}

bool SqlitePrefsStore::prepareStatements(std::string& reason) {
    const std::string setIdentity = "PRAGMA user_version=" + std::to_string(static_cast<std::int32_t>(identity_));
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&setIdentity_, setIdentity.c_str()},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&deleteOne_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            reason = describe(db_, rc);
            return false;
        }
    }
    return true;
}

bool SqlitePrefsStore::moveAside(std::string& reason, std::string_view kind) {
    namespace fs = std::filesystem;
    std::error_code ec;
    static constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};
    fs::path target;
    for (int n = 1;; ++n) {
        if (n > 9999) {
            reason = "no free name";
            return false;
        }
        target = withSuffix(path_, std::string(kind) + std::to_string(n));
        bool taken = fs::exists(target, ec);
        for (const std::string_view suffix : kCompanions) taken = taken || fs::exists(withSuffix(target, suffix), ec);
        if (!taken) break;
    }
    fs::rename(path_, target, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    movedAsidePath_ = target;
    // A journal left beside a fresh database would be replayed into it, so a companion that cannot be
    // moved stops the fresh start.
    for (const std::string_view suffix : kCompanions) {
        const fs::path from = withSuffix(path_, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, withSuffix(target, suffix), ec);
        if (ec) {
            reason = "moved the file to " + target.string() + " but not its " + std::string(suffix) +
                     " file: " + ec.message();
            return false;
        }
    }
    return true;
}

void SqlitePrefsStore::closeDb() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_, &setIdentity_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefsStore::markDirty(std::string_view key) {
    changedSinceRead_ = changedSinceFinal_ = true;
    if (dirtyKeys_.find(key) == dirtyKeys_.end()) dirtyKeys_.emplace(key);
}

void SqlitePrefsStore::setInt(std::string_view key, int value) {
    if (cache_.putInt(key, value)) markDirty(key);
}

void SqlitePrefsStore::setText(std::string_view key, std::string_view value) {
    if (cache_.putText(key, value)) markDirty(key);
}

void SqlitePrefsStore::deleteKey(std::string_view key) {
    if (cache_.erase(key)) markDirty(key);
}

void SqlitePrefsStore::deleteAll() {
    changedSinceRead_ = changedSinceFinal_ = true;
    cache_.deleteAll();
    dirtyKeys_.clear();
    clearPending_ = true;
}

void SqlitePrefsStore::commit() {
    // A frame's commit reads the clock, and looks at the file only now and then.
    if (waiting_ || (db_ && hasPendingWrites())) {
        const auto now = std::chrono::steady_clock::now();
        if (waiting_ && now - lastRetry_ >= timing_.retryEvery) retryOpen(std::chrono::milliseconds(0));
        if (db_ && hasPendingWrites() && now - lastIdentityCheck_ >= timing_.identityEvery) checkFileIsStillThere();
    }
    commitPending();
}

void SqlitePrefsStore::finalCommit() {
    // Quitting commits once and closing once more: the second waits only when something changed
    // in between.
    const auto wait = !finalTried_ || changedSinceFinal_ ? timing_.finalWait : std::chrono::milliseconds(0);
    finalTried_ = true;
    changedSinceFinal_ = false;
    if (waiting_) retryOpen(wait);
    if (db_) checkFileIsStillThere();
    if (db_) sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
    commitPending();
    if (db_) sqlite3_busy_timeout(db_, 0);
}

void SqlitePrefsStore::commitPending() {
    if (!hasPendingWrites()) return;
    if (!db_) {
        dirtyKeys_.clear();
        clearPending_ = false;
        return;
    }
    // The WAL keeps every commit until a checkpoint, and SQLite checkpoints only after a commit
    // that succeeded: once the disk is full the WAL never shrinks, and it takes any space freed later
    // before the database can. Copying the WAL into the database and truncating it gives its space
    // back, so after a failure for space every attempt starts with one (a checkpoint that cannot
    // finish leaves both files as they were), and a first failure tries once more after it.
    bool checkpointed = false;
    if (outOfSpace_) checkpointed = checkpoint();
    std::string reason;
    int rc = writePending(reason);
    if (rc != SQLITE_OK && isOutOfSpace(rc) && !checkpointed) {
        checkpoint();
        rc = writePending(reason);
    }
    outOfSpace_ = rc != SQLITE_OK && isOutOfSpace(rc);
    if (rc == SQLITE_OK) {
        if (failedCommits_ > 0)
            log("prefs: commit succeeded again after " + std::to_string(failedCommits_) + " failed attempts");
        failedCommits_ = 0;
        commitError_.clear();
        dirtyKeys_.clear();
        clearPending_ = false;
        return;
    }
    commitError_ = reason;
    if (failedCommits_++ == 0)
        log("prefs: commit failed (" + reason + "); keeping " + std::to_string(dirtyKeys_.size()) +
            " changed keys for the next commit");
}

bool SqlitePrefsStore::checkpoint() {
    const bool done =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    if (done) {
        freshLogPossible_ = true;
        walPages_ = INT_MAX;
    }
    return done;
}

int SqlitePrefsStore::onWalCommit(void* self, sqlite3* db, const char*, int pages) {
    auto& store = *static_cast<SqlitePrefsStore*>(self);
    // A log shorter than before began afresh with this commit, which wrote page 1 into it.
    if (store.freshLogPossible_ && pages < store.walPages_) store.freshLogPossible_ = false;
    store.walPages_ = pages;
    if (pages >= kCheckpointPages) {
        int logged = 0;
        int copied = 0;
        // The next writer starts a fresh log once every frame is in the database and no reader
        // still needs one; until a commit shows that it did, each commit writes page 1.
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK &&
            logged == copied)
            store.freshLogPossible_ = true;
    }
    return SQLITE_OK;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::setAsideAForeignWal(std::string& reason) {
    namespace fs = std::filesystem;
    const fs::path wal = withSuffix(path_, "-wal");
    const std::optional<DatabaseMarks> marks = readDatabaseMarks(path_);
    if (!marks || marks->applicationId != static_cast<std::uint32_t>(kApplicationId)) return OpenResult::Ready;
    const WalVerdict verdict = judgeWal(wal, *marks);
    if (!verdict.foreign) return OpenResult::Ready;
    return moveWalAside(" is not this store's log (" + verdict.why + ")", reason);
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::moveWalAside(const std::string& what, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path wal = withSuffix(path_, "-wal");
    fs::path target;
    for (int n = 1;; ++n) {
        if (n > 9999) {
            reason = wal.string() + what + " and there is no free name to move it to";
            return OpenResult::Unavailable;
        }
        target = withSuffix(path_, ".foreign-" + std::to_string(n));
        if (!fs::exists(withSuffix(target, "-wal"), ec) && !fs::exists(withSuffix(target, "-shm"), ec)) break;
    }
    fs::rename(wal, withSuffix(target, "-wal"), ec);
    // Its index describes the log that is gone; SQLite makes a new one.
    if (!ec && fs::exists(withSuffix(path_, "-shm")))
        fs::rename(withSuffix(path_, "-shm"), withSuffix(target, "-shm"), ec);
    if (ec) {
        reason = wal.string() + what + " and could not be moved aside (" + ec.message() + ")";
        return OpenResult::Unavailable;
    }
    log("prefs: " + wal.string() + what + "; moved it to " + withSuffix(target, "-wal").string() +
        " and opened the store without it");
    return OpenResult::Ready;
}

PrefsStore::Status SqlitePrefsStore::status() const {
    return Status{durability_, reason_, commitError_, movedAsidePath_, recoveredRows_};
}

int SqlitePrefsStore::writePending(std::string& reason) {
    const auto failed = [&] {
        const int rc = sqlite3_extended_errcode(db_);
        reason = describe(db_, rc);
        if (!sqlite3_get_autocommit(db_)) runStep(rollback_);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    };
    if (!runStep(begin_)) return failed();
    // Page 1 carries the store's marks; every fresh log gets a copy in its first commit.
    if (freshLogPossible_ && !runStep(setIdentity_)) return failed();
    if (clearPending_ && !runStep(deleteAll_)) return failed();
    for (const std::string& key : dirtyKeys_) {
        const MemoryPrefsStore::Value* v = cache_.find(key);
        sqlite3_stmt* stmt = v ? upsert_ : deleteOne_;
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (v) {
            sqlite3_bind_int(stmt, 2, v->isInt ? kKindInt : kKindText);
            if (v->isInt)
                sqlite3_bind_int(stmt, 3, v->intValue);
            else
                sqlite3_bind_text64(stmt, 3, v->textValue.data(), v->textValue.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (!runStep(stmt)) return failed();
    }
    if (!runStep(commit_)) return failed();
    return SQLITE_OK;
}

}  // namespace pel
