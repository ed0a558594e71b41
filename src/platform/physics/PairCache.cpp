/*
 * Keeps unordered slot pairs in a pool of records that can be reached two ways: through a hash
 * table from packed key to record index, and through doubly linked lists, one per slot. mark()
 * enters a new pair in the table and in both lists, and release() takes it out of all three, so
 * the structures must change together. Released records go to a free list and are reused before
 * the pool grows.
 */
#include "platform/physics/PairCache.h"

#include <algorithm>

namespace pel {

namespace {
constexpr std::size_t kNoIndex = ~std::size_t{0};
}

std::uint64_t PairCache::keyOf(std::uint32_t a, std::uint32_t b) {
    // Ordering first gives (5, 2) and (2, 5) the same key. Callers keep a and b different, so no
    // key can equal kEmptyKey.
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

std::size_t PairCache::home(std::uint64_t key) const {
    // Fibonacci hashing spreads the packed slot pairs, whose low bits alone cluster badly.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (keys_.size() - 1);
}

std::size_t PairCache::findKey(std::uint64_t key) const {
    if (keys_.empty()) return kNoIndex;
    const std::size_t mask = keys_.size() - 1;
    // Ends because mark() keeps at least half of the table empty.
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (keys_[i] == key) return i;
        if (keys_[i] == kEmptyKey) return kNoIndex;
    }
}

void PairCache::growTable() {
    std::vector<std::uint64_t> oldKeys;
    std::vector<std::uint32_t> oldValues;
    oldKeys.swap(keys_);
    oldValues.swap(values_);
    // 64, then doubling: the size must stay a power of two for the `size - 1` masks to work.
    const std::size_t size = std::max<std::size_t>(64, oldKeys.size() * 2);
    keys_.assign(size, kEmptyKey);
    values_.assign(size, 0);
    for (std::size_t i = 0; i < oldKeys.size(); ++i)
        if (oldKeys[i] != kEmptyKey) insertKey(oldKeys[i], oldValues[i]);
}

void PairCache::insertKey(std::uint64_t key, std::uint32_t record) {
    const std::size_t mask = keys_.size() - 1;
    std::size_t i = home(key);
    while (keys_[i] != kEmptyKey) i = (i + 1) & mask;
    keys_[i] = key;
    values_[i] = record;
}

// Linear-probing removal without tombstones: pull later members of the probe run back into the gap
// unless their home lies cyclically within (gap, them].
void PairCache::eraseAt(std::size_t gap) {
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t j = (gap + 1) & mask; keys_[j] != kEmptyKey; j = (j + 1) & mask) {
        const std::size_t k = home(keys_[j]);
        // The second form covers a run that wraps around. With 64 places, gap 62 and j 1, a key at
        // home in 63 stays, while one at home in 62 moves into the gap.
        const bool stays = gap <= j ? (gap < k && k <= j) : (gap < k || k <= j);
        if (stays) continue;
        keys_[gap] = keys_[j];
        values_[gap] = values_[j];
        gap = j;
    }
    keys_[gap] = kEmptyKey;
}

void PairCache::link(std::uint32_t record, int side) {
    Record& r = records_[record];
    const std::uint32_t slot = r.slot[side];
    r.prev[side] = kNone;
    r.next[side] = heads_[slot];
    if (heads_[slot] != kNone) {
        Record& h = records_[heads_[slot]];
        // The old head may hold this slot on its other side, so the side is looked up and not
        // taken from `side`.
        h.prev[sideOf(h, slot)] = record;
    }
    heads_[slot] = record;
}

void PairCache::unlink(std::uint32_t record, int side) {
    const Record& r = records_[record];
    const std::uint32_t slot = r.slot[side];
    const std::uint32_t prev = r.prev[side], next = r.next[side];
    if (prev != kNone) {
        Record& p = records_[prev];
        p.next[sideOf(p, slot)] = next;
    } else {
        heads_[slot] = next;
    }
    if (next != kNone) {
        Record& n = records_[next];
        n.prev[sideOf(n, slot)] = prev;
    }
}

void PairCache::release(std::uint32_t record) {
    unlink(record, 0);
    unlink(record, 1);
    Record& r = records_[record];
    // The key comes from the slots, so this must happen before they are cleared.
    eraseAt(findKey(keyOf(r.slot[0], r.slot[1])));
    r.slot[0] = r.slot[1] = kNone;
    freeRecords_.push_back(record);
    --count_;
}

bool PairCache::mark(std::uint32_t a, std::uint32_t b, std::uint32_t stamp) {
    if (a == b) return false;
    const std::uint64_t key = keyOf(a, b);
    if (const std::size_t i = findKey(key); i != kNoIndex) {
        // A known pair only gets a fresh stamp, which saves it from the next sweepSlot() with that
        // stamp.
        records_[values_[i]].stamp = stamp;
        return false;
    }
    // Counts the pair about to be added: in a table of 64 the 33rd pair gives 66 > 64 and doubles
    // it. An empty table grows here too.
    if ((count_ + 1) * 2 > keys_.size()) growTable();
    std::uint32_t record;
    if (!freeRecords_.empty()) {
        record = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        record = static_cast<std::uint32_t>(records_.size());
        records_.push_back({});
    }
    const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
    if (heads_.size() <= hi) heads_.resize(hi + 1, kNone);
    records_[record] = Record{{lo, hi}, {kNone, kNone}, {kNone, kNone}, stamp};
    link(record, 0);
    link(record, 1);
    insertKey(key, record);
    ++count_;
    return true;
}

bool PairCache::contains(std::uint32_t a, std::uint32_t b) const { return a != b && findKey(keyOf(a, b)) != kNoIndex; }

void PairCache::removeSlot(std::uint32_t slot) {
    if (slot >= heads_.size()) return;
    while (heads_[slot] != kNone) release(heads_[slot]);
}

void PairCache::sweepSlot(std::uint32_t slot, std::uint32_t stamp,
                          std::vector<std::pair<std::uint32_t, std::uint32_t>>& lost) {
    if (slot >= heads_.size()) return;
    for (std::uint32_t record = heads_[slot]; record != kNone;) {
        const Record& r = records_[record];
        // Read before release(), which clears the slots that sideOf() compares.
        const std::uint32_t next = r.next[sideOf(r, slot)];
        if (r.stamp != stamp) {
            // Releasing the pair also takes it out of the other slot's list, so sweeping both
            // slots reports it once.
            lost.emplace_back(r.slot[0], r.slot[1]);
            release(record);
        }
        record = next;
    }
}

}  // namespace pel
