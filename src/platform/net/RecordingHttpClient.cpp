/*
 * Queues posts in memory and answers them from poll() through a replaceable function, while a
 * second list keeps each request for inspection. poll() and the destructor empty only the queue,
 * so the log outlives the answers.
 */
#include "platform/net/RecordingHttpClient.h"

#include <utility>

namespace pel {

RecordingHttpClient::RecordingHttpClient()
    : replier_([](const Request&) {
          HttpResult r;
          r.outcome = HttpOutcome::ConnectionError;
          r.error = "not sent: this build records posts and has no network";
          return r;
      }) {}

RecordingHttpClient::~RecordingHttpClient() {
    // Exactly one answer per post, also for those still waiting.
    std::deque<Pending> left = std::move(pending_);
    for (Pending& p : left) {
        HttpResult r;
        r.error = "cancelled: the client closed";
        if (p.done) p.done(r);
    }
}

void RecordingHttpClient::post(const std::string& url, const std::vector<FormField>& form, Done done) {
    requests_.push_back({url, form});
    // Queues its own copy of the request, so growth of requests_ cannot disturb it.
    pending_.push_back({requests_.back(), std::move(done)});
}

void RecordingHttpClient::poll() {
    if (held_) return;
    // Posts made by a callback wait for the next poll.
    std::deque<Pending> due = std::move(pending_);
    // A moved-from deque is only promised to be valid, not empty.
    pending_.clear();
    for (Pending& p : due) {
        HttpResult r = replier_(p.request);
        if (r.body.size() > kMaxBodyBytes) r.body.resize(kMaxBodyBytes);
        if (p.done) p.done(r);
    }
}

}  // namespace pel
