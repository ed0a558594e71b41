/*
 * Refills a client's bucket from the time since its last request, then takes one token, all under
 * one mutex, so simultaneous requests cannot spend the same token.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace pel::server {

bool RateLimiter::allow(const std::string& address, std::chrono::steady_clock::time_point now) {
    if (perSecond_ <= 0) return true;
    const double rate = perSecond_;
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMaxAddresses) {
        std::erase_if(buckets_, [&](const auto& entry) {
            return std::chrono::duration<double>(now - entry.second.last).count() * rate + entry.second.tokens >= rate;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{rate, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::max(0.0, std::chrono::duration<double>(now - b.last).count());
        // At 5 a second, 1 token left and 0.4 s idle give 1 + 0.4 * 5 = 3 tokens.
        b.tokens = std::min(rate, b.tokens + elapsed * rate);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace pel::server
