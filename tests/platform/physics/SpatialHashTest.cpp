/*
 * Compares SpatialHash with a brute-force search over the same boxes. The first test keeps its own
 * array as the truth, repeats each change to it in the hash through place or remove, and then asks
 * the hash about every box, so a stale or missing entry shows as a difference. The second feeds in
 * cell sizes and corners that cannot be used and checks what the hash still holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/physics/SpatialHash.h"

using namespace pel;

namespace {

struct Aabb {
    Vec3 lo, hi;
    bool placed = false;
};

// Closed at both ends: boxes that only share a face count, as boxes 0 and 1 do at x = 1.
bool touch(const Aabb& a, const Aabb& b) {
    return glm::all(glm::lessThanEqual(a.lo, b.hi)) && glm::all(glm::lessThanEqual(b.lo, a.hi));
}

}  // namespace

TEST(SpatialHash, QueriesFindEveryTouchingBoxOnceAsBoxesMove) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-6.f, 6.f), size(0.f, 2.f), unit(0.f, 1.f);
    std::vector<Aabb> boxes(800);
    auto scatter = [&](Aabb& b) {
        const Vec3 lo(pos(rng), pos(rng), pos(rng));
        b.lo = lo;
        b.hi = lo + Vec3(size(rng), size(rng), size(rng));
        b.placed = true;
    };
    for (Aabb& b : boxes) scatter(b);
    // Flush faces, slabs too big for cells, far-away boxes that clamp to the border cells.
    boxes[0] = {{0, 0, 0}, {1, 1, 1}, true};
    boxes[1] = {{1, 0, 0}, {2, 1, 1}, true};
    boxes[2] = {{-50, -0.5f, -50}, {50, 0.5f, 50}, true};
    boxes[3] = {{-60, -60, -60}, {60, -59, 60}, true};
    // Floats near 1e9 are 64 apart, so adding 0.5, 1 or 2 changes nothing: boxes 4 and 5 both
    // become flat at the same x and must still find each other.
    boxes[4] = {{1e9f, 0, 0}, {1e9f + 1, 1, 1}, true};
    boxes[5] = {{1e9f + 0.5f, 0, 0}, {1e9f + 2, 1, 1}, true};

    SpatialHash hash;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) hash.place(i, boxes[i].lo, boxes[i].hi);
    std::size_t touching = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        if (round == 4) {
            // A new size empties the hash.
            ASSERT_TRUE(hash.setCellSize(3.f));
            EXPECT_EQ(hash.size(), 0u);
            for (std::uint32_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].placed) hash.place(i, boxes[i].lo, boxes[i].hi);
        }
        for (std::uint32_t i = 6; i < boxes.size(); ++i) {
            Aabb& b = boxes[i];
            const float roll = unit(rng);
            if (roll < 0.2f) {
                const Vec3 nudge = Vec3(unit(rng), unit(rng), unit(rng)) * 0.1f;  // mostly stays in its cells
                b.lo += nudge;
                b.hi += nudge;
            } else if (roll < 0.3f) {
                scatter(b);
            } else if (roll < 0.32f) {
                b.hi = b.lo + Vec3(30.f, 0.5f, 30.f);  // grows past the per-box cell limit
            } else if (roll < 0.37f) {
                b.placed = !b.placed;
            } else {
                continue;
            }
            // A box that is already out can be nudged and reach remove again, so removing an
            // absent index has to do no harm.
            if (b.placed)
                hash.place(i, b.hi, b.lo);  // corners either way round
            else
                hash.remove(i);
        }
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            std::vector<std::uint32_t> expected, found;
            if (boxes[i].placed)
                for (std::uint32_t j = 0; j < boxes.size(); ++j)
                    if (j != i && boxes[j].placed && touch(boxes[i], boxes[j])) expected.push_back(j);
            hash.query(i, found);
            // Sorted but not made unique, so an index reported twice fails against the ascending
            // expected list.
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "box " << i;
            touching += expected.size();
        }
    }
    // A floor of 2000 hits a round, each pair counted from both sides, keeps the test from passing
    // on empty lists.
    EXPECT_GT(touching, 8u * 2000u);
}

TEST(SpatialHash, RejectsUnusableCellSizesAndBoxes) {
    SpatialHash hash;
    ASSERT_TRUE(hash.setCellSize(2.f));
    // 1e-40f is positive, so a plain test against zero would accept it, but its reciprocal
    // overflows a float to infinity.
    for (const float bad :
         {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e-40f}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hash.setCellSize(bad));
        EXPECT_EQ(hash.cellSize(), 2.f);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    hash.place(0, {0, 0, 0}, {1, 1, 1});
    // Box 1 goes in whole first, so the NaN call has an entry to drop.
    hash.place(1, {0, 0, 0}, {1, 1, 1});
    hash.place(1, {nan, 0, 0}, {1, 1, 1});  // a box turned NaN leaves
    hash.place(2, {0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1});
    EXPECT_EQ(hash.size(), 1u);
    EXPECT_FALSE(hash.contains(1));
    std::vector<std::uint32_t> found;
    hash.query(0, found);
    EXPECT_TRUE(found.empty());
}
