// pelmora-server: receives the game's reports, answers its opening post with the tuning and
// shows the dashboard. `pelmora-server --settings server.json`.
#include <signal.h>
#include <sodium.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "server/ReportServer.h"
#include "server/ReportStore.h"
#include "server/ServerMetrics.h"
#include "server/ServerSettings.h"

namespace {

// A signal handler receives no context of its own, so the running server is reached through this
// pointer. It is set only after a successful bind and cleared once run returns.
pel::server::ReportServer* g_server = nullptr;

void onSignal(int) {
    if (g_server) g_server->stop();
}

// Reads the password from standard input (a command-line argument would show in `ps`).
int hashPassword() {
    std::string password;
    std::getline(std::cin, password);
    // Also covers input that ends at once, since getline then leaves the string empty.
    if (password.empty()) {
        std::cerr << "pelmora-server: give the password on standard input\n";
        return 2;
    }
    char hash[crypto_pwhash_STRBYTES];
    // The result is a text that carries its own salt and cost limits, so it can go into
    // passwordHash as printed. A nonzero return usually means that the memory the hash needs could
    // not be had.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        std::cerr << "pelmora-server: out of memory while hashing\n";
        return 1;
    }
    // An ordinary fill of a buffer that is not read again may be dropped by the optimizer;
    // sodium_memzero is not.
    sodium_memzero(password.data(), password.size());
    std::cout << hash << "\n";
    return 0;
}

}  // namespace

// Ends with 2 when required input is missing, with 1 when starting or running fails, and with 0
// after a normal stop. Command-line errors leave through CLI11_PARSE with that library's own
// codes.
int main(int argc, char** argv) {
    CLI::App app{"Pelmora report server"};
    std::string settingsFile, database;
    // -1 means the option was not given, because 0 is a valid request for any free port.
    int port = -1;
    bool hash = false;
    app.add_option("--settings", settingsFile, "settings file (JSON)");
    app.add_option("--db", database, "database: a SQLite file (overrides the settings)");
    app.add_option("--port", port, "port to listen on, 0 for any free one (overrides the settings)")
        ->check(CLI::Range(0, 65535));
    app.add_flag("--hash-password", hash, "print the argon2id hash of the password read from standard input");
    CLI11_PARSE(app, argc, argv);

    // libsodium has to be initialized before the hashing and the random tokens use it. It returns
    // 1 if that was already done, so only a negative value is a failure.
    if (sodium_init() < 0) {
        std::cerr << "pelmora-server: libsodium failed to start\n";
        return 1;
    }
    // Comes before the settings check, so an operator can make the hash before a settings file
    // exists.
    if (hash) return hashPassword();
    if (settingsFile.empty()) {
        std::cerr << "pelmora-server: --settings FILE is required\n";
        return 2;
    }
    try {
        pel::server::ServerSettings settings = pel::server::loadServerSettings(settingsFile);
        // The overrides go in after the file has been read and checked, so the file must be valid
        // by itself even when both options are given.
        if (!database.empty()) settings.database = database;
        if (port >= 0) settings.port = port;
        // The order of these three matters: the store and the server refer to metrics, and the
        // server refers to the store. Locals are destroyed in reverse, so each outlives its users.
        pel::server::ServerMetrics metrics;
        auto store = pel::server::openReportStore(settings.database, settings.batchMax, settings.syncEveryCommit, metrics);
        pel::server::ReportServer server(settings, *store, metrics);
        const int bound = server.bind();
        if (bound < 0) {
            std::cerr << "pelmora-server: cannot listen on " << settings.listen << ":" << settings.port << "\n";
            return 1;
        }
        // Set before the handlers are installed, so the first signal they catch already finds the
        // server.
        g_server = &server;
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
        // The first line says where it listens, for scripts that start it on a free port.
        std::printf("pelmora-server listening on http://%s:%d/\n", settings.listen.c_str(), bound);
        std::fflush(stdout);
        server.run();
        g_server = nullptr;
        // The store's destructor writes whatever is still queued before the process ends.
    } catch (const std::exception& e) {
        std::cerr << "pelmora-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
