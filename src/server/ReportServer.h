#pragma once
#include <httplib.h>

#include <mutex>
#include <string>

#include "server/RateLimiter.h"
#include "server/ReportStore.h"
#include "server/ServerMetrics.h"
#include "server/ServerSettings.h"
#include "server/Sessions.h"

namespace pel::server {

// The HTTP side: the game's report posts, health and metrics, and the dashboard.
class ReportServer {
public:
    static constexpr std::size_t kMaxBody = 64 * 1024;

    ReportServer(const ServerSettings& settings, ReportStore& store, ServerMetrics& metrics);
    // Binds the settings' address and port (0: any free one); the port, or -1.
    int bind();
    void run();  // until stop()
    void stop() { http_.stop(); }
    bool running() const { return http_.is_running(); }

private:
    void routes();
    void report(const httplib::Request& req, httplib::Response& res, const std::string& body);
    void page(const httplib::Request& req, httplib::Response& res);
    void login(const httplib::Request& req, httplib::Response& res);
    void logout(const httplib::Request& req, httplib::Response& res);
    void changeTuning(const httplib::Request& req, httplib::Response& res);
    bool limited(const httplib::Request& req, httplib::Response& res);
    // The caller's session when the form's CSRF token is its own; else answers 403 itself.
    std::optional<Sessions::Session> checkedForm(const httplib::Request& req, httplib::Response& res,
                                                 const FormFields& form);

    ServerSettings settings_;
    ReportStore& store_;
    ServerMetrics& metrics_;
    RateLimiter limiter_;
    Sessions sessions_;
    std::mutex passwordCheck_;
    httplib::Server http_;
};

}  // namespace pel::server
