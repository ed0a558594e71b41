/*
 * Answers the game's report posts and the operator's dashboard over HTTP. The constructor
 * configures the library and registers the routes; bind() must then succeed before run() can
 * listen. A report passes the size limit, the rate limit, the form parser and checkReport before
 * the store gets it, and the first step to fail decides the status. Dashboard forms go through
 * checkedForm, which ties them to the cookie's session by a CSRF token. Handlers run side by side
 * on the pool's threads and share the store, metrics, limiter and sessions.
 */
#include "server/ReportServer.h"

#include <sodium.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "server/DashboardPage.h"

namespace pel::server {
namespace {

// The first field of that name wins. A missing one reads the same as an empty one, so callers need
// only test for empty.
std::string field(const FormFields& form, const std::string& name) {
    for (const auto& [n, v] : form)
        if (n == name) return v;
    return {};
}

// Takes digits only, so a sign or a space is refused. Nine digits at most keep the sum inside a
// 32-bit int, and `out` is left alone on failure.
bool readInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

void plain(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain");
}

// 303 makes the browser fetch `to` with GET, so reloading the page afterwards does not post the
// form again.
void seeOther(httplib::Response& res, const std::string& to) {
    res.status = 303;
    res.set_header("Location", to);
}

}  // namespace

ReportServer::ReportServer(const ServerSettings& settings, ReportStore& store, ServerMetrics& metrics)
    : settings_(settings),
      store_(store),
      metrics_(metrics),
      limiter_(settings.requestsPerSecond),
      sessions_(std::chrono::hours(settings.sessionHours)) {
    const int threads = settings_.threads;
    // The library calls this when it starts listening and owns the pool it gets, hence the bare
    // new.
    http_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // The library refuses a body of exactly its limit, so the limit it is given is one more.
    http_.set_payload_max_length(kMaxBody + 1);
    // The library takes seconds and microseconds: 2500 ms becomes 2 s and 500000 us.
    http_.set_read_timeout(settings_.readTimeoutMs / 1000, (settings_.readTimeoutMs % 1000) * 1000);
    http_.set_write_timeout(settings_.writeTimeoutMs / 1000, (settings_.writeTimeoutMs % 1000) * 1000);
    http_.set_keep_alive_timeout(settings_.keepAliveSeconds);
    http_.set_keep_alive_max_count(1000);  // the library closes after 5 requests otherwise
    http_.set_tcp_nodelay(true);           // a small answer goes out at once, not after a delayed ACK
    http_.set_logger([this](const httplib::Request&, const httplib::Response&) { metrics_.request(); });
    // Error answers pass here before they are sent, including the ones the library gives itself.
    const httplib::Server::HandlerWithResponse onError = [this](const httplib::Request&, httplib::Response& res) {
        if (res.status == 413) metrics_.rejected(ServerMetrics::TooLarge);
        // Unhandled tells the library that no body was written here, so the text a route has set
        // is sent as it is.
        return httplib::Server::HandlerResponse::Unhandled;
    };
    http_.set_error_handler(onError);
    // The library's default also sets SO_REUSEPORT, which lets a second server take the same port
    // and the kernel split the players' reports between the two; only a restart's quick rebind is
    // wanted.
    http_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<void*>(&yes), sizeof(yes));
    });
    routes();
}

// With port 0 the system chooses, so the caller must use the returned number and not the
// configured one.
int ReportServer::bind() {
    if (settings_.port == 0) return http_.bind_to_any_port(settings_.listen);
    return http_.bind_to_port(settings_.listen, settings_.port) ? settings_.port : -1;
}

void ReportServer::run() { http_.listen_after_bind(); }

void ReportServer::routes() {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    // The body is read here, not by the library, which would refuse any form over 8 KB itself.
    http_.Post(settings_.basePath + "add/", [this](Req req, Res res, const httplib::ContentReader& read) {
        std::string body;
        // A declared length over the limit is refused before a byte of the body is read.
        bool tooLarge = false;
        if (req.has_header("Content-Length")) {
            const std::string declared = req.get_header_value("Content-Length");
            // More than nine characters is over the limit without parsing, so the conversion
            // cannot overflow. 65536 still passes, 65537 does not.
            tooLarge = declared.size() > 9 || std::strtoull(declared.c_str(), nullptr, 10) > kMaxBody;
        }
        // The callback counts the bytes that arrive, which covers a body sent without a declared
        // length. Returning false stops the read, and the assignment sets the flag in the same
        // step; tooLarge is therefore tested before `whole`, to tell an oversized body from a
        // broken one.
        const bool whole = tooLarge || read([&](const char* data, std::size_t size) {
            if (body.size() + size > kMaxBody) return !(tooLarge = true);
            body.append(data, size);
            return true;
        });
        if (tooLarge) {  // counted by the error handler
            // Part of the body may still be unread on this connection, so it cannot carry another
            // request.
            res.set_header("Connection", "close");
            return plain(res, 413, "a report is at most 64 KB");
        }
        if (!whole) return plain(res, 400, "the body did not arrive whole");
        report(req, res, body);
    });
    http_.Get("/healthz", [](Req, Res res) { plain(res, 200, "ok"); });
    http_.Get("/metrics", [this](Req, Res res) { res.set_content(metrics_.text(), "text/plain; version=0.0.4"); });
    http_.Get("/", [this](Req req, Res res) { page(req, res); });
    http_.Post("/login", [this](Req req, Res res) { login(req, res); });
    http_.Post("/logout", [this](Req req, Res res) { logout(req, res); });
    http_.Post("/tuning", [this](Req req, Res res) { changeTuning(req, res); });
}

// True means the 429 is already written and the handler must return. Reports and dashboard
// requests from one address draw on the same bucket.
bool ReportServer::limited(const httplib::Request& req, httplib::Response& res) {
    if (limiter_.allow(req.remote_addr, std::chrono::steady_clock::now())) return false;
    metrics_.rejected(ServerMetrics::RateLimited);
    res.set_header("Retry-After", "1");
    plain(res, 429, "too many requests");
    return true;
}

void ReportServer::report(const httplib::Request& req, httplib::Response& res, const std::string& body) {
    if (limited(req, res)) return;
    const std::optional<FormFields> form = parseForm(body);
    if (!form) {
        metrics_.rejected(ServerMetrics::BadForm);
        return plain(res, 400, "not a form");
    }
    ReportCheck check = checkReport(*form, settings_.markerValue1, settings_.markerValue2);
    switch (check.refusal) {
    case Refusal::None: break;
    case Refusal::Markers: metrics_.rejected(ServerMetrics::Markers); return plain(res, 403, check.why);
    case Refusal::Table: metrics_.rejected(ServerMetrics::Table); return plain(res, 400, check.why);
    case Refusal::Pairs: metrics_.rejected(ServerMetrics::Pairs); return plain(res, 400, check.why);
    case Refusal::BadForm: metrics_.rejected(ServerMetrics::BadForm); return plain(res, 400, check.why);
    }
    // The arrival time is the server's own, not the device date in the form; the PostgreSQL store
    // picks the day partition by it.
    check.report.receivedMs = wallClockMs();
    // Worked out before the report is moved into the store, after which its table name can no
    // longer be relied on.
    const bool opening = check.report.table == "pelmora_app_opening";
    // Answered only once the report's batch has committed.
    if (!store_.add(std::move(check.report))) {
        metrics_.rejected(ServerMetrics::StoreFailed);
        return plain(res, 503, "not stored, try again");
    }
    // An opening's answer carries the current tuning, which is how a change made on the dashboard
    // reaches the games.
    if (opening)
        res.set_content(store_.tuning().json(), "application/json");
    else
        res.set_content("{}", "application/json");
}

// Works before login too, since page() gives every new visitor a session whose token goes into the
// login form. A valid token therefore does not prove a login.
std::optional<Sessions::Session> ReportServer::checkedForm(const httplib::Request& req, httplib::Response& res,
                                                           const FormFields& form) {
    const std::optional<Sessions::Session> s = sessions_.find(Sessions::cookieId(req.get_header_value("Cookie")));
    const std::string sent = field(form, "csrf");
    // The session is tested first because its token can be read only when one was found.
    if (!s || sent.empty() || !sameSecret(sent, s->csrf)) {
        plain(res, 403, "this form has expired or did not come from the dashboard: reload the page");
        return std::nullopt;
    }
    return s;
}

void ReportServer::page(const httplib::Request& req, httplib::Response& res) {
    if (limited(req, res)) return;
    std::optional<Sessions::Session> s = sessions_.find(Sessions::cookieId(req.get_header_value("Cookie")));
    // A visitor without a session gets one here, not yet logged in, because the login form needs a
    // token to send back.
    if (!s) {
        s = sessions_.begin();
        res.set_header("Set-Cookie", Sessions::setCookie(s->id, sessions_.lifetime()));
    }
    // The page holds the session's token and the figures, so no cache may keep it; DENY stops
    // other sites from framing it.
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Frame-Options", "DENY");
    // Only the server's own words are shown; the address cannot put text on the page.
    const std::string code = req.has_param("m") ? req.get_param_value("m") : "";
    std::string message;
    if (code == "wrong") message = "Wrong password.";
    if (code == "saved")
        message = "Tuning saved as setting number " + std::to_string(store_.tuning().settingNumber) +
                  ": each game takes it at its next opening.";
    if (!s->loggedIn) return res.set_content(loginPage(s->csrf, message), "text/html; charset=utf-8");
    res.set_content(dashboardPage(store_.dashboard(), store_.tuning(), s->csrf, message), "text/html; charset=utf-8");
}

void ReportServer::login(const httplib::Request& req, httplib::Response& res) {
    if (limited(req, res)) return;
    const std::optional<FormFields> form = parseForm(req.body);
    if (!form) return plain(res, 400, "not a form");
    // Checked before the password, so a form without a matching session never reaches the costly
    // hash.
    const std::optional<Sessions::Session> s = checkedForm(req, res, *form);
    if (!s) return;
    const std::string password = field(*form, "password");
    bool right = false;
    {
        // Each check takes tens of megabytes for a moment: a flood of logins is served one by one.
        std::lock_guard lock(passwordCheck_);
        // Zero means a match. The salt and cost are read from the stored hash string itself, so no
        // other setting has to agree with it.
        right = crypto_pwhash_str_verify(settings_.passwordHash.c_str(), password.data(), password.size()) == 0;
    }
    if (!right) return seeOther(res, "/?m=wrong");
    // The cookie is sent again from the session logIn returns, as its id need not be the one the
    // form came with. With no session back, the browser goes to the front page, which opens a new
    // one if needed.
    const std::optional<Sessions::Session> in = sessions_.logIn(s->id);
    if (!in) return seeOther(res, "/");
    res.set_header("Set-Cookie", Sessions::setCookie(in->id, sessions_.lifetime()));
    seeOther(res, "/");
}

void ReportServer::logout(const httplib::Request& req, httplib::Response& res) {
    const std::optional<FormFields> form = parseForm(req.body);
    if (!form) return plain(res, 400, "not a form");
    const std::optional<Sessions::Session> s = checkedForm(req, res, *form);
    if (!s) return;
    // The session is ended on the server as well as in the browser's cookie, so logging out does
    // not rest on the browser alone.
    sessions_.end(s->id);
    res.set_header("Set-Cookie", Sessions::setCookie("", std::chrono::seconds(0)));
    seeOther(res, "/");
}

void ReportServer::changeTuning(const httplib::Request& req, httplib::Response& res) {
    if (limited(req, res)) return;
    const std::optional<FormFields> form = parseForm(req.body);
    if (!form) return plain(res, 400, "not a form");
    const std::optional<Sessions::Session> s = checkedForm(req, res, *form);
    if (!s) return;
    // The token check above also passes for visitors who have not logged in, so this test is
    // needed as well.
    if (!s->loggedIn) return plain(res, 403, "log in first");
    int percent = 0, interval = 0, publisher = 0;
    // An absent field reads as empty, which readInt refuses, so all three values must be sent even
    // when only one changes.
    if (!readInt(field(*form, "reklamOyunSonuCikmaYuzdesi"), percent) ||
        !readInt(field(*form, "reklamKacSaniyedeBirCiksin"), interval) ||
        !readInt(field(*form, "isPublishertatics"), publisher))
        return plain(res, 400, "every tuning value must be a whole number");
    const std::string why = Tuning::refusal(percent, interval, publisher);
    if (!why.empty()) return plain(res, 400, why);
    // Each change takes the next setting number, so at the highest none is left; at one below it a
    // change still passes.
    const Tuning current = store_.tuning();
    if (current.settingNumber >= Tuning::kMaxSettingNumber)
        return plain(res, 409, "the setting number is at its highest; the game would take no further change");
    const Tuning t = store_.changeTuning(percent, interval, publisher);
    // Only a code travels in the address; page() turns it into the message and reads the setting
    // number from the store.
    seeOther(res, "/?m=saved");
    (void)t;
}

}  // namespace pel::server
