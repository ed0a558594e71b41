// Load on the report server: many reports from keep-alive connections on loopback, then the
// throughput, the latency percentiles and (with --db) the rows stored against the posts
// acknowledged. Not a test: it prints figures.
#include <httplib.h>
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "server/FormParser.h"

namespace {

// Builds one report as a form-encoded body. The record's fields travel as repeated names[] and
// values[] entries, appended in turn so the nth name stands beside the nth value; the two markers
// follow as a pair of zb[] entries.
std::string reportBody(int connection, int i, const std::string& m1, const std::string& m2) {
    using pel::server::FormFields;
    // The values vary with the report number, so the load is not one body repeated. For connection
    // 3 and i = 95: level_no is 95 % 40 = 15, the status is 1, the time is 30 + 95 % 90 = 35 and
    // the user is load-3-1 (95 / 80 = 1). An even i gives status 0 and time 0.
    const FormFields pairs{{"puzzle_name", "cadi"},
                           {"puzzle_count", "16"},
                           {"level_no", std::to_string(i % 40)},
                           {"level_other", ""},
                           {"level_status", std::to_string(i % 2)},
                           {"level_time", std::to_string(i % 2 ? 30 + i % 90 : 0)},
                           {"vl_platform", "Linux"},
                           {"vl_user_local_id", "load-" + std::to_string(connection) + "-" + std::to_string(i / 80)},
                           {"vl_versiyon", "1"},
                           {"vl_user_device_date", "1/3/2027 9:00:00 AM"},
                           {"vl_versiyon_ilk", "1"},
                           {"vl_user_other", "Device Name:load;Device Type:Desktop;Device Model:bench;"},
                           {"vl_acilis_sayisi", "1"},
                           {"vl_language", "English"}};
    FormFields form{{"tb", "pelmora_game_playing"}};
    for (const auto& [n, v] : pairs) {
        form.emplace_back("names[]", n);
        form.emplace_back("values[]", v);
    }
    form.emplace_back("zb[]", m1);
    form.emplace_back("zb[]", m2);
    return pel::server::encodeForm(form);
}

// Returns -1 when the file can't be opened or the query fails, so an unreadable database is told
// apart from an empty table, which gives 0. Opening read-only also keeps a mistyped path from
// creating a new file.
long long storedRows(const std::string& file) {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM pelmora_game_playing", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        // The statement has to go before the connection: sqlite3_close refuses to close while one
        // is outstanding. Finalizing null, as after a failed prepare, does nothing.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Report server load"};
    int port = 0, connections = 64, reports = 200000;
    std::string marker1, marker2, db;
    app.add_option("--port", port, "the server's port on 127.0.0.1")->check(CLI::Range(1, 65535));
    app.add_option("--connections", connections)->check(CLI::Range(1, 1024));
    app.add_option("--reports", reports)->check(CLI::Range(1, 10000000));
    app.add_option("--marker1", marker1);
    app.add_option("--marker2", marker2);
    bool countOnly = false;
    app.add_option("--db", db, "the server's SQLite file: count the rows it holds at the end");
    app.add_flag("--count-only", countOnly, "only count the rows in --db");
    CLI11_PARSE(app, argc, argv);
    if (countOnly) {
        std::printf("rows stored %lld\n", storedRows(db));
        return 0;
    }

    // Shared by all the threads: each fetch_add hands out a different report number, so faster
    // connections simply take more of them.
    std::atomic<int> next{0};
    std::atomic<long long> acknowledged{0}, failed{0};
    // One list per connection, sized before the threads start and never resized while they run, so
    // each thread appends to its own without a lock.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        // c is captured by value because the loop goes on changing it; everything else is by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(2, 0);
            client.set_read_timeout(10, 0);
            int failuresInARow = 0;
            // Stops when all reports are handed out, or after a run of failures (the server gone).
            // A failed post is sent again, as a patient client would; a run of failures means the
            // server is gone.
            for (int i; (i = next.fetch_add(1)) < reports && failuresInARow < 20;) {
                const std::string body = reportBody(c, i, marker1, marker2);
                // The body stays the same across retries. A post that timed out counts as failed
                // here even if the server did receive it.
                while (failuresInARow < 20) {
                    const auto t0 = std::chrono::steady_clock::now();
                    const auto r = client.Post("/add/", body, "application/x-www-form-urlencoded");
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                    // r is empty when no response came, so it is tested before the status is read.
                    // Only acknowledged posts enter the latencies; t0 restarts at each attempt,
                    // which leaves earlier failures and pauses out.
                    if (r && r->status == 200) {
                        acknowledged.fetch_add(1);
                        latencies[static_cast<std::size_t>(c)].push_back(ms);
                        failuresInARow = 0;
                        break;
                    }
                    failed.fetch_add(1);
                    ++failuresInARow;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // Needs the sorted list. The index is rounded down: with 200 samples p99 reads 0.99 * 199 =
    // 197.01, so all[197]. The empty case comes first because size() - 1 would wrap around.
    const auto pct = [&](double p) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(p * (all.size() - 1))]; };
    std::printf("connections %d  acknowledged %lld  failed attempts %lld  in %.2f s  =  %.0f reports/s\n", connections,
                acknowledged.load(), failed.load(), seconds, static_cast<double>(acknowledged.load()) / seconds);
    std::printf("latency ms  p50 %.2f  p99 %.2f  max %.2f\n", pct(0.50), pct(0.99), all.empty() ? 0.0 : all.back());
    if (!db.empty()) std::printf("rows stored %lld\n", storedRows(db));
    return 0;
}
