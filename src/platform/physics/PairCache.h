#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace pel {

// The set of overlapping slot pairs, stamped with the step that last saw them. Pairs are found by key
// through an open-addressing table and chained per slot, so dropping a slot costs only its own pairs.
class PairCache {
public:
    // Records that a and b overlap in step `stamp`; true when the pair is new.
    bool mark(std::uint32_t a, std::uint32_t b, std::uint32_t stamp);
    bool contains(std::uint32_t a, std::uint32_t b) const;
    // Forgets every pair of `slot`.
    void removeSlot(std::uint32_t slot);
    // Forgets the pairs of `slot` not marked in step `stamp`, appending each to `lost` as
    // (lower, higher) slot.
    void sweepSlot(std::uint32_t slot, std::uint32_t stamp, std::vector<std::pair<std::uint32_t, std::uint32_t>>& lost);
    std::size_t size() const { return count_; }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};

    // slot[0] < slot[1]; next/prev[side] chain the record into the list of slot[side].
    struct Record {
        std::uint32_t slot[2];
        std::uint32_t next[2];
        std::uint32_t prev[2];
        std::uint32_t stamp;
    };
    static std::uint64_t keyOf(std::uint32_t a, std::uint32_t b);
    static int sideOf(const Record& r, std::uint32_t slot) { return r.slot[0] == slot ? 0 : 1; }
    std::size_t home(std::uint64_t key) const;
    std::size_t findKey(std::uint64_t key) const;
    void insertKey(std::uint64_t key, std::uint32_t record);
    void eraseAt(std::size_t index);
    void growTable();
    void link(std::uint32_t record, int side);
    void unlink(std::uint32_t record, int side);
    void release(std::uint32_t record);

    std::vector<std::uint32_t> heads_;  // per slot: first record, or kNone
    std::vector<Record> records_;
    std::vector<std::uint32_t> freeRecords_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t count_ = 0;
};

}  // namespace pel
