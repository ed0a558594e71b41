// The PostgreSQL store against a throw-away cluster (scripts/pg-cluster.sh sets
// PELMORA_TEST_PG_URL; ctest runs these through it). Without one they are skipped.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "ServerFixture.h"

namespace pel::server::test {
namespace {

// A database of its own in the cluster, dropped with the object.
class PgDatabase {
public:
    // Without the environment variable url_ stays empty, which is what the skip macro and the
    // destructor test.
    PgDatabase() {
        const char* base = std::getenv("PELMORA_TEST_PG_URL");
        if (!base || !*base) return;
        base_ = base;
        std::random_device rd;
        // The name holds just lower-case letters, digits and underscores, so it can go into SQL
        // unquoted. The random number keeps test processes that share the cluster apart.
        name_ = "pelmora_test_" + std::to_string(rd() % 1000000000u);
        admin("CREATE DATABASE " + name_);
        // Swaps the database at the end of the URL for the new one: a base ending in "/postgres"
        // becomes one ending in "/pelmora_test_42". The last slash must therefore be the one
        // before the database name.
        const std::size_t slash = base_.rfind('/');
        url_ = base_.substr(0, slash + 1) + name_;
    }
    ~PgDatabase() {
        // FORCE ends sessions still open on the database, which would otherwise make PostgreSQL
        // refuse the drop. The statement goes through base_, since a session cannot drop the
        // database it is connected to.
        if (!url_.empty()) admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    }
    const std::string& url() const { return url_; }

private:
    // Runs one statement on a connection of its own, outside any transaction block, as CREATE
    // DATABASE and DROP DATABASE require.
    void admin(const std::string& sql) {
        PGconn* db = PQconnectdb(base_.c_str());
        PQclear(PQexec(db, sql.c_str()));
        PQfinish(db);
    }
    std::string base_, name_, url_;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the helper and the test would carry on.
#define SKIP_WITHOUT_POSTGRESQL(db)                                                                 \
    if ((db).url().empty())                                                                         \
    GTEST_SKIP() << "no PostgreSQL cluster: run through scripts/pg-cluster.sh (ctest does so when "  \
                    "PostgreSQL is installed)"

// True when an answer arrived and it was 200. The client is made anew for each call, so several
// threads can call this on one server.
bool send(RunningServer& server, const std::string& table, const FormFields& pairs, const std::string& player) {
    const auto r = server.client().Post("/add/", encodeForm(gameForm(table, pairs, player)),
                                        "application/x-www-form-urlencoded");
    return r && r->status == 200;
}

// The same posts into SQLite and into PostgreSQL give the same dashboard.
TEST(PgStore, TheSameReportsGiveTheSameDashboardAsSqlite) {
    // Declared before the servers, so it is destroyed after them and the database is dropped once
    // they have stopped.
    PgDatabase pg;
    SKIP_WITHOUT_POSTGRESQL(pg);
    ScratchDir dir;
    // The two settings differ in the database alone, so a difference between the dashboards comes
    // from the stores.
    ServerSettings sqlite = testSettings(dir.path()), postgres = sqlite;
    postgres.database = pg.url();
    RunningServer a(sqlite), b(postgres);
    std::string awkward;
    for (int c = 0; c < 256; ++c) awkward += static_cast<char>(c);  // NUL and broken UTF-8 included
    for (RunningServer* s : {&a, &b}) {
        SCOPED_TRACE(s == &a ? "sqlite" : "postgresql");
        // All three players start level 0 and then finish it in 30, 50 and 70 seconds, which gives
        // the median of 50 checked below.
        for (const char* p : {"a", "b", "c"}) ASSERT_TRUE(send(*s, "pelmora_game_playing", levelPairs(0, 0, 0), p));
        ASSERT_TRUE(send(*s, "pelmora_game_playing", levelPairs(0, 1, 30), "a"));
        ASSERT_TRUE(send(*s, "pelmora_game_playing", levelPairs(0, 1, 50), "b"));
        ASSERT_TRUE(send(*s, "pelmora_game_playing", levelPairs(0, 1, 70), "c"));
        // Level 1 gets a start and no finish, so the comparison also covers a level without any
        // times.
        ASSERT_TRUE(send(*s, "pelmora_game_playing", levelPairs(1, 0, 0), "a"));
        ASSERT_TRUE(send(*s, "pelmora_ads_showing", {{"level_no", "0"}, {"ads_info", awkward}}, "a"));
        ASSERT_TRUE(send(*s, "pelmora_rate_us", {{"star_count", "5"}}, "a"));
        ASSERT_TRUE(send(*s, "pelmora_rate_us", {{"star_count", "-2"}}, "b"));
        ASSERT_TRUE(send(*s, "pelmora_app_opening", {}, awkward));
        ASSERT_TRUE(send(*s, "pelmora_app_opening", {}, "b"));
        // Both markers differ from the fixture's, so this post must be refused by both servers and
        // add no row to either.
        const auto refused = s->client().Post("/add/", encodeForm(gameForm("pelmora_rate_us", {}, "x", "1", "2")),
                                              "application/x-www-form-urlencoded");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403);
    }
    const DashboardData x = a.store().dashboard(), y = b.store().dashboard();
    ASSERT_EQ(x.levels.size(), y.levels.size());
    for (const auto& [level, l] : x.levels) {
        SCOPED_TRACE(level);
        // Stops before at() would throw on a missing level. With equal sizes, finding each level
        // of one side in the other means both hold the same levels.
        ASSERT_TRUE(y.levels.count(level));
        EXPECT_EQ(l.started, y.levels.at(level).started);
        EXPECT_EQ(l.finished, y.levels.at(level).finished);
        EXPECT_EQ(l.medianSeconds, y.levels.at(level).medianSeconds);
        EXPECT_EQ(l.ads, y.levels.at(level).ads);
    }
    // Agreement alone could mean both are wrong, so one value is checked against a known answer:
    // the middle of 30, 50 and 70.
    EXPECT_EQ(y.levels.at(0).medianSeconds, 50);
    EXPECT_EQ(x.rateUs, y.rateUs);
    EXPECT_DOUBLE_EQ(x.meanStars, y.meanStars);
    EXPECT_EQ(x.versions, y.versions);
    ASSERT_EQ(x.days.size(), y.days.size());
    for (std::size_t i = 0; i < x.days.size(); ++i) {
        EXPECT_EQ(x.days[i].date, y.days[i].date);
        EXPECT_EQ(x.days[i].openings, y.days[i].openings);
        EXPECT_EQ(x.days[i].installs, y.days[i].installs);
    }
    // Row counts also catch rows that one store kept and the dashboard does not show.
    for (const char* table : kReportTables) EXPECT_EQ(a.store().rowCount(table), b.store().rowCount(table)) << table;
}

// The inner scope stops the first server before the second opens the same database, so what the
// second one knows can come from PostgreSQL alone. changeTuning moves settingNumber from its
// initial 125 to 126.
TEST(PgStore, TuningAndReportsOutliveARestartAndMigrationsRunOnce) {
    PgDatabase pg;
    SKIP_WITHOUT_POSTGRESQL(pg);
    ScratchDir dir;
    ServerSettings s = testSettings(dir.path());
    s.database = pg.url();
    {
        RunningServer server(s);
        ASSERT_TRUE(send(server, "pelmora_app_opening", {}, "p"));
        EXPECT_EQ(server.store().changeTuning(35, 120, 0).settingNumber, 126);
    }
    RunningServer server(s);
    // Counted before the next post, so the single row is the one from before the restart.
    EXPECT_EQ(server.store().rowCount("pelmora_app_opening"), 1);
    const auto r = server.client().Post("/add/", encodeForm(gameForm("pelmora_app_opening", {})),
                                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    // The answer to an opening carries the stored tuning: the arguments 35, 120 and 0 come back
    // under their keys, next to the raised number.
    EXPECT_EQ(nlohmann::json::parse(r->body),
              (nlohmann::json{{"settingNumber", 126},
                              {"reklamOyunSonuCikmaYuzdesi", 35},
                              {"reklamKacSaniyedeBirCiksin", 120},
                              {"isPublishertatics", 0}}));
}

TEST(PgStore, AReportLandsInThePartitionOfItsDay) {
    PgDatabase pg;
    SKIP_WITHOUT_POSTGRESQL(pg);
    ScratchDir dir;
    ServerSettings s = testSettings(dir.path());
    s.database = pg.url();
    RunningServer server(s);
    ASSERT_TRUE(send(server, "pelmora_rate_us", {{"star_count", "3"}}, "p"));
    PGconn* db = PQconnectdb(pg.url().c_str());
    // tableoid identifies the partition that physically holds a row, and the casts turn it into
    // the table's name.
    PGresult* r = PQexec(db, "SELECT tableoid::regclass::text, received_at FROM pelmora_rate_us");
    ASSERT_EQ(PQntuples(r), 1);
    const std::string partition = PQgetvalue(r, 0, 0);
    // received_at is in milliseconds and the partition day is in UTC. For example 86400000 becomes
    // 86400 seconds, which is 19700102, so the row belongs in pelmora_rate_us_19700102.
    const std::time_t at = static_cast<std::time_t>(std::atoll(PQgetvalue(r, 0, 1)) / 1000);
    // PQgetvalue points into the result, so both values are taken out before it is cleared.
    PQclear(r);
    PQfinish(db);
    std::tm utc{};
    gmtime_r(&at, &utc);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &utc);
    EXPECT_EQ(partition, std::string("pelmora_rate_us_") + day);
}

TEST(PgStore, ManyConcurrentReportsAreAllStoredOnce) {
    PgDatabase pg;
    SKIP_WITHOUT_POSTGRESQL(pg);
    ScratchDir dir;
    ServerSettings s = testSettings(dir.path());
    s.database = pg.url();
    s.threads = 16;
    RunningServer server(s);
    std::atomic<int> ok{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&, c] {
            const std::string player = std::to_string(c);
            // Eight clients send 25 reports each, 200 in all, and no two share both player and
            // level. The bool adds 1 for each 200 answer.
            for (int i = 0; i < 25; ++i) ok += send(server, "pelmora_game_playing", levelPairs(i, 0, 0), player);
        });
    // All clients must be done before the counts are read, and the threads use locals of this test
    // by reference.
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(ok.load(), 200);
    // Fewer rows would mean an acknowledged report was lost, more that one was stored twice.
    EXPECT_EQ(server.store().rowCount("pelmora_game_playing"), 200);
}

}  // namespace
}  // namespace pel::server::test
