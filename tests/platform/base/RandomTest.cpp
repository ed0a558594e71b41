#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/base/Random.h"

using namespace pel;

namespace {

// Pearson's statistic of observed counts against an even split.
double chiSquare(const std::vector<int>& counts, int draws) {
    const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
    double sum = 0.0;
    for (const int n : counts) sum += (n - expected) * (n - expected) / expected;
    return sum;
}

}  // namespace

TEST(Random, SameSeedGivesSameSequenceAndSeedRestartsIt) {
    Random a(12345), b(12345), other(12346);
    std::vector<std::uint32_t> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.nextU32();
        first.push_back(x);
        EXPECT_EQ(x, b.nextU32());
        differs = differs || x != other.nextU32();
    }
    EXPECT_TRUE(differs);
    a.seed(12345);
    EXPECT_EQ(a.seedUsed(), 12345u);
    for (const std::uint32_t x : first) EXPECT_EQ(a.nextU32(), x);
}

// Saved replays and tests elsewhere depend on these exact draws; a change to the engine or the
// mappings must be deliberate.
TEST(Random, SequenceOfASeedIsPinned) {
    Random raw(42);
    for (const std::uint32_t x : {0xb6477b74u, 0xf98e86cfu, 0x271bd285u, 0x60eaafb0u}) EXPECT_EQ(raw.nextU32(), x);
    Random ints(42);
    for (const int x : {42, 94, -70, -25, -68, -87}) EXPECT_EQ(ints.range(-100, 100), x);
    Random floats(42);
    for (const float k : {11945852.f, 16354951.f, 2563026.f}) EXPECT_EQ(floats.value(), k / 16777216.f);
}

TEST(Random, IntRangeCoversEveryValueAndNeverTheUpperBound) {
    Random r(7);
    std::array<int, 8> seen{};
    for (int i = 0; i < 4000; ++i) {
        const int x = r.range(1, 9);
        ASSERT_GE(x, 1);
        ASSERT_LT(x, 9);
        ++seen[static_cast<std::size_t>(x - 1)];
    }
    for (int n : seen) EXPECT_GT(n, 0);

    for (int i = 0; i < 1000; ++i) {
        const int neg = r.range(-3, -1);
        ASSERT_TRUE(neg == -3 || neg == -2);
        ASSERT_NE(r.range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_EQ(r.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, EmptyIntRangeReturnsMinimum) {
    Random r(1);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, -3), 5);
    EXPECT_EQ(r.range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, IntRangeHasNoModuloBias) {
    // A span of 3 * 2^30: reducing 32 bits modulo the span would put half of all draws in the
    // lowest third instead of a third.
    Random r(99);
    const int lowest = INT_MIN;
    const int top = 1 << 30;          // INT_MIN + 3 * 2^30, exclusive
    const int thirdEnd = -(1 << 30);  // INT_MIN + 2^30
    constexpr int kDraws = 30000;
    int inLowestThird = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int x = r.range(lowest, top);
        ASSERT_LT(x, top);
        if (x < thirdEnd) ++inLowestThird;
    }
    EXPECT_NEAR(static_cast<double>(inLowestThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(Random, IntRangeIsUniform) {
    Random r(2024);
    constexpr int kDraws = 100000;
    std::vector<int> counts(10, 0);
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(r.range(0, 10))];
    // 9 degrees of freedom: 27.9 is exceeded by chance once in a thousand.
    EXPECT_LT(chiSquare(counts, kDraws), 27.9);
}

TEST(Random, ValueIsUniformInZeroToOne) {
    Random r(31337);
    constexpr int kDraws = 100000;
    std::vector<int> counts(16, 0);
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        ++counts[std::min<std::size_t>(static_cast<std::size_t>(v * 16.f), 15)];
    }
    // 15 degrees of freedom: 37.7 is exceeded by chance once in a thousand.
    EXPECT_LT(chiSquare(counts, kDraws), 37.7);
}

TEST(Random, BothFloatBoundsAreReachable) {
    // Seeds whose first draw is the bottom and the top of the value grid.
    constexpr std::uint64_t kSeedGivingZero = 2913725;
    constexpr std::uint64_t kSeedGivingOne = 13577598;
    EXPECT_EQ(Random(kSeedGivingZero).value(), 0.f);
    EXPECT_EQ(Random(kSeedGivingOne).value(), 1.f);
    // Bounds that do not sum exactly in float (0.1 + (0.7 - 0.1) is not 0.7).
    EXPECT_EQ(Random(kSeedGivingZero).range(0.1f, 0.7f), 0.1f);
    EXPECT_EQ(Random(kSeedGivingOne).range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random(kSeedGivingOne).range(-3.4e38f, 3.4e38f), 3.4e38f);
}

TEST(Random, FloatRangeStaysBetweenBoundsEitherWayRound) {
    Random r(5);
    for (int i = 0; i < 10000; ++i) {
        const float x = r.range(-2.5f, 7.25f);
        ASSERT_GE(x, -2.5f);
        ASSERT_LE(x, 7.25f);
        const float reversed = r.range(3.f, 1.f);
        ASSERT_GE(reversed, 1.f);
        ASSERT_LE(reversed, 3.f);
    }
    EXPECT_EQ(Random(2913725).range(3.f, 1.f), 3.f);  // a zero draw gives the first bound
    EXPECT_EQ(r.range(4.5f, 4.5f), 4.5f);
}

TEST(Random, ChanceFollowsThePercentage) {
    Random r(8);
    int hits = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        ASSERT_FALSE(r.chance(0.f));
        ASSERT_FALSE(r.chance(-5.f));
        ASSERT_TRUE(r.chance(100.f));
        if (r.chance(25.f)) ++hits;
    }
    EXPECT_NEAR(static_cast<double>(hits) / kDraws, 0.25, 0.015);
}

TEST(Random, TimeSeededGeneratorReplaysFromItsSeed) {
    Random live = Random::fromTime();
    Random replay(live.seedUsed());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(live.range(0, 1000), replay.range(0, 1000));
}
