#pragma once
#include <atomic>
#include <cstdint>

namespace pel {

// A number naming one content of a texture or mesh for as long as the process runs. GPU caches key
// on it instead of an address: an object freed and another made in its place get different numbers,
// so the second never shows the first one's upload. A copy is a new object its owner may change,
// so it takes a new number; a move hands the number on and leaves the emptied source a new one.
class Revision {
public:
    Revision() noexcept : value_(next()) {}
    Revision(const Revision&) noexcept : value_(next()) {}
    Revision(Revision&& other) noexcept : value_(other.value_) { other.value_ = next(); }
    Revision& operator=(const Revision&) noexcept {
        value_ = next();
        return *this;
    }
    Revision& operator=(Revision&& other) noexcept {
        if (this != &other) {
            value_ = other.value_;
            other.value_ = next();
        }
        return *this;
    }

    // After a change to the content: caches holding the old one miss from now on.
    void bump() noexcept { value_ = next(); }
    std::uint64_t value() const noexcept { return value_; }

private:
    // Textures are decoded on worker threads, so the count is shared.
    static std::uint64_t next() noexcept {
        static std::atomic<std::uint64_t> counter{0};
        return counter.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::uint64_t value_;
};

}  // namespace pel
