/*
 * Tests the overlap and ray functions on spheres and turned boxes, with tables of hand-worked
 * cases and a randomised comparison. Overlap cases run in both argument orders, because the answer
 * must not depend on which shape comes first. The random test judges box against box with
 * boxesMeet, which is built on raycastShape, so the ray tests further down also support that
 * reference. Cases sit just inside or just outside a limit, such as 2 and 2.01 for two unit
 * spheres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/Intersect.h"

using namespace pel;

namespace {

// Half the square root of two. Twice this, 1.4142, is how far the corner of a unit half-extent box
// reaches along x once it is turned 45 degrees about y.
constexpr float kHalfSqrt2 = 0.70710678f;

WorldShape sphere(Vec3 c, float r) { return WorldShape::sphere(c, r); }
WorldShape box(Vec3 c, Vec3 half, Vec3 eulerDegrees = Vec3(0.f)) {
    return WorldShape::box(c, quatFromEuler(eulerDegrees), half);
}

// Two convex boxes meet iff an edge of one meets the other: every vertex of their intersection is a
// vertex of one box or an edge of one crossing a face of the other.
bool edgesMeet(const WorldShape& a, const WorldShape& b) {
    // Each axis has four parallel edges, one per sign pair on the two other axes, which covers all
    // twelve edges of the box.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (const float sj : {-1.f, 1.f})
            for (const float sk : {-1.f, 1.f}) {
                // Midpoint of one edge: the centre moved out to the sides on axes j and k, while
                // staying central on axis i.
                const Vec3 mid = a.center + a.axes[j] * (sj * a.halfExtents[j]) + a.axes[k] * (sk * a.halfExtents[k]);
                const Vec3 from = mid - a.axes[i] * a.halfExtents[i];
                // Casts along the edge for its full length and no further. An edge that begins
                // inside b is hit at distance 0, so a box lying wholly inside the other is found
                // too.
                if (raycastShape(b, from, a.axes[i], 2.f * a.halfExtents[i])) return true;
            }
    }
    return false;
}
// Both directions are needed. With a small box inside a large one, no edge of the large box
// touches the small one, but the small box's edges start inside the large one.
bool boxesMeet(const WorldShape& a, const WorldShape& b) { return edgesMeet(a, b) || edgesMeet(b, a); }

}  // namespace

TEST(Intersect, ShapesOverlapCountsTouchingAndHonoursRotation) {
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"spheres touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
        {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
        {"sphere touching box face", sphere({2, 0, 0}, 1), box({0, 0, 0}, {1, 1, 1}), true},
        {"box then sphere apart", box({0, 0, 0}, {1, 1, 1}), sphere({0, 2.01f, 0}, 1), false},
        // Corner at (1, 1, 0), 0.7071 from the sphere centre.
        {"sphere short of box corner", sphere({1.5f, 1.5f, 0}, 0.7f), box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere reaching box corner", sphere({1.5f, 1.5f, 0}, 0.71f), box({0, 0, 0}, {1, 1, 1}), true},
        // Turned 45 degrees about y, the corner points along +x at 1.4142 and the face sits where the
        // unturned corner was.
        {"sphere at turned corner", sphere({1.45f, 0, 0}, 0.1f), box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
        {"sphere past turned corner", sphere({1.55f, 0, 0}, 0.1f), box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), false},
        {"sphere where unturned corner was", sphere({1.05f, 0, 0.95f}, 0.1f), box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         false},
        {"sphere near turned face", sphere({0.75f, 0, 0.75f}, 0.1f), box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
        {"boxes touching faces", box({0, 0, 0}, {1, 1, 1}), box({2, 0.5f, 0}, {1, 1, 1}), true},
        {"boxes apart", box({0, 0, 0}, {1, 1, 1}), box({2.01f, 0, 0}, {1, 1, 1}), false},
        // Bounds overlap, the turned box's face separates them.
        {"turned box off the corner", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 2.3f, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"turned box into the corner", box({0, 0, 0}, {1, 1, 1}), box({1.6f, 1.6f, 0}, {1, 1, 1}, {0, 0, 45}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapesOverlap(c.a, c.b), c.overlap);
        // The swapped call catches a routine that handles only one order of a sphere and a box.
        EXPECT_EQ(shapesOverlap(c.b, c.a), c.overlap);
    }
}

TEST(Intersect, BoxBoxAgreesWithEdgeCrossingReference) {
    // A fixed seed repeats the same pairs on each run, so the index in a failure trace leads back
    // to the same boxes.
    std::mt19937 rng(7);
    // Centres within 2 of the origin on each axis and half extents up to 1.5 give a good mix of
    // meeting and separate pairs.
    std::uniform_real_distribution<float> pos(-2.f, 2.f), half(0.1f, 1.5f), angle(0.f, 360.f);
    int overlaps = 0, separations = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec3 ca(pos(rng), pos(rng), pos(rng)), cb(pos(rng), pos(rng), pos(rng));
        const Vec3 ha(half(rng), half(rng), half(rng)), hb(half(rng), half(rng), half(rng));
        const Quat qa = quatFromEuler({angle(rng), angle(rng), angle(rng)});
        const Quat qb = quatFromEuler({angle(rng), angle(rng), angle(rng)});
        const WorldShape a = WorldShape::box(ca, qa, ha);
        // Skip pairs so close to touching that rounding could decide them.
        const bool shrunk = boxesMeet(a, WorldShape::box(cb, qb, hb * 0.995f));
        // The shrunk box lies within the real one and the real one within the grown one. If both
        // give the same answer, the real box must share it; if they differ, the pair is too close
        // to call.
        const bool grown = boxesMeet(a, WorldShape::box(cb, qb, hb * 1.005f));
        if (shrunk != grown) continue;
        const WorldShape b = WorldShape::box(cb, qb, hb);
        SCOPED_TRACE(i);
        ASSERT_EQ(shapesOverlap(a, b), grown);
        // The conditional picks which counter to increment, so both outcomes are tallied.
        ++(grown ? overlaps : separations);
    }
    // Makes sure that neither outcome is rare and that the near-touching filter has not thrown
    // away most pairs, which would leave the comparison above with little to prove.
    EXPECT_GT(overlaps, 500);
    EXPECT_GT(separations, 500);
}

TEST(Intersect, RaycastShapeFindsEntryDistance) {
    const WorldShape ball = sphere({0, 0, 5}, 1);
    // From x = -5 a ray along +x meets this box's corner at 5 - 1.4142 = 3.5858, which is why a
    // limit of 3.5 must miss.
    const WorldShape turned = box({0, 0, 0}, {1, 1, 1}, {0, 45, 0});
    const Vec3 px(1, 0, 0), pz(0, 0, 1);
    struct Case {
        const char* name;
        // A reference, so the shapes above must outlive the table.
        const WorldShape& shape;
        Vec3 origin, dir;
        float maxDistance;
        // The expected entry distance. Empty means a miss, which differs from 0, the answer for a
        // ray that starts inside.
        std::optional<float> distance;
    };
    const Case cases[] = {
        {"sphere ahead", ball, {0, 0, 0}, pz, 100, 4.f},
        {"sphere grazed", ball, {0, 1, 0}, pz, 100, 5.f},
        {"sphere beside", ball, {0, 1.01f, 0}, pz, 100, std::nullopt},
        {"sphere behind", ball, {0, 0, 10}, pz, 100, std::nullopt},
        {"sphere from inside", ball, {0, 0.5f, 5}, pz, 100, 0.f},
        {"sphere at max distance", ball, {0, 0, 0}, pz, 4, 4.f},
        {"sphere past max distance", ball, {0, 0, 0}, pz, 3.99f, std::nullopt},
        {"box corner ahead", turned, {-5, 0, 0}, px, 100, 5.f - 2.f * kHalfSqrt2},
        {"box along its top face", turned, {-5, 1, 0}, px, 100, 5.f - 2.f * kHalfSqrt2},
        {"box above", turned, {-5, 1.01f, 0}, px, 100, std::nullopt},
        {"box from inside", turned, {0.5f, 0, 0}, px, 100, 0.f},
        {"box behind", turned, {5, 0, 0}, px, 100, std::nullopt},
        {"box past max distance", turned, {-5, 0, 0}, px, 3.5f, std::nullopt},
        {"negative max distance", ball, {0, 0.5f, 5}, pz, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = raycastShape(c.shape, c.origin, c.dir, c.maxDistance);
        // Has to stop the test on a mismatch, because the next lines read the expected distance
        // whenever there is a hit.
        ASSERT_EQ(t.has_value(), c.distance.has_value());
        if (t) {
            EXPECT_NEAR(*t, *c.distance, 1e-4f);
        }
    }
}
