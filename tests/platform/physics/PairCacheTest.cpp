/*
 * Drives a PairCache and a plain std::map through the same 40000 random operations and compares
 * them after each one. The map keeps each pair with the smaller slot first, while the cache gets
 * the slots in either order. Raising the stamp makes earlier marks old, and that is what a sweep
 * removes.
 */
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
    // 48 slots give at most 1128 distinct pairs, so marks often hit a pair that is already
    // present.
    std::uniform_int_distribution<std::uint32_t> slot(0, 47), op(0, 999);
    std::uint32_t stamp = 1;
    auto touches = [](const Key& k, std::uint32_t s) { return k.first == s || k.second == s; };
    for (int i = 0; i < 40000; ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t roll = op(rng);
        const std::uint32_t s = slot(rng);
        if (roll < 780) {
            std::uint32_t a = s, b = slot(rng);
            if (a == b) continue;
            const bool isNew = cache.mark(a, b, stamp);
            // Ordered only after mark has seen the raw order, so the cache has to treat (a, b) and
            // (b, a) as one pair.
            if (a > b) std::swap(a, b);
            ASSERT_EQ(isNew, reference.count({a, b}) == 0);
            reference[{a, b}] = stamp;
        } else if (roll < 810) {
            cache.removeSlot(s);
            std::erase_if(reference, [&](const auto& kv) { return touches(kv.first, s); });
        } else if (roll < 910) {
            std::vector<Key> lost;
            cache.sweepSlot(s, stamp, lost);
            std::vector<Key> expectedLost;
            std::erase_if(reference, [&](const auto& kv) {
                // A sweep loses only pairs that touch s and were not marked with the current
                // stamp.
                if (!touches(kv.first, s) || kv.second == stamp) return false;
                expectedLost.push_back(kv.first);
                return true;
            });
            // The map yields its keys in order, so the cache's list is sorted before comparing.
            std::sort(lost.begin(), lost.end());
            ASSERT_EQ(lost, expectedLost);
        } else if (roll < 915) {
            ++stamp;
        } else {
            const std::uint32_t b = slot(rng);
            ASSERT_EQ(cache.contains(s, b), s != b && reference.count({std::min(s, b), std::max(s, b)}) == 1);
        }
        ASSERT_EQ(cache.size(), reference.size());
    }
    EXPECT_GT(reference.size(), 100u);  // the table grew and wrapped its probe runs
    // A slot never pairs with itself: the mark is refused and nothing is stored.
    EXPECT_FALSE(cache.mark(5, 5, stamp));
    EXPECT_FALSE(cache.contains(5, 5));
}
