/*
 * Keeps the dashboard sessions in memory, so a restart forgets them all. begin makes a visitor's
 * session, find looks it up on later requests, logIn swaps it for a logged-in one and end removes
 * it; these four share entries_ and hold mutex_ while they touch it. The expiry is fixed when a
 * session is made, and find does not extend it. cookieId and setCookie translate between the id
 * and the HTTP headers.
 */
#include "server/Sessions.h"

#include <sodium.h>

namespace pel::server {

std::string randomToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // Two hex digits per byte and the closing zero that sodium_bin2hex writes: 32 * 2 + 1 = 65.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// The caller must hold mutex_, which is not recursive, so prune must not lock it itself.
void Sessions::prune(std::chrono::steady_clock::time_point now) {
    std::erase_if(entries_, [now](const auto& e) { return e.second.expires <= now; });
    // Sessions cost nothing to ask for; past the cap the visitors' ones (not logged in) go first.
    if (entries_.size() >= kMaxSessions)
        std::erase_if(entries_, [](const auto& e) { return !e.second.session.loggedIn; });
}

Sessions::Session Sessions::begin() {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    prune(now);
    Session s{randomToken(), randomToken(), false};
    entries_[s.id] = Entry{s, now + lifetime_};
    return s;
}

std::optional<Sessions::Session> Sessions::find(const std::string& id) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    if (it->second.expires <= now) {
        entries_.erase(it);
        return std::nullopt;
    }
    return it->second.session;
}

std::optional<Sessions::Session> Sessions::logIn(const std::string& id) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // The visitor's entry is removed before prune runs: at the cap, prune drops the visitors'
    // sessions, this one among them, and the login would then be refused.
    if (entries_.erase(id) == 0) return std::nullopt;
    prune(now);
    Session s{randomToken(), randomToken(), true};
    entries_[s.id] = Entry{s, now + lifetime_};
    return s;
}

void Sessions::end(const std::string& id) {
    std::lock_guard lock(mutex_);
    entries_.erase(id);
}

// Walks the header part by part. For "a=1; pelmora_session=ab" the first part is "a=1", the scan
// then skips "; " and the second part yields "ab". The result is empty when the cookie is absent.
std::string Sessions::cookieId(const std::string& header) {
    static constexpr std::string_view kName = "pelmora_session=";
    std::size_t at = 0;
    while (at < header.size()) {
        while (at < header.size() && (header[at] == ' ' || header[at] == ';')) ++at;
        std::size_t end = header.find(';', at);
        if (end == std::string::npos) end = header.size();
        const std::string_view part = std::string_view(header).substr(at, end - at);
        if (part.substr(0, kName.size()) == kName) return std::string(part.substr(kName.size()));
        at = end;
    }
    return {};
}

std::string Sessions::setCookie(const std::string& id, std::chrono::seconds lifetime) {
    return "pelmora_session=" + id + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(lifetime.count());
}

}  // namespace pel::server
