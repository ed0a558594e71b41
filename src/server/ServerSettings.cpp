/*
 * Turns the operator's JSON file into a checked ServerSettings, or throws at the first key that
 * fails. loadServerSettings starts from the struct's defaults and lets readText and readInt
 * overwrite only the keys present, so an absent key keeps its default. Checks on the merged result
 * follow, and they also catch required values that have no usable default.
 */
#include "server/ServerSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pel::server {
namespace {

using Json = nlohmann::json;

void readText(const Json& j, const char* key, std::string& into) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) throw std::runtime_error(std::string(key) + " must be a string");
    into = j[key].get<std::string>();
}

// Takes whole numbers only, so 8080.0 is refused although it equals 8080. Both bounds are allowed
// values.
void readInt(const Json& j, const char* key, int& into, int lo, int hi) {
    if (!j.contains(key)) return;
    if (!j[key].is_number_integer()) throw std::runtime_error(std::string(key) + " must be a whole number");
    // Held as long long until the range check is done: 4294967376 cast straight to int would
    // usually wrap to 80 and pass as a port.
    const long long v = j[key].get<long long>();
    if (v < lo || v > hi)
        throw std::runtime_error(std::string(key) + " must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    into = static_cast<int>(v);
}

}  // namespace

ServerSettings loadServerSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // With exceptions switched off, malformed JSON gives a discarded value, which is not an
    // object, so the next check reports it together with arrays and bare values.
    const Json j = Json::parse(in, nullptr, false);
    if (!j.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
    ServerSettings s;
    readText(j, "listen", s.listen);
    readInt(j, "port", s.port, 0, 65535);
    readText(j, "basePath", s.basePath);
    readText(j, "database", s.database);
    readText(j, "markerValue1", s.markerValue1);
    readText(j, "markerValue2", s.markerValue2);
    readText(j, "passwordHash", s.passwordHash);
    readInt(j, "threads", s.threads, 1, 1024);
    readInt(j, "requestsPerSecond", s.requestsPerSecond, 0, 1000000);
    readInt(j, "readTimeoutMs", s.readTimeoutMs, 10, 600000);
    readInt(j, "writeTimeoutMs", s.writeTimeoutMs, 10, 600000);
    readInt(j, "keepAliveSeconds", s.keepAliveSeconds, 1, 3600);
    readInt(j, "batchMax", s.batchMax, 1, 100000);
    readInt(j, "sessionHours", s.sessionHours, 1, 24 * 30);
    if (j.contains("syncEveryCommit")) {
        if (!j["syncEveryCommit"].is_boolean()) throw std::runtime_error("syncEveryCommit must be true or false");
        s.syncEveryCommit = j["syncEveryCommit"].get<bool>();
    }
    // The empty test must come first, as front() and back() need a character. A lone "/" passes,
    // being both first and last.
    if (s.basePath.empty() || s.basePath.front() != '/' || s.basePath.back() != '/')
        throw std::runtime_error("basePath must start and end with /");
    if (s.markerValue1.empty() || s.markerValue2.empty())
        throw std::runtime_error("markerValue1 and markerValue2 must be set (the game's zb[] values)");
    // rfind from position 0 is a prefix test. The default is empty, so a missing key ends here
    // too.
    if (s.passwordHash.rfind("$argon2id$", 0) != 0)
        throw std::runtime_error("passwordHash must be an argon2id hash (pelmora-server --hash-password)");
    if (s.database.empty()) throw std::runtime_error("database must be set");
    return s;
}

}  // namespace pel::server
