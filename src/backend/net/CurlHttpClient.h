#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace pel {

// Form posts over libcurl's multi interface. poll() does one non-blocking round of transfers and
// hands out what finished; nothing here waits on the network. Only http and https are spoken,
// redirects are not followed, and a reply body beyond the bound ends the transfer.
class CurlHttpClient : public HttpClient {
public:
    struct Timeouts {
        long connectMs = 10000;
        long totalMs = 30000;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Timeouts timeouts);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void post(const std::string& url, const std::vector<FormField>& form, Done done) override;
    void poll() override;
    std::size_t inFlight() const override;

private:
    struct Transfer;
    Timeouts timeouts_;
    void* multi_ = nullptr;  // CURLM, kept out of this header
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace pel
