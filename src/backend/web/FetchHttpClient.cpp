/*
 * Sends form posts through the browser's fetch and hands the results back when the owner asks for
 * them. post() starts the fetch and queues a Request in requests_; onFinished() fills in its
 * result from the browser's callback and marks it finished; poll() takes the finished ones out and
 * runs their callbacks. The fetch holds a raw pointer to its Request, so a Request has to outlive
 * its fetch or be detached from it first.
 */
#include "backend/web/FetchHttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace pel {

namespace {

EM_JS(int, pel_page_is_https, (), {
    return (typeof location !== 'undefined' && location.protocol === 'https:') ? 1 : 0;
});

}  // namespace

struct FetchHttpClient::Request {
    Done done;
    std::string url;
    std::string body;  // kept alive while the browser sends it
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false;
    HttpResult result;
};

namespace {

// Serves success and failure alike, since a reply outside 2xx arrives through onerror. The body is
// copied before emscripten_fetch_close(), which frees the fetch's data.
void onFinished(emscripten_fetch_t* fetch) {
    auto* r = static_cast<FetchHttpClient::Request*>(fetch->userData);
    if (!r) return;  // its client is gone and closed it
    HttpResult& out = r->result;
    out.status = fetch->status;
    const std::size_t bytes = static_cast<std::size_t>(fetch->numBytes);
    if (fetch->status == 0) {
        out.outcome = HttpOutcome::ConnectionError;
        out.error = fetch->statusText[0] ? std::string(fetch->statusText) : "no reply (no server, refused or timed out)";
    } else if (bytes > HttpClient::kMaxBodyBytes) {
        out.outcome = HttpOutcome::DataProcessingError;
        // Only the first kMaxBodyBytes are kept. The size is tested before the status, so an
        // oversized 500 reply also ends as DataProcessingError.
        out.body.assign(fetch->data, HttpClient::kMaxBodyBytes);
        out.error = "reply body larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes refused";
    } else {
        if (fetch->data && bytes > 0) out.body.assign(fetch->data, bytes);
        if (fetch->status < 200 || fetch->status >= 300) {
            out.outcome = HttpOutcome::ProtocolError;
            out.error = "HTTP/1.1 " + std::to_string(fetch->status);
        } else {
            out.outcome = HttpOutcome::Success;
        }
    }
    r->finished = true;
    // Cleared so that the destructor does not close this fetch a second time.
    r->fetch = nullptr;
    emscripten_fetch_close(fetch);
}

}  // namespace

FetchHttpClient::FetchHttpClient(long timeoutMs) : timeoutMs_(timeoutMs) {}

FetchHttpClient::~FetchHttpClient() {
    std::vector<std::unique_ptr<Request>> left = std::move(requests_);
    for (auto& r : left) {
        if (r->fetch) {
            // onFinished() returns at once on a null userData, so a callback made during the close
            // cannot touch the Request.
            r->fetch->userData = nullptr;
            emscripten_fetch_close(r->fetch);  // aborts it; its callbacks no longer come
        }
        if (r->finished) continue;
        HttpResult result;
        result.error = "cancelled: the client closed";
        if (r->done) r->done(result);
    }
}

// Counts finished requests too, until poll() takes them out.
std::size_t FetchHttpClient::inFlight() const { return requests_.size(); }

void FetchHttpClient::post(const std::string& url, const std::vector<FormField>& form, Done done) {
    auto r = std::make_unique<Request>();
    r->done = std::move(done);
    r->url = url;
    if (url.starts_with("http://") && pel_page_is_https()) r->url = "https://" + url.substr(7);
    if (!r->url.starts_with("http://") && !r->url.starts_with("https://")) {
        // Queued as already finished, so the refusal reaches done from poll() and not from inside
        // post().
        r->finished = true;
        r->result.error = "only http and https addresses are posted to";
        requests_.push_back(std::move(r));
        return;
    }
    r->body = formEncode(form);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    static const char* const kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    attr.requestHeaders = kHeaders;
    attr.requestData = r->body.data();
    attr.requestDataSize = r->body.size();
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs_);
    // The Request lives on the heap, so this pointer and the one to its body stay valid when
    // requests_ grows and moves its unique_ptrs.
    attr.userData = r.get();
    attr.onsuccess = onFinished;
    attr.onerror = onFinished;
    r->fetch = emscripten_fetch(&attr, r->url.c_str());
    if (!r->fetch && !r->finished) {
        r->finished = true;
        r->result.error = "could not start the request";
    }
    requests_.push_back(std::move(r));
}

void FetchHttpClient::poll() {
    // Finished requests leave requests_ before a callback runs, because a post() made during the
    // loop below would invalidate its iterator.
    std::vector<std::unique_ptr<Request>> done;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if ((*it)->finished) {
            done.push_back(std::move(*it));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks last: one of them may post again.
    for (auto& r : done)
        if (r->done) r->done(r->result);
}

}  // namespace pel
