/*
 * Checks the pure ordering rules of PuzzleDispatch, which turn a count into a sequence of
 * positions without needing a board or an engine. Short sequences are compared with hand-worked
 * lists. Every size up to 140 is then compared with a plain model that erases from a list, and one
 * large walk is checked for completeness. The colour group order and the jitter width are tested
 * by small tables.
 */
#include "puzzle/PuzzleDispatch.h"

#include <gtest/gtest.h>

#include "platform/base/Random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace pel {
namespace {

struct PositionsCase {
    int count;
    std::vector<int> expected;
};

TEST(PuzzleDispatchTest, MiddleOutTakesTheMiddleThenAlternatesOutwards) {
    // Each step takes index size / 2 of what is left. For 4 that is 2 from 0 1 2 3, then 1 from 0
    // 1 3, then 3 from 0 3, then 0.
    for (const PositionsCase& c : {PositionsCase{4, {2, 1, 3, 0}}, PositionsCase{5, {2, 3, 1, 4, 0}},
                                   PositionsCase{1, {0}}, PositionsCase{0, {}}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(PuzzleDispatch::middleOut(c.count), c.expected);
    }
}

TEST(PuzzleDispatchTest, StrideWalkShrinksItsStepAtEveryWrap) {
    // In the case of 12 the step starts at 7. After 0, index 7 of the eleven left is 8; index 14
    // wraps past ten to 4, which is 5, and the step drops to 6; index 10 wraps past nine to 1,
    // which is 2.
    for (const PositionsCase& c :
         {PositionsCase{9, {0, 8, 1, 7, 2, 6, 3, 5, 4}}, PositionsCase{12, {0, 8, 5, 2, 10, 7, 4, 1, 9, 6, 3, 11}},
          PositionsCase{2, {0, 1}}, PositionsCase{0, {}}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(PuzzleDispatch::strideWalk(c.count), c.expected);
    }
}

TEST(PuzzleDispatchTest, StrideWalkVisitsEveryPositionOnceOnLargeLists) {
    const std::vector<int> order = PuzzleDispatch::strideWalk(2209);
    std::vector<int> seen(2209, 0);
    // at() throws on a position outside the list, so a bad walk fails instead of writing past the
    // end.
    for (const int p : order) ++seen.at(static_cast<std::size_t>(p));
    EXPECT_EQ(order.size(), 2209u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 2209);
}

// The orders take "the k-th of what is left" without erasing from a list; they must match the
// list they stand for at every size, including the jumps of the stride walk around its wraps.
TEST(PuzzleDispatchTest, OrdersMatchTakingFromAShrinkingList) {
    // The pick receives the current size and must return an index below it.
    auto fromList = [](int count, auto pick) {
        std::vector<int> left(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) left[static_cast<std::size_t>(i)] = i;
        std::vector<int> order;
        while (!left.empty()) {
            const auto at = static_cast<std::size_t>(pick(static_cast<int>(left.size())));
            order.push_back(left[at]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return order;
    };
    for (int count = 0; count <= 140; ++count) {
        SCOPED_TRACE(count);
        EXPECT_EQ(PuzzleDispatch::middleOut(count), fromList(count, [](int size) { return size / 2; }));
        // Both values live outside the lambda and are captured by reference, because the walk
        // carries its index and step from one pick to the next.
        int p = 0, d = PuzzleDispatch::kStrideStart;
        EXPECT_EQ(PuzzleDispatch::strideWalk(count), fromList(count, [&](int size) {
                      // Near the end a single index may wrap several times, and each wrap costs
                      // one step; the floor of 1 keeps the walk moving.
                      while (p >= size) {
                          p -= size;
                          d = std::max(d - 1, 1);
                      }
                      const int at = p;
                      p += d;
                      return at;
                  }));
        // Two generators with one seed stay in step only while both sides draw the same ranges in
        // the same order.
        Random a(static_cast<std::uint64_t>(count)), b(static_cast<std::uint64_t>(count));
        EXPECT_EQ(PuzzleDispatch::randomTakes(count, a), fromList(count, [&](int size) { return b.range(0, size); }));
    }
}

TEST(PuzzleDispatchTest, ColorGroupOrderKeepsTheUnstableExchangeRule) {
    struct Case {
        const char* name;
        std::array<int, 12> counts;
        std::array<int, 12> expected;
    };
    // The rule swaps slot i with any later slot whose count is strictly larger. Counts 1, 1, 2
    // leave 0 and 1 alone, then swap 0 with 2, giving 2, 1, 0.
    for (const Case& c : {
             // Class 5 lands before class 0 although both are empty.
             Case{"five classes", {0, 3, 5, 5, 1, 0, 2, 0, 0, 0, 0, 0}, {2, 3, 1, 6, 4, 5, 0, 7, 8, 9, 10, 11}},
             // A stable sort would keep 0 before 1; the exchange puts 1 first.
             Case{"tie after a swap", {1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
             Case{"all empty", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PuzzleDispatch::colorGroupOrder(c.counts), c.expected);
    }
}

TEST(PuzzleDispatchTest, JitterWidthIsFifteenPercentOfTheColumnsRoundedDown) {
    struct Case {
        int columns, width;
    };
    // 6 * 0.15 = 0.9 gives 0, 7 gives 1.05 and so 1, 23 gives 3.45 and so 3, 47 gives 7.05 and so
    // 7.
    for (const Case& c : {Case{6, 0}, Case{7, 1}, Case{23, 3}, Case{47, 7}}) {
        SCOPED_TRACE(c.columns);
        EXPECT_EQ(PuzzleDispatch::jitterWidth(c.columns), c.width);
    }
}

}  // namespace
}  // namespace pel
