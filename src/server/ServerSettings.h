#pragma once
#include <filesystem>
#include <string>

namespace pel::server {

// The operator's settings file (JSON). Secrets live here only: the two report markers and the
// dashboard password's argon2id hash (never the password).
struct ServerSettings {
    std::string listen = "127.0.0.1";
    int port = 8080;
    std::string basePath = "/";  // the game's base address path; reports go to basePath + "add/"
    std::string database = "pelmora-server.sqlite";  // a file, or postgresql://...
    std::string markerValue1;
    std::string markerValue2;
    std::string passwordHash;
    int threads = 32;                // workers; a keep-alive connection holds one while it is open
    int requestsPerSecond = 50;      // per client address; 0 switches the limit off
    int readTimeoutMs = 5000;        // a client silent this long in a request is cut off
    int writeTimeoutMs = 5000;
    int keepAliveSeconds = 5;
    int batchMax = 1000;             // reports per commit at most
    // true: every commit reaches the disk before its reports are answered (survives a power cut);
    // false: SQLite's WAL with synchronous=NORMAL, which survives the server being killed but
    // may lose the last commits to a power cut, for many times the throughput on slow disks.
    bool syncEveryCommit = true;
    int sessionHours = 12;
};

// Reads and checks the file; throws std::runtime_error with the key at fault.
ServerSettings loadServerSettings(const std::filesystem::path& file);

}  // namespace pel::server
