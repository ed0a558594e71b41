#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/physics/PairCache.h"

using namespace pel;

TEST(PairCache, MatchesReferenceSetThroughMarksSweepsAndSlotRemovals) {
    using Key = std::pair<std::uint32_t, std::uint32_t>;
    std::map<Key, std::uint32_t> reference;  // pair -> stamp
    PairCache cache;
    std::mt19937 rng(3);
    std::uniform_int_distribution<std::uint32_t> slot(0, 47), op(0, 999);
    std::uint32_t stamp = 1;
    for (int i = 0; i < 30000; ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t roll = op(rng);
        if (roll < 800) {
            std::uint32_t a = slot(rng), b = slot(rng);
            if (a == b) continue;
            const bool isNew = cache.mark(a, b, stamp);
            if (a > b) std::swap(a, b);
            ASSERT_EQ(isNew, reference.count({a, b}) == 0);
            reference[{a, b}] = stamp;
        } else if (roll < 830) {
            const std::uint32_t s = slot(rng);
            cache.removeSlot(s);
            std::erase_if(reference, [s](const auto& kv) { return kv.first.first == s || kv.first.second == s; });
        } else if (roll < 834) {
            std::vector<Key> lost;
            cache.sweep(stamp, lost);
            std::vector<Key> expectedLost;
            std::erase_if(reference, [&](const auto& kv) {
                if (kv.second == stamp) return false;
                expectedLost.push_back(kv.first);
                return true;
            });
            std::sort(lost.begin(), lost.end());
            ASSERT_EQ(lost, expectedLost);
            ++stamp;
        } else {
            const std::uint32_t a = slot(rng), b = slot(rng);
            ASSERT_EQ(cache.contains(a, b), reference.count({std::min(a, b), std::max(a, b)}) == 1 && a != b);
        }
        ASSERT_EQ(cache.size(), reference.size());
    }
    EXPECT_FALSE(cache.mark(5, 5, stamp));
    EXPECT_FALSE(cache.contains(5, 5));
}
