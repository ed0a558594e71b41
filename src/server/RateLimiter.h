#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pel::server {

// At most `perSecond` requests a second per client address, with bursts of as many (a token
// bucket each). 0 lets everything through.
class RateLimiter {
public:
    explicit RateLimiter(int perSecond) : perSecond_(perSecond) {}
    bool allow(const std::string& address, std::chrono::steady_clock::time_point now);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    static constexpr std::size_t kMaxAddresses = 100000;  // then idle full buckets are dropped
    int perSecond_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace pel::server
