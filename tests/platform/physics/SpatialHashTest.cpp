#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/physics/SpatialHash.h"

using namespace pel;

namespace {

using PairList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct Aabb {
    Vec3 lo, hi;
};

PairList normalised(PairList pairs) {
    for (auto& p : pairs)
        if (p.first > p.second) std::swap(p.first, p.second);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

TEST(SpatialHash, FindsEveryTouchingPairOnceLikeBruteForce) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-6.f, 6.f), size(0.f, 2.f);
    std::vector<Aabb> boxes;
    for (int i = 0; i < 800; ++i) {
        const Vec3 lo(pos(rng), pos(rng), pos(rng));
        boxes.push_back({lo, lo + Vec3(size(rng), size(rng), size(rng))});
    }
    // Flush faces, a slab spanning the whole field, far-away boxes that clamp to the border cells.
    boxes.push_back({{0, 0, 0}, {1, 1, 1}});
    boxes.push_back({{1, 0, 0}, {2, 1, 1}});
    boxes.push_back({{-50, -0.5f, -50}, {50, 0.5f, 50}});
    boxes.push_back({{-60, -60, -60}, {60, -59, 60}});
    boxes.push_back({{1e9f, 0, 0}, {1e9f + 1, 1, 1}});
    boxes.push_back({{1e9f + 0.5f, 0, 0}, {1e9f + 2, 1, 1}});
    boxes.push_back({{-1e9f, -1e9f, -1e9f}, {-1e9f, -1e9f, -1e9f}});

    PairList expected;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            const Aabb &a = boxes[i], &b = boxes[j];
            if (glm::all(glm::lessThanEqual(a.lo, b.hi)) && glm::all(glm::lessThanEqual(b.lo, a.hi)))
                expected.emplace_back(i, j);
        }
    ASSERT_GT(expected.size(), 500u);

    SpatialHash hash;
    for (const float cellSize : {0.25f, 1.f, 3.f, 40.f}) {
        SCOPED_TRACE(cellSize);
        ASSERT_TRUE(hash.setCellSize(cellSize));
        // Same hash reused: storage from the previous round must not leak into this one.
        hash.clear();
        for (std::uint32_t i = 0; i < boxes.size(); ++i) hash.insert(i, boxes[i].lo, boxes[i].hi);
        PairList found;
        hash.findPairs(found);
        EXPECT_EQ(normalised(found), expected);
    }
}

TEST(SpatialHash, RejectsUnusableCellSizesAndBoxes) {
    SpatialHash hash;
    ASSERT_TRUE(hash.setCellSize(2.f));
    for (const float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            1e-40f}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hash.setCellSize(bad));
        EXPECT_EQ(hash.cellSize(), 2.f);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    hash.insert(0, {0, 0, 0}, {1, 1, 1});
    hash.insert(1, {nan, 0, 0}, {1, 1, 1});
    hash.insert(2, {0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1});
    hash.insert(3, {1, 1, 1}, {0.5f, 0.5f, 0.5f});  // corners given the wrong way round still count
    EXPECT_EQ(hash.size(), 2u);
    PairList found;
    hash.findPairs(found);
    EXPECT_EQ(normalised(found), (PairList{{0, 3}}));
}
