#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace pel::server {

// Dashboard sessions: a random id in an HttpOnly cookie, and per session a random CSRF token
// that every form must carry back. A visitor gets a session before logging in, so the login
// form has its token too; logging in replaces the id.
class Sessions {
public:
    explicit Sessions(std::chrono::seconds lifetime) : lifetime_(lifetime) {}
    struct Session {
        std::string id;
        std::string csrf;
        bool loggedIn = false;
    };
    Session begin();
    std::optional<Session> find(const std::string& id);
    // A fresh logged-in session in place of `id`; none if `id` is unknown.
    std::optional<Session> logIn(const std::string& id);
    void end(const std::string& id);

    static std::string cookieId(const std::string& cookieHeader);
    static std::string setCookie(const std::string& id, std::chrono::seconds lifetime);
    std::chrono::seconds lifetime() const { return lifetime_; }

private:
    struct Entry {
        Session session;
        std::chrono::steady_clock::time_point expires;
    };
    static constexpr std::size_t kMaxSessions = 10000;
    void prune(std::chrono::steady_clock::time_point now);
    std::chrono::seconds lifetime_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

std::string randomToken();  // 32 random bytes as hex

}  // namespace pel::server
