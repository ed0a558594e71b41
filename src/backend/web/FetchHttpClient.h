#pragma once
#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"

namespace pel {

// Form posts through emscripten_fetch, with the desktop client's bounds: http and https only, a
// time-out for the whole request, a reply body of at most kMaxBodyBytes. The browser finishes
// requests between frames; their results wait for the next poll(), so `done` runs on the frame
// loop as the HttpClient contract asks. A page served over https posts over https: an http
// address is upgraded rather than blocked as mixed content.
class FetchHttpClient : public HttpClient {
public:
    explicit FetchHttpClient(long timeoutMs = 30000);
    ~FetchHttpClient() override;

    void post(const std::string& url, const std::vector<FormField>& form, Done done) override;
    void poll() override;
    std::size_t inFlight() const override;

    struct Request;

private:
    long timeoutMs_;
    std::vector<std::unique_ptr<Request>> requests_;
};

}  // namespace pel
