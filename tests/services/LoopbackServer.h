#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pel::test {

// A real HTTP server on 127.0.0.1 at a free port, for the posts of one test. It answers every POST
// with `reply` and keeps what arrived; it stops with the object (handlers that wait give up then).
class LoopbackServer {
public:
    struct Received {
        std::string path;
        std::string body;
        httplib::Params params;  // what a standard form parser makes of the body
    };
    using Reply = std::function<void(const Received&, httplib::Response&)>;

    explicit LoopbackServer(Reply reply) : reply_(std::move(reply)) {
        server_.set_read_timeout(2, 0);
        server_.set_write_timeout(2, 0);
        server_.set_keep_alive_max_count(20);
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Received got{req.path, req.body, req.params};
            {
                std::lock_guard lock(mutex_);
                received_.push_back(got);
            }
            reply_(got, res);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be missed and the loop would never end.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/appss/index.php/app/zb_data/"; }
    bool stopping() const { return stopping_; }
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    httplib::Server server_;
    Reply reply_;
    std::mutex mutex_;
    std::vector<Received> received_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
};

// The body's fields in the order they were sent, decoded as a form parser decodes them.
inline std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string part = body.substr(start, end - start);
        const std::size_t eq = part.find('=');
        out.emplace_back(
            httplib::detail::decode_url(part.substr(0, eq), true),
            eq == std::string::npos ? std::string() : httplib::detail::decode_url(part.substr(eq + 1), true));
        start = end + 1;
    }
    return out;
}

}  // namespace pel::test
