/*
 * Stores the game's reports in SQLite, keeps the current tuning and works out the dashboard's
 * figures. The constructor opens the writer, brings the schema up to date, opens the reader, loads
 * the tuning and only then starts the commit queue. From there on reports go through add to the
 * queue, which hands batches to commitBatch on writer_, while dashboard, rowCount and changeTuning
 * use reader_ under readMutex_. openReportStore picks between this store and the PostgreSQL one.
 */
#include "server/SqliteReportStore.h"

#include "server/PgReportStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace pel::server {
namespace {

// Numbered migrations, applied in order at start; a database records the ones it has.
std::vector<std::string> migrations() {
    // The position in this list is the version: list[0] is migration 1. New steps go at the end,
    // since moving or editing an earlier one does not reach databases that have already recorded
    // it.
    std::vector<std::string> list;
    std::string reports;
    // Migration 1 is built from kReportTables, so a name added there later appears only in new
    // databases; existing ones need a migration of their own for it.
    for (const char* table : kReportTables) {
        const std::string t = table;
        reports += "CREATE TABLE " + t +
                   " (id INTEGER PRIMARY KEY, received_at INTEGER NOT NULL,"
                   " vl_platform TEXT, vl_user_local_id TEXT, vl_versiyon INTEGER, vl_user_device_date TEXT,"
                   " vl_versiyon_ilk INTEGER, vl_user_other TEXT, vl_acilis_sayisi INTEGER, vl_language TEXT,"
                   " pairs TEXT NOT NULL);"
                   "CREATE INDEX " +
                   t + "_received ON " + t +
                   " (received_at);"
                   "CREATE INDEX " +
                   t + "_player ON " + t + " (vl_user_local_id);";
    }
    list.push_back(reports);
    // CHECK (id = 1) on the primary key limits the table to one row. The row inserted here holds
    // the same values as Tuning's defaults: 125, 0, 300, 1.
    list.push_back(
        "CREATE TABLE tuning (id INTEGER PRIMARY KEY CHECK (id = 1), settingNumber INTEGER NOT NULL,"
        " reklamOyunSonuCikmaYuzdesi INTEGER NOT NULL, reklamKacSaniyedeBirCiksin INTEGER NOT NULL,"
        " isPublishertatics INTEGER NOT NULL, changed_at INTEGER NOT NULL);"
        "INSERT INTO tuning VALUES (1, 125, 0, 300, 1, 0);");
    return list;
}

// sqlite3_exec runs several statements separated by semicolons in one call, which the migrations
// rely on. The message is SQLite's own allocation, so it is copied before being freed.
void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string why = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("SQLite: " + why);
    }
}

// A prepared statement that finalizes itself.
class Statement {
public:
    // A throw here skips the destructor, but nothing leaks: sqlite3_prepare_v2 leaves stmt_ null
    // when it fails.
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() { return stmt_; }
    bool step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
    long long integer(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) {
        // SQLite returns a null pointer for a NULL column; the caller gets an empty string, so
        // NULL and "" look alike from here on.
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? reinterpret_cast<const char*>(p) : "";
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* open(const std::string& file) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must never use the
    // same handle at once. Here writer_ goes to the commit queue after construction, and reader_
    // is guarded by readMutex_.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still hands back a handle, which carries the message and has to be
        // closed; it is null only when memory ran out.
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file + ": " + why);
    }
    // The two connections can compete for the file's single write lock, as changeTuning writes
    // through reader_. A blocked one retries for up to 5000 ms before it fails with a busy error.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

SqliteReportStore::SqliteReportStore(const std::string& file, int batchMax, bool syncEveryCommit,
                                     ServerMetrics& metrics)
    : metrics_(metrics),
      commits_(static_cast<std::size_t>(std::max(1, batchMax)), metrics,
               [this](std::deque<Pending>& batch) { return commitBatch(batch); }) {
    // The catch block below closes the connections by hand, because the destructor does not run
    // for an object whose constructor throws.
    writer_ = open(file);
    try {
        // FULL: a commit is on disk before the reports it holds are answered. NORMAL: it is in the
        // log file, which outlives the process but not necessarily the machine.
        exec(writer_,
             std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + (syncEveryCommit ? "FULL" : "NORMAL"));
        exec(writer_, "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER)");
        // Stays 0 for a new database, where coalesce turns the missing maximum into 0, so every
        // migration runs.
        long long applied = 0;
        {
            Statement s(writer_, "SELECT coalesce(max(version), 0) FROM schema_migrations");
            if (s.step()) applied = s.integer(0);
        }
        const std::vector<std::string> list = migrations();
        if (applied > static_cast<long long>(list.size()))
            throw std::runtime_error(file + " was made by a newer server (migration " + std::to_string(applied) + ")");
        // With applied = 1 and two migrations in the list, the loop runs once, for v = 2, and
        // executes list[1].
        for (std::size_t v = static_cast<std::size_t>(applied) + 1; v <= list.size(); ++v) {
            // The schema change and its version row share one transaction. A stop halfway leaves
            // neither, and the next start tries the same migration again.
            exec(writer_, "BEGIN IMMEDIATE");
            try {
                exec(writer_, list[v - 1]);
                exec(writer_, "INSERT INTO schema_migrations VALUES (" + std::to_string(v) + ", " +
                                  std::to_string(wallClockMs()) + ")");
                exec(writer_, "COMMIT");
            } catch (...) {
                sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
        // Opened after the migrations, so the tuning table surely exists when it is read below.
        reader_ = open(file);
        Statement s(reader_,
                    "SELECT settingNumber, reklamOyunSonuCikmaYuzdesi, reklamKacSaniyedeBirCiksin, isPublishertatics "
                    "FROM tuning WHERE id = 1");
        if (s.step())
            tuning_ = Tuning{static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)),
                             static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3))};
    } catch (...) {
        // If the failure came before the second open, reader_ is still null, and sqlite3_close
        // accepts null as a no-op. The statements declared in the try block are already finalized
        // by now.
        sqlite3_close(reader_);
        sqlite3_close(writer_);
        throw;
    }
    // Comes last because commitBatch needs a migrated writer_. Nothing after this line may throw,
    // or the connections would not be closed by the catch above.
    commits_.start();
}

SqliteReportStore::~SqliteReportStore() {
    // Must come before the closes, since the queue's thread may still be committing through
    // writer_.
    commits_.stop();
    sqlite3_close(reader_);
    sqlite3_close(writer_);
}

bool SqliteReportStore::add(Report report) { return commits_.add(std::move(report)); }

// Stores the whole batch or none of it, and the result speaks for every report in it. A failing
// BEGIN is handled apart from the rest, because there is no transaction to roll back yet.
bool SqliteReportStore::commitBatch(std::deque<Pending>& batch) {
    try {
        exec(writer_, "BEGIN IMMEDIATE");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora-server: a batch of %zu reports was not stored: %s\n", batch.size(), e.what());
        return false;
    }
    try {
        // One prepared INSERT per table in this batch: a thousand reports for two tables need only
        // two prepares.
        std::map<std::string, std::unique_ptr<Statement>> inserts;
        for (Pending& p : batch) {
            const Report& r = p.report;
            auto& stmt = inserts[r.table];
            if (!stmt)  // the table name comes from the fixed list, never from the request
                stmt = std::make_unique<Statement>(
                    writer_, "INSERT INTO " + r.table +
                                 " (received_at, vl_platform, vl_user_local_id, vl_versiyon, vl_user_device_date,"
                                 " vl_versiyon_ilk, vl_user_other, vl_acilis_sayisi, vl_language, pairs)"
                                 " VALUES (?,?,?,?,?,?,?,?,?,?)");
            sqlite3_stmt* s = stmt->get();
            // The statement may have run for an earlier report, and SQLite refuses new bindings
            // until it is reset. Reset keeps the old bindings, so every parameter is bound again
            // below, with an explicit NULL for a missing value.
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, r.receivedMs);
            for (std::size_t k = 0; k < kStandardValues.size(); ++k) {
                // Parameter 1 is received_at, so k = 0 binds parameter 2. kStandardValues must
                // therefore follow the column order in the INSERT, and it has room for eight
                // entries before pairs at parameter 10.
                const int col = static_cast<int>(k) + 2;
                if (!r.standard[k])
                    sqlite3_bind_null(s, col);
                else if (kStandardValues[k].numeric)
                    sqlite3_bind_int64(s, col, std::stoll(*r.standard[k]));
                else
                    sqlite3_bind_text(s, col, r.standard[k]->data(), static_cast<int>(r.standard[k]->size()),
                                      SQLITE_TRANSIENT);
            }
            sqlite3_bind_text(s, 10, r.pairsJson.data(), static_cast<int>(r.pairsJson.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(writer_));
        }
        // Finalizes the statements while the transaction is still open, so that none is left on
        // the connection at COMMIT.
        inserts.clear();
        exec(writer_, "COMMIT");
        return true;
    } catch (const std::exception& e) {
        sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
        std::fprintf(stderr, "pelmora-server: a batch of %zu reports was not stored: %s\n", batch.size(), e.what());
        return false;
    }
}

Tuning SqliteReportStore::tuning() {
    std::lock_guard lock(tuningMutex_);
    return tuning_;
}

Tuning SqliteReportStore::changeTuning(int percent, int intervalSeconds, int publisher) {
    // tuningMutex_ is taken before readMutex_; any other code that needs both has to keep this
    // order, or two threads could block each other.
    std::lock_guard tl(tuningMutex_);
    std::lock_guard rl(readMutex_);
    // Raises settingNumber by one, from 125 to 126 for the first change, until it reaches Tuning's
    // maximum and stays there. The values are not checked here; Tuning::refusal does that.
    const Tuning next = tuning_.next(percent, intervalSeconds, publisher);
    Statement s(reader_,
                "UPDATE tuning SET settingNumber = ?, reklamOyunSonuCikmaYuzdesi = ?, reklamKacSaniyedeBirCiksin = ?,"
                " isPublishertatics = ?, changed_at = ? WHERE id = 1");
    sqlite3_bind_int(s.get(), 1, next.settingNumber);
    sqlite3_bind_int(s.get(), 2, percent);
    sqlite3_bind_int(s.get(), 3, intervalSeconds);
    sqlite3_bind_int(s.get(), 4, publisher);
    sqlite3_bind_int64(s.get(), 5, wallClockMs());
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(reader_));
    // The copy in memory changes only after the UPDATE has succeeded, so tuning() does not hand
    // out values the database refused.
    tuning_ = next;
    return next;
}

// Holds readMutex_ for all the queries, so rowCount and changeTuning wait until the dashboard is
// complete.
DashboardData SqliteReportStore::dashboard() {
    std::lock_guard lock(readMutex_);
    DashboardData d;
    {
        // received_at is in milliseconds, hence the division, and days are counted in UTC. The
        // descending order makes LIMIT keep the newest 60 days that have openings; the reverse
        // below puts them oldest first.
        Statement s(reader_,
                    "SELECT date(received_at / 1000, 'unixepoch') AS day, count(*), sum(vl_acilis_sayisi = 1)"
                    " FROM pelmora_app_opening GROUP BY day ORDER BY day DESC LIMIT 60");
        while (s.step()) d.days.push_back({s.text(0), s.integer(1), s.integer(2)});
        std::reverse(d.days.begin(), d.days.end());
    }
    const char* level = "CAST(json_extract(pairs, '$.level_no') AS INTEGER)";
    {
        // Counts players, not attempts: someone who starts level 3 five times adds one to its
        // started figure.
        Statement s(reader_, std::string("SELECT ") + level +
                                 ", json_extract(pairs, '$.level_status'), count(DISTINCT vl_user_local_id)"
                                 " FROM pelmora_game_playing GROUP BY 1, 2");
        while (s.step()) {
            const std::string status = s.text(1);
            if (status == "0") d.levels[s.integer(0)].started = s.integer(2);
            if (status == "1") d.levels[s.integer(0)].finished = s.integer(2);
        }
    }
    {
        // The rows come sorted by level and then by time, so the times of a level arrive together
        // and already in order for the median.
        Statement s(reader_, std::string("SELECT ") + level +
                                 ", CAST(json_extract(pairs, '$.level_time') AS INTEGER) AS t FROM pelmora_game_playing"
                                 " WHERE json_extract(pairs, '$.level_status') = '1' ORDER BY 1, t");
        long long current = 0;
        std::vector<long long> times;
        const auto flush = [&] {
            // Takes the lower middle for an even count: for 10, 20, 30, 40 the index is (4 - 1) /
            // 2 = 1, which gives 20.
            if (!times.empty()) d.levels[current].medianSeconds = times[(times.size() - 1) / 2];
            times.clear();
        };
        while (s.step()) {
            if (!times.empty() && s.integer(0) != current) flush();
            current = s.integer(0);
            times.push_back(s.integer(1));
        }
        // The loop flushes only when the level changes, so the last level is still waiting here.
        // With no rows at all this does nothing.
        flush();
    }
    {
        Statement s(reader_, std::string("SELECT ") + level + ", count(*) FROM pelmora_ads_showing GROUP BY 1");
        while (s.step()) d.levels[s.integer(0)].ads = s.integer(1);
    }
    {
        Statement s(
            reader_,
            "SELECT CAST(json_extract(pairs, '$.star_count') AS INTEGER), count(*) FROM pelmora_rate_us GROUP BY 1");
        long long stars = 0, answers = 0;
        while (s.step()) {
            d.rateUs[s.integer(0)] = s.integer(1);
            // Negative star counts stay in the rateUs table but are left out of the mean. Two
            // answers of 5, one of 3 and four of -1 give 13 / 3, about 4.33.
            if (s.integer(0) >= 0) stars += s.integer(0) * s.integer(1), answers += s.integer(1);
        }
        d.meanStars = answers ? static_cast<double>(stars) / static_cast<double>(answers) : 0.0;
    }
    {
        // A player who opened the game under two versions counts once in each, so the sum can
        // exceed the number of players. Openings without a version are gathered under "?".
        Statement s(reader_,
                    "SELECT coalesce(vl_versiyon, '?'), count(DISTINCT vl_user_local_id) FROM pelmora_app_opening"
                    " GROUP BY 1 ORDER BY 1");
        while (s.step()) d.versions[s.text(0)] = s.integer(1);
    }
    return d;
}

long long SqliteReportStore::rowCount(const std::string& table) {
    // A table name cannot be bound as a parameter and is joined into the SQL text, so only names
    // from the fixed list may pass.
    if (!isReportTable(table)) return -1;
    std::lock_guard lock(readMutex_);
    Statement s(reader_, "SELECT count(*) FROM " + table);
    return s.step() ? s.integer(0) : -1;
}

std::unique_ptr<ReportStore> openReportStore(const std::string& database, int batchMax, bool syncEveryCommit,
                                             ServerMetrics& metrics) {
    // Anything without one of these two prefixes is taken as a SQLite file name. syncEveryCommit
    // is passed on to the SQLite store alone.
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<PgReportStore>(database, batchMax, metrics);
    return std::make_unique<SqliteReportStore>(database, batchMax, syncEveryCommit, metrics);
}

}  // namespace pel::server
