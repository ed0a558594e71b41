#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/base/Checks.h"
#include "platform/base/SmallPool.h"

using namespace pel;

namespace {

struct Block {
    unsigned char* p;
    std::size_t bytes;
};

Block take(std::size_t bytes) { return {static_cast<unsigned char*>(smallpool::allocate(bytes)), bytes}; }
void give(const Block& b) { smallpool::deallocate(b.p, b.bytes); }

}  // namespace

// Blocks of every pooled size and either side of the limits: aligned, disjoint while held (each is
// filled with its own pattern and read back after all the others were written), counted by size
// class, and the count is back where it started once they are returned.
TEST(SmallPool, HandsOutAlignedDisjointBlocksAndCountsThemByClass) {
    const long long start = smallpool::bytesInUse();
    struct Case {
        std::size_t bytes;
        long long counted;
    };
    const std::vector<Case> cases = {{1, 16},    {8, 16},    {16, 16}, {17, 32},  {100, 112},
                                     {511, 512}, {512, 512}, {513, 0}, {4096, 0}, {0, 0}};
    std::vector<Block> held;
    long long expected = start;
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.bytes << " bytes");
            Block b = take(c.bytes);
            ASSERT_NE(b.p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % smallpool::kAlign, 0u);
            std::memset(b.p, static_cast<int>(held.size() & 0xff), c.bytes);
            held.push_back(b);
            expected += c.counted;
            EXPECT_EQ(smallpool::bytesInUse(), expected);
        }
    for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t k = 0; k < held[i].bytes; ++k)
            ASSERT_EQ(held[i].p[k], static_cast<unsigned char>(i & 0xff)) << "block " << i << " byte " << k;
    for (const Block& b : held) give(b);
    EXPECT_EQ(smallpool::bytesInUse(), start);
}

// Freed blocks are reused by their own class, last freed first, and never handed out twice at
// once, across more blocks than one chunk holds.
TEST(SmallPool, ReusesFreedBlocksOfTheSameClassWithoutDoubles) {
    Block a = take(40);
    give(a);
    Block again = take(48);  // same 48-byte class
    EXPECT_EQ(again.p, a.p);
    Block other = take(16);
    EXPECT_NE(other.p, a.p);
    give(again);
    give(other);

    std::vector<Block> many;
    std::set<unsigned char*> seen;
    for (int i = 0; i < 5000; ++i) {  // several 64 KiB chunks of 64-byte blocks
        many.push_back(take(64));
        EXPECT_TRUE(seen.insert(many.back().p).second) << "block " << i << " handed out twice";
        if (i % 3 == 0) {  // free some as we go, so reuse mixes with fresh chunks
            give(many.back());
            seen.erase(many.back().p);
            many.pop_back();
        }
    }
    for (const Block& b : many) give(b);
}

TEST(SmallPool, PoolAllocatorServesStandardContainers) {
    std::vector<int, PoolAllocator<int>> v;
    for (int i = 0; i < 1000; ++i) v.push_back(i);  // grows through pooled sizes onto the heap
    long long sum = 0;
    for (int x : v) sum += x;
    EXPECT_EQ(sum, 999LL * 1000 / 2);
    EXPECT_TRUE(PoolAllocator<int>() == PoolAllocator<double>());
}

#if PEL_ASAN
// The sanitizer build runs the pool itself, with free blocks poisoned: a stale read is caught
// although the memory still belongs to the pool.
TEST(SmallPoolDeathTest, UseAfterFreeOfAPooledBlockIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Block b = take(32);
            std::memset(b.p, 7, 32);
            give(b);
            volatile unsigned char read = b.p[3];
            (void)read;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            Block b = take(20);  // a 32-byte block; the 12 bytes nobody asked for stay closed
            volatile unsigned char read = b.p[24];
            (void)read;
        },
        "use-after-poison");
}
#endif

#if PEL_CHECKS
TEST(SmallPoolDeathTest, ASecondReleaseOfABlockStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Block b = take(24);
            give(b);
            give(b);
        },
        "freed twice");
}
#endif
