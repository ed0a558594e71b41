#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

struct FormField {
    std::string name;
    std::string value;
};

// How a request ended. Connection covers everything before a status arrived (no server, refused,
// time-out, a bad address); Protocol an HTTP error status; DataProcessing a reply the client
// would not take (a body over the bound).
enum class HttpOutcome { Success, ConnectionError, ProtocolError, DataProcessingError };
std::string_view httpOutcomeName(HttpOutcome outcome);

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    int status = 0;     // HTTP status, 0 when none arrived
    std::string body;   // what arrived, at most the client's body bound
    std::string error;  // the platform's error text; empty on success
};

// Posts URL-encoded forms. Every post ends in exactly one call of its `done`, always from poll()
// and so on the main thread inside the frame that polls, never from inside post(). A client
// destroyed with posts in flight ends them with a connection error.
class HttpClient {
public:
    using Done = std::function<void(const HttpResult&)>;
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

    virtual ~HttpClient() = default;
    virtual void post(const std::string& url, const std::vector<FormField>& form, Done done) = 0;
    // Advances the transfers without blocking and hands out the finished ones.
    virtual void poll() = 0;
    virtual std::size_t inFlight() const = 0;
};

// application/x-www-form-urlencoded: letters, digits and "-._~" stay, a space becomes "+", every
// other byte (UTF-8 included) is %XX, so any name or value survives a standard form parser.
std::string formEncode(const std::vector<FormField>& form);
std::string formEncodeComponent(std::string_view text);

}  // namespace pel
