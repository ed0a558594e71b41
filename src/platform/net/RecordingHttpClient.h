#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace pel {

// Sends nothing: keeps every post and answers it at the next poll with the reply of `replier`
// (by default a connection error), so tests and the headless driver see what would have left the
// device without a network.
class RecordingHttpClient : public HttpClient {
public:
    struct Request {
        std::string url;
        std::vector<FormField> form;
    };
    using Replier = std::function<HttpResult(const Request&)>;

    RecordingHttpClient();
    ~RecordingHttpClient() override;

    void post(const std::string& url, const std::vector<FormField>& form, Done done) override;
    void poll() override;
    std::size_t inFlight() const override { return pending_.size(); }

    void setReplier(Replier replier) { replier_ = std::move(replier); }
    // A held client answers nothing until released: a post that is still running.
    void setHeld(bool held) { held_ = held; }
    const std::vector<Request>& requests() const { return requests_; }

private:
    struct Pending {
        Request request;
        Done done;
    };
    std::vector<Request> requests_;
    std::deque<Pending> pending_;
    Replier replier_;
    bool held_ = false;
};

}  // namespace pel
