/*
 * Runs form posts side by side on one libcurl multi handle. post() only sets a transfer up and
 * queues it; data moves when poll() is called, so the owner has to keep calling it. poll() finds
 * the Transfer behind each finished handle, sorts the result into an outcome and runs the
 * callbacks at the end. Whatever is still queued at destruction gets its callback with a cancelled
 * error.
 */
#include "backend/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace pel {

// libcurl holds raw pointers to this object and its errorText, so it must keep its address while
// the handle lives. The list holds it by unique_ptr for that: growing the vector moves the
// pointers, not the transfers.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    Done done;
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    std::string startError;  // set when the transfer could not even start: it ends at the next poll
};

namespace {
CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }
}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Timeouts{}) {}

CurlHttpClient::CurlHttpClient(Timeouts timeouts) : timeouts_(timeouts) {
    static std::once_flag once;
    // libcurl's global set-up must come before any handle, and once serves every client in the
    // process.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    std::vector<std::unique_ptr<Transfer>> left = std::move(transfers_);
    for (auto& t : left) {
        if (t->easy) {
            // A handle leaves the multi handle before its own cleanup, and the multi handle goes
            // last, the order libcurl asks for.
            curl_multi_remove_handle(asMulti(multi_), t->easy);
            curl_easy_cleanup(t->easy);
        }
        HttpResult r;
        r.error = "cancelled: the client closed";
        if (t->done) t->done(r);
    }
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

std::size_t CurlHttpClient::inFlight() const { return transfers_.size(); }

void CurlHttpClient::post(const std::string& url, const std::vector<FormField>& form, Done done) {
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    t->easy = curl_easy_init();
    if (!t->easy || !multi_) {
        // Queued rather than reported here, so the callback runs from poll() and not inside the
        // caller's post().
        t->startError = "could not create a transfer";
        transfers_.push_back(std::move(t));
        return;
    }
    CURL* e = t->easy;
    const std::string encoded = formEncode(form);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // The size goes first, because the next option copies that many bytes. The copy is needed
    // since encoded is gone when post() returns.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(encoded.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, encoded.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeouts_.totalMs);
    // Refuses a reply by its announced length; the write callback counts the bytes that arrive,
    // for replies that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(
        e, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* tr = static_cast<Transfer*>(user);
            const size_t n = size * count;
            // A body of exactly the bound passes. With 10 bytes of room and a chunk of 16, 10 are
            // kept and 6 dropped.
            if (tr->body.size() + n > kMaxBodyBytes) {
                // Keep what fits and refuse the rest: returning short ends the transfer.
                tr->body.append(data, kMaxBodyBytes - tr->body.size());
                tr->tooLarge = true;
                return 0;
            }
            tr->body.append(data, n);
            return n;
        });
    if (curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
        t->startError = "could not start the transfer";
    }
    transfers_.push_back(std::move(t));
}

void CurlHttpClient::poll() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);

    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResult>> finished;
    auto take = [&](Transfer* which, HttpResult r) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& p) { return p.get() == which; });
        if (it == transfers_.end()) return;
        finished.emplace_back(std::move(*it), std::move(r));
        transfers_.erase(it);
    };
    // The index stays put after a removal, because take() shifts the next transfer into its place.
    for (std::size_t i = 0; i < transfers_.size();) {
        Transfer* t = transfers_[i].get();
        if (t->startError.empty()) {
            ++i;
            continue;
        }
        HttpResult r;
        r.error = t->startError;
        if (t->easy) curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        take(t, std::move(r));
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* e = msg->easy_handle;
        // Copied out now: msg is no longer valid once the handle is removed below.
        const CURLcode code = msg->data.result;
        Transfer* t = nullptr;
        curl_easy_getinfo(e, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        HttpResult r;
        r.status = static_cast<int>(status);
        r.body = std::move(t->body);
        // Checked before the general failure, since a short write also gives an error code and
        // would pass for a lost connection.
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.outcome = HttpOutcome::DataProcessingError;
            r.error = "reply body larger than " + std::to_string(kMaxBodyBytes) + " bytes refused";
        } else if (code != CURLE_OK) {
            r.outcome = HttpOutcome::ConnectionError;
            r.error = t->errorText[0] ? std::string(t->errorText) : std::string(curl_easy_strerror(code));
        } else if (status < 200 || status >= 300) {
            // A redirect such as 302 ends here too, with its body kept.
            r.outcome = HttpOutcome::ProtocolError;
            r.error = "HTTP/1.1 " + std::to_string(status);
        } else {
            r.outcome = HttpOutcome::Success;
        }
        curl_multi_remove_handle(asMulti(multi_), e);
        curl_easy_cleanup(e);
        t->easy = nullptr;
        take(t, std::move(r));
    }
    // Callbacks last: one of them may post again, which must not disturb the lists above.
    for (auto& [t, r] : finished)
        if (t->done) t->done(r);
}

}  // namespace pel
