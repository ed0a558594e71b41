#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace pel {

// Bits over hashed pointers: "certainly not added" in one bit test. Bits cannot be taken back; the
// owner reports erasures and adds its members again when the filter asks (noteErased).
class PointerFilter {
public:
    void add(const void* p) {
        const std::size_t b = bitOf(p);
        bits_[b >> 6] |= std::uint64_t{1} << (b & 63);
    }
    bool mayContain(const void* p) const {
        const std::size_t b = bitOf(p);
        return (bits_[b >> 6] >> (b & 63)) & 1u;
    }
    void clear() {
        bits_.fill(0);
        erased_ = 0;
    }
    // Tells the filter that one member is gone and `live` remain. Stale bits only cost false alarms;
    // once erased members outnumber live ones, the bits are cleared and `addLive(*this)` adds the
    // live ones again.
    template <class AddLive>
    void noteErased(std::size_t live, AddLive addLive) {
        if (++erased_ <= kRebuildAfter || erased_ <= live) return;
        clear();
        addLive(*this);
    }

private:
    static constexpr int kBitsLog2 = 16;  // 8 KB of bits
    static constexpr std::size_t kRebuildAfter = 4096;

    static std::size_t bitOf(const void* p) {
        auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        v ^= v >> 29;
        v *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(v >> (64 - kBitsLog2));
    }

    std::array<std::uint64_t, (std::size_t{1} << kBitsLog2) / 64> bits_{};
    std::size_t erased_ = 0;
};

// A set of pointers with a filter in front, for sets asked far more often about pointers they
// lack than about members: a subtree going away asks about each of its tens of thousands of nodes
// and components, of which a few hundred own timers or animations. A miss then costs one bit test.
// BM_LevelSwitch47 pays for it: with the filter always answering "maybe" (plain set lookups) the
// switch took 22-31 ms against 15-18 ms with it, on one core. It is a hint only: the loop and the
// animator match owners by their full keys.
class PointerSet {
public:
    bool insert(const void* p) {
        filter_.add(p);
        return set_.insert(p).second;
    }
    bool contains(const void* p) const { return filter_.mayContain(p) && set_.contains(p); }
    bool mayContain(const void* p) const { return filter_.mayContain(p); }
    bool erase(const void* p) {
        if (!filter_.mayContain(p) || set_.erase(p) == 0) return false;
        filter_.noteErased(set_.size(), [this](PointerFilter& f) {
            for (const void* q : set_) f.add(q);
        });
        return true;
    }
    std::size_t size() const { return set_.size(); }
    bool empty() const { return set_.empty(); }

private:
    std::unordered_set<const void*> set_;
    PointerFilter filter_;
};

}  // namespace pel
