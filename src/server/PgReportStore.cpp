/*
 * Stores reports and the tuning setting in PostgreSQL over two connections. The constructor
 * connects both, brings the schema up to date, loads the tuning into memory and starts the
 * group-commit thread last. From then on writer_ belongs to that thread, which calls commitBatch()
 * with each batch, while reader_ serves the dashboard, the row counts and tuning changes under
 * readMutex_. Database errors travel as exceptions thrown by Result; commitBatch() turns them into
 * false for the waiting callers, and the other methods let them through.
 */
#include "server/PgReportStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace pel::server {
namespace {

// The same numbered migrations as the SQLite store, in PostgreSQL's words.
std::vector<std::string> migrations() {
    // Position decides the version: entry v - 1 is migration v. An applied entry is not run again,
    // so schema changes belong in a new entry at the end.
    std::vector<std::string> list;
    std::string reports;
    for (const char* table : kReportTables) {
        const std::string t = table;
        // Partitioned by the day received (UTC), so an old day is dropped as one table; the writer
        // makes each day's partition before its first report, the default one catches the rest.
        reports += "CREATE TABLE " + t +
                   " (id BIGSERIAL, received_at BIGINT NOT NULL,"
                   " vl_platform TEXT, vl_user_local_id TEXT, vl_versiyon BIGINT, vl_user_device_date TEXT,"
                   " vl_versiyon_ilk BIGINT, vl_user_other TEXT, vl_acilis_sayisi BIGINT, vl_language TEXT,"
                   " pairs JSONB NOT NULL, PRIMARY KEY (id, received_at)) PARTITION BY RANGE (received_at);"
                   "CREATE TABLE " +
                   t + "_default PARTITION OF " + t +
                   " DEFAULT;"
                   "CREATE INDEX " +
                   t + "_received ON " + t +
                   " (received_at);"
                   "CREATE INDEX " +
                   t + "_player ON " + t + " (vl_user_local_id);";
    }
    list.push_back(reports);
    // The CHECK allows a single row, with id 1, which is the row that the constructor reads and
    // changeTuning() updates.
    list.push_back(
        "CREATE TABLE tuning (id INTEGER PRIMARY KEY CHECK (id = 1), settingNumber INTEGER NOT NULL,"
        " reklamOyunSonuCikmaYuzdesi INTEGER NOT NULL, reklamKacSaniyedeBirCiksin INTEGER NOT NULL,"
        " isPublishertatics INTEGER NOT NULL, changed_at BIGINT NOT NULL);"
        "INSERT INTO tuning VALUES (1, 125, 0, 300, 1, 0);");
    return list;
}

// A result that clears itself; throws unless it is of the wanted status.
class Result {
public:
    // When a constructor throws, the destructor does not run, so the result has to be cleared here
    // before the throw.
    Result(PGconn* db, PGresult* r, ExecStatusType want) : r_(r) {
        if (PQresultStatus(r_) != want) {
            const std::string why = PQerrorMessage(db);
            PQclear(r_);
            throw std::runtime_error("PostgreSQL: " + why);
        }
    }
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int rows() const { return PQntuples(r_); }
    // Copies the value, since libpq's pointer dies with the result. A NULL reads as an empty
    // string, and as 0 through integer(); null() tells them apart.
    std::string text(int row, int col) const { return PQgetvalue(r_, row, col); }
    long long integer(int row, int col) const { return std::atoll(PQgetvalue(r_, row, col)); }
    bool null(int row, int col) const { return PQgetisnull(r_, row, col); }

private:
    PGresult* r_;
};

// For commands that return no rows. PQexec accepts several statements joined by semicolons and
// stops at the first error, which lets a whole migration go in one call.
void exec(PGconn* db, const std::string& sql) { Result(db, PQexec(db, sql.c_str()), PGRES_COMMAND_OK); }

// Result cannot be copied; returning it as a temporary builds it directly in the caller, so it is
// cleared just once.
Result query(PGconn* db, const std::string& sql) { return Result(db, PQexec(db, sql.c_str()), PGRES_TUPLES_OK); }

// Parameters go as text and the server infers their types. A null pointer in params is an SQL
// NULL.
Result queryParams(PGconn* db, const std::string& sql, const std::vector<const char*>& params) {
    return Result(
        db, PQexecParams(db, sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(), nullptr, nullptr, 0),
        PGRES_TUPLES_OK);
}

PGconn* connect(const std::string& url) {
    PGconn* db = PQconnectdb(url.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        // The address may carry a password: only the server's words are repeated.
        const std::string why = PQerrorMessage(db);
        // libpq hands back a connection object even when connecting fails, and it still has to be
        // freed, after its message has been copied.
        PQfinish(db);
        throw std::runtime_error("cannot connect to PostgreSQL: " + why);
    }
    return db;
}

// PostgreSQL text holds neither NUL nor broken UTF-8, which a report's values may carry; both
// become U+FFFD rather than losing the whole batch.
std::string cleanText(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    static const std::string kReplacement = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes. Zero marks a
        // byte that cannot start a character.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= in.size() && c != 0;
        for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(in[i + k]) >> 6) == 2;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII.
        if (ok && len == 2) ok = c >= 0xC2;
        if (ok && len == 3) {
            const auto c1 = static_cast<unsigned char>(in[i + 1]);
            // After 0xE0, a second byte below 0xA0 is an overlong form; after 0xED, one from 0xA0
            // up is a surrogate.
            ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
        }
        if (ok && len == 4) {
            const auto c1 = static_cast<unsigned char>(in[i + 1]);
            // After 0xF0, a second byte below 0x90 is overlong; after 0xF4, one from 0x90 up lies
            // beyond U+10FFFF.
            ok = c <= 0xF4 && !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (ok) {
            out.append(in, i, len);
            i += len;
        } else {
            out += kReplacement;
            // Only one byte is skipped, so a good character right after a broken one is still
            // found.
            ++i;
        }
    }
    return out;
}

std::string cleanPairs(const std::string& json) {
    // With the last argument false, bad JSON gives a discarded value in place of an exception.
    // That is not an object, so it is stored as an empty one.
    const nlohmann::json in = nlohmann::json::parse(json, nullptr, false);
    if (!in.is_object()) return "{}";
    // JSON can carry a NUL as an escape, which jsonb refuses, so names and values are both
    // cleaned. Values that are not strings are kept as their JSON text: 5 becomes "5".
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : in.items())
        out[cleanText(k)] = cleanText(v.is_string() ? v.get<std::string>() : v.dump());
    return out.dump();
}

// A whole number from a JSON text field, or NULL: a stray value must not fail the whole query.
std::string number(const char* field) {
    // Eighteen digits always fit a bigint, so the cast cannot overflow: "12" gives 12, while "1.5"
    // and a missing field give NULL. The field name is pasted into the SQL, so pass literals only.
    return std::string("(CASE WHEN pairs->>'") + field + "' ~ '^-?[0-9]{1,18}$' THEN (pairs->>'" + field +
           "')::bigint END)";
}

}  // namespace

// Each row uses ten parameters, so the limit of 5000 reports makes at most 50000 in one statement,
// below the 65535 that PostgreSQL's protocol allows. The callback captures this, but cannot run
// before commits_.start() at the end.
PgReportStore::PgReportStore(const std::string& url, int batchMax, ServerMetrics& metrics)
    : metrics_(metrics),
      commits_(static_cast<std::size_t>(std::clamp(batchMax, 1, 5000)), metrics,
               [this](std::deque<Pending>& batch) { return commitBatch(batch); }) {
    writer_ = connect(url);
    try {
        reader_ = connect(url);
        // Two servers starting together must not both run a migration.
        query(writer_, "SELECT pg_advisory_lock(7403)");
        // Runs once the advisory lock is held. That lock belongs to the session, so closing the
        // connection on the error path also releases it.
        exec(writer_, "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT)");
        const long long applied =
            query(writer_, "SELECT coalesce(max(version), 0) FROM schema_migrations").integer(0, 0);
        const std::vector<std::string> list = migrations();
        // Refuses a schema with more migrations than this list knows, before anything in it is
        // changed.
        if (applied > static_cast<long long>(list.size()))
            throw std::runtime_error("the database was made by a newer server (migration " + std::to_string(applied) +
                                     ")");
        for (std::size_t v = static_cast<std::size_t>(applied) + 1; v <= list.size(); ++v) {
            // PostgreSQL can roll back table changes, so a migration and its version row are
            // stored together or not at all. With 1 applied and 2 in the list, only number 2 runs.
            exec(writer_, "BEGIN");
            try {
                exec(writer_, list[v - 1]);
                exec(writer_, "INSERT INTO schema_migrations VALUES (" + std::to_string(v) + ", " +
                                  std::to_string(wallClockMs()) + ")");
                exec(writer_, "COMMIT");
            } catch (...) {
                // The outcome of the rollback is ignored, so that the first error is the one that
                // reaches the caller.
                PQclear(PQexec(writer_, "ROLLBACK"));
                throw;
            }
        }
        query(writer_, "SELECT pg_advisory_unlock(7403)");
        const Result t = query(reader_,
                               "SELECT settingNumber, reklamOyunSonuCikmaYuzdesi, reklamKacSaniyedeBirCiksin,"
                               " isPublishertatics FROM tuning WHERE id = 1");
        if (t.rows() == 1)
            tuning_ = Tuning{static_cast<int>(t.integer(0, 0)), static_cast<int>(t.integer(0, 1)),
                             static_cast<int>(t.integer(0, 2)), static_cast<int>(t.integer(0, 3))};
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the connections
        // are closed here.
        PQfinish(reader_);
        PQfinish(writer_);
        throw;
    }
    // Has to come last: the new thread uses writer_, and a libpq connection must not be used by
    // two threads at once.
    commits_.start();
}

PgReportStore::~PgReportStore() {
    // Stopping first lets the thread write what is still queued, which needs writer_ open.
    commits_.stop();
    PQfinish(reader_);
    PQfinish(writer_);
}

bool PgReportStore::add(Report report) { return commits_.add(std::move(report)); }

void PgReportStore::ensureDay(PGconn* db, const std::string& table, long long receivedMs) {
    static constexpr long long kDayMs = 86400000;
    // Rounds down for times before 1970 too: -1 becomes -86400000 / 86400000, which is day -1,
    // where plain division would give 0.
    const long long day = (receivedMs >= 0 ? receivedMs : receivedMs - kDayMs + 1) / kDayMs;
    const std::string key = table + "#" + std::to_string(day);
    if (knownDays_.count(key)) return;
    const std::time_t start = static_cast<std::time_t>(day * 86400);
    std::tm utc{};
    gmtime_r(&start, &utc);
    char name[16];
    // Names the partition by its UTC date: day 19723 gives 20240101. The upper bound of a range is
    // exclusive, so neighbouring days meet without overlapping.
    std::strftime(name, sizeof name, "%Y%m%d", &utc);
    // Names and bounds are made here from the clock, never from a request.
    exec(db, "CREATE TABLE IF NOT EXISTS " + table + "_" + name + " PARTITION OF " + table + " FOR VALUES FROM (" +
                 std::to_string(day * kDayMs) + ") TO (" + std::to_string((day + 1) * kDayMs) + ")");
    // Remembered only after the statement succeeded, so a failed day is tried again with the next
    // batch that needs it.
    knownDays_.insert(key);
}

bool PgReportStore::commitBatch(std::deque<Pending>& batch) {
    // A lost connection is tried once more before the batch is given up.
    if (PQstatus(writer_) != CONNECTION_OK) PQreset(writer_);
    // Holds pointers into batch, which must not change while they are in use.
    std::map<std::string, std::vector<const Pending*>> byTable;
    for (const Pending& p : batch) byTable[p.report.table].push_back(&p);
    // Done before BEGIN on purpose: a failed statement inside the transaction would abort it, and
    // the inserts with it.
    try {
        for (const auto& [table, rows] : byTable)
            for (const Pending* p : rows) ensureDay(writer_, table, p->report.receivedMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora-server: %s (the reports go to the default partition)\n", e.what());
    }
    // One table: its single statement is a transaction of its own, one round trip in place of three.
    const bool oneStatement = byTable.size() == 1;
    try {
        if (!oneStatement) exec(writer_, "BEGIN");
        for (const auto& [table, rows] : byTable) {
            // The table name comes from the fixed list, never from the request; values are parameters.
            std::string sql = "INSERT INTO " + table +
                              " (received_at, vl_platform, vl_user_local_id, vl_versiyon, vl_user_device_date,"
                              " vl_versiyon_ilk, vl_user_other, vl_acilis_sayisi, vl_language, pairs) VALUES ";
            std::vector<std::string> texts;
            texts.reserve(rows.size() * 10);
            std::vector<const char*> params;
            params.reserve(rows.size() * 10);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const Report& rep = rows[r]->report;
                sql += r ? ",(" : "(";
                // Numbers the placeholders on through the rows: the second row gets $11 to $20.
                for (int c = 0; c < 10; ++c) sql += (c ? ",$" : "$") + std::to_string(r * 10 + c + 1);
                sql += ")";
                texts.push_back(std::to_string(rep.receivedMs));
                // Each row must add exactly ten texts, the time, eight standard values and the
                // pairs, because the loop below finds them at r * 10 + c. An absent value adds an
                // empty string to hold its place.
                for (std::size_t k = 0; k < kStandardValues.size(); ++k)
                    texts.push_back(rep.standard[k] ? cleanText(*rep.standard[k]) : std::string());
                texts.push_back(cleanPairs(rep.pairsJson));
            }
            // A second pass, because texts must be complete before pointers into its strings are
            // taken.
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t c = 0; c < 10; ++c) {
                    // Columns 1 to 8 are the standard values; an absent one is sent as NULL and
                    // not as its empty placeholder.
                    const bool isNull = c >= 1 && c <= 8 && !rows[r]->report.standard[c - 1];
                    params.push_back(isNull ? nullptr : texts[r * 10 + c].c_str());
                }
            Result(writer_,
                   PQexecParams(writer_, sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(), nullptr,
                                nullptr, 0),
                   PGRES_COMMAND_OK);
        }
        if (!oneStatement) exec(writer_, "COMMIT");
        // Reached only once the data is committed, since this answer releases the waiting callers.
        // With several tables, the batch is stored as a whole or not at all.
        return true;
    } catch (const std::exception& e) {
        if (!oneStatement) PQclear(PQexec(writer_, "ROLLBACK"));
        std::fprintf(stderr, "pelmora-server: a batch of %zu reports was not stored: %s\n", batch.size(), e.what());
        return false;
    }
}

// Answers from memory without a query; it waits only while another thread holds tuningMutex_, as
// changeTuning() does during its update.
Tuning PgReportStore::tuning() {
    std::lock_guard lock(tuningMutex_);
    return tuning_;
}

Tuning PgReportStore::changeTuning(int percent, int intervalSeconds, int publisher) {
    // Takes tuningMutex_ before readMutex_; code that needs both must keep this order or risk a
    // deadlock. Holding the first throughout keeps two changes from starting from the same
    // setting.
    std::lock_guard tl(tuningMutex_);
    std::lock_guard rl(readMutex_);
    if (PQstatus(reader_) != CONNECTION_OK) PQreset(reader_);
    const Tuning next = tuning_.next(percent, intervalSeconds, publisher);
    const std::string n = std::to_string(next.settingNumber), p = std::to_string(percent),
                      i = std::to_string(intervalSeconds), u = std::to_string(publisher),
                      at = std::to_string(wallClockMs());
    // RETURNING makes the UPDATE answer with rows, the status that queryParams() expects; without
    // it, a successful update would throw.
    queryParams(
        reader_,
        "UPDATE tuning SET settingNumber = $1, reklamOyunSonuCikmaYuzdesi = $2, reklamKacSaniyedeBirCiksin = $3,"
        " isPublishertatics = $4, changed_at = $5 WHERE id = 1 RETURNING id",
        {n.c_str(), p.c_str(), i.c_str(), u.c_str(), at.c_str()});
    // Changed only after the database accepted the update, so a throw above leaves the old setting
    // in force.
    tuning_ = next;
    return next;
}

DashboardData PgReportStore::dashboard() {
    std::lock_guard lock(readMutex_);
    // PQstatus tells what the client last learned and does not ask the server, so a silently
    // dropped link shows up as a failed query first and is reset on the next call.
    if (PQstatus(reader_) != CONNECTION_OK) PQreset(reader_);
    DashboardData d;
    {
        const Result r =
            query(reader_,
                  "SELECT to_char(to_timestamp(received_at / 1000.0) AT TIME ZONE 'UTC', 'YYYY-MM-DD') AS day,"
                  " count(*), count(*) FILTER (WHERE vl_acilis_sayisi = 1) FROM pelmora_app_opening"
                  " GROUP BY day ORDER BY day DESC LIMIT 60");
        // The query picks the newest 60 days by sorting downwards; walking it backwards puts the
        // oldest first, as the chart draws from left to right.
        for (int i = r.rows() - 1; i >= 0; --i) d.days.push_back({r.text(i, 0), r.integer(i, 1), r.integer(i, 2)});
    }
    const std::string level = number("level_no");
    {
        const Result r = query(reader_, "SELECT coalesce(" + level +
                                            ", 0), pairs->>'level_status', count(DISTINCT vl_user_local_id)"
                                            " FROM pelmora_game_playing GROUP BY 1, 2");
        // Status "0" fills started and "1" fills finished, each counting a player once per level
        // however often they played. Rows without a readable level number gather under level 0.
        for (int i = 0; i < r.rows(); ++i) {
            if (r.text(i, 1) == "0") d.levels[r.integer(i, 0)].started = r.integer(i, 2);
            if (r.text(i, 1) == "1") d.levels[r.integer(i, 0)].finished = r.integer(i, 2);
        }
    }
    {
        // percentile_disc returns a value that really occurs: for 10, 20, 30 and 40 seconds it
        // gives 20. Levels that nobody finished are not in the result and keep the default
        // medianSeconds.
        const Result r =
            query(reader_, "SELECT coalesce(" + level + ", 0), percentile_disc(0.5) WITHIN GROUP (ORDER BY coalesce(" +
                               number("level_time") +
                               ", 0)) FROM pelmora_game_playing"
                               " WHERE pairs->>'level_status' = '1' GROUP BY 1");
        for (int i = 0; i < r.rows(); ++i) d.levels[r.integer(i, 0)].medianSeconds = r.integer(i, 1);
    }
    {
        const Result r =
            query(reader_, "SELECT coalesce(" + level + ", 0), count(*) FROM pelmora_ads_showing GROUP BY 1");
        for (int i = 0; i < r.rows(); ++i) d.levels[r.integer(i, 0)].ads = r.integer(i, 1);
    }
    {
        const Result r = query(
            reader_, "SELECT coalesce(" + number("star_count") + ", 0), count(*) FROM pelmora_rate_us GROUP BY 1");
        long long stars = 0, answers = 0;
        for (int i = 0; i < r.rows(); ++i) {
            d.rateUs[r.integer(i, 0)] = r.integer(i, 1);
            // Negative answers are counted in rateUs but kept out of the mean. Three answers of 5
            // stars and one of 1 give 16 / 4 = 4.00.
            if (r.integer(i, 0) >= 0) stars += r.integer(i, 0) * r.integer(i, 1), answers += r.integer(i, 1);
        }
        d.meanStars = answers ? static_cast<double>(stars) / static_cast<double>(answers) : 0.0;
    }
    {
        // A player seen on two versions counts once under each; openings without a version come
        // under "?".
        const Result r = query(reader_,
                               "SELECT coalesce(vl_versiyon::text, '?'), count(DISTINCT vl_user_local_id)"
                               " FROM pelmora_app_opening GROUP BY 1 ORDER BY 1");
        for (int i = 0; i < r.rows(); ++i) d.versions[r.text(i, 0)] = r.integer(i, 1);
    }
    return d;
}

long long PgReportStore::rowCount(const std::string& table) {
    // The name is pasted into the SQL below, so only known report tables get through; others give
    // -1.
    if (!isReportTable(table)) return -1;
    std::lock_guard lock(readMutex_);
    if (PQstatus(reader_) != CONNECTION_OK) PQreset(reader_);
    return query(reader_, "SELECT count(*) FROM " + table).integer(0, 0);
}

}  // namespace pel::server
