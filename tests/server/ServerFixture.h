/*
 * Runs a real report server inside the test process and builds the forms that tests post to it.
 * testSettings points the settings at a database file in a ScratchDir, RunningServer opens that
 * store and serves it on a thread of its own, and client() connects to whatever port it got.
 * gameForm lays out a form that encodeForm turns into a request body. Declare the ScratchDir
 * before the server, so the folder is removed after the store in it is closed.
 */
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "server/FormParser.h"
#include "server/ReportServer.h"
#include "server/ReportStore.h"
#include "server/ServerMetrics.h"

namespace pel::server::test {

inline constexpr const char* kMarker1 = "24680";
inline constexpr const char* kMarker2 = "13579";
inline constexpr const char* kPassword = "correct horse";

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("pelmora-server-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, since an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The cheapest argon2id hash, so tests do not spend seconds in the key derivation.
inline std::string quickHash(const std::string& password) {
    char hash[crypto_pwhash_STRBYTES];
    // sodium_init gives 1 when the library is already set up, so just a negative result is a
    // failure and repeated calls are fine. On failure the hash is an empty string.
    if (sodium_init() < 0 || crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                                               crypto_pwhash_MEMLIMIT_MIN) != 0)
        return {};
    return hash;
}

inline ServerSettings testSettings(const std::filesystem::path& dir) {
    ServerSettings s;
    // Port 0 lets the system pick a free one, so tests can run side by side; RunningServer keeps
    // the port that bind() reports.
    s.port = 0;
    s.database = (dir / "reports.sqlite").string();
    s.markerValue1 = kMarker1;
    s.markerValue2 = kMarker2;
    s.passwordHash = quickHash(kPassword);
    s.threads = 8;
    // Zero turns the rate limit off, so tests that post quickly are not answered with 429.
    s.requestsPerSecond = 0;
    s.readTimeoutMs = 300;  // short, so a stalled client is cut off quickly
    s.writeTimeoutMs = 2000;
    s.keepAliveSeconds = 1;
    return s;
}

// The server in this process on 127.0.0.1 at a free port, over a fresh SQLite file.
class RunningServer {
public:
    // The store comes first because the server works on it, and bind() runs before the thread
    // starts so that the port is known when the constructor returns. The wait at the end gives up
    // after 2000 sleeps of 1 ms, about two seconds.
    explicit RunningServer(const ServerSettings& settings) {
        store_ = openReportStore(settings.database, settings.batchMax, settings.syncEveryCommit, metrics_);
        server_ = std::make_unique<ReportServer>(settings, *store_, metrics_);
        port_ = server_->bind();
        thread_ = std::thread([this] { server_->run(); });
        // stop() before the accept loop runs would be missed.
        for (int i = 0; i < 2000 && !server_->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes run() return, and then the thread can be joined; destroying a thread that is
    // still joinable would end the program.
    ~RunningServer() {
        server_->stop();
        thread_.join();
    }
    int port() const { return port_; }
    ReportStore& store() { return *store_; }
    ServerMetrics& metrics() { return metrics_; }
    // Gives a new client with its own connection at each call. The timeouts make a server that
    // hangs fail the test instead of blocking it.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(10, 0);
        c.set_write_timeout(5, 0);
        return c;
    }

private:
    // Members are destroyed from the last to the first, so the server goes before the store it
    // uses, and the metrics that both report to go after them.
    ServerMetrics metrics_;
    std::unique_ptr<ReportStore> store_;
    std::unique_ptr<ReportServer> server_;
    std::thread thread_;
    int port_ = -1;
};

// A report as the game builds it: "tb", the pairs, the eight standard values, the markers.
inline FormFields gameForm(const std::string& table, const FormFields& pairs, const std::string& player = "player-1",
                           const std::string& marker1 = kMarker1, const std::string& marker2 = kMarker2) {
    // Tests edit the form by index, so the layout matters: "tb" is at 0, and pair k, counted from
    // 0, has its name at 1 + 2k and its value at 2 + 2k. The second pair's value is thus at 4. The
    // caller's pairs come before the standard ones.
    FormFields form{{"tb", table}};
    FormFields all = pairs;
    const FormFields standard{{"vl_platform", "Linux"},
                              {"vl_user_local_id", player},
                              {"vl_versiyon", "3"},
                              {"vl_user_device_date", "1/3/2027 8:40:00 AM"},
                              {"vl_versiyon_ilk", "2"},
                              {"vl_user_other", "Device Name:box;Device Type:Desktop;Device Model:x;"},
                              {"vl_acilis_sayisi", "1"},
                              {"vl_language", "English"}};
    all.insert(all.end(), standard.begin(), standard.end());
    for (const auto& [n, v] : all) {
        form.emplace_back("names[]", n);
        form.emplace_back("values[]", v);
    }
    form.emplace_back("zb[]", marker1);
    form.emplace_back("zb[]", marker2);
    return form;
}

// Tests post status 0 for a level begun and status 1, with the seconds it took, for a level
// finished.
inline FormFields levelPairs(int level, int status, int seconds) {
    return {{"puzzle_name", "cat"},         {"puzzle_count", "16"},
            {"level_no", std::to_string(level)}, {"level_other", ""},
            {"level_status", std::to_string(status)}, {"level_time", std::to_string(seconds)}};
}

}  // namespace pel::server::test
