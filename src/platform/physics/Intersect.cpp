/*
 * Decides whether two world-space shapes overlap and how far along a ray a shape is first met.
 * Both entry points only pick a routine by shape kind, with a mixed pair reordered so that the
 * sphere comes first. Box tests project onto the box axes and so rely on those being unit length
 * and perpendicular. No state is kept between calls.
 */
#include "platform/physics/Intersect.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {

// Widens the separating-axis projections so near-parallel edges, whose cross product is almost zero,
// cannot report a false separation.
constexpr float kParallelSlack = 1e-6f;

bool sphereSphere(const WorldShape& a, const WorldShape& b) {
    const Vec3 d = b.center - a.center;
    const float r = a.radius + b.radius;
    // Comparing squares saves the root, and <= lets touching count: radii 1 and 2 with centres 3
    // apart give 9 <= 9.
    return glm::dot(d, d) <= r * r;
}

// Squared distance from the sphere centre to the box's closest point, summed per box axis.
bool sphereBox(const WorldShape& sphere, const WorldShape& box) {
    const Vec3 d = sphere.center - box.center;
    float distSq = 0.f;
    for (int i = 0; i < 3; ++i) {
        // How far the centre lies outside this pair of faces. With half extent 1 and a centre 3
        // along the axis the excess is 2 and adds 4; between the faces it is negative and adds
        // nothing.
        const float excess = std::abs(glm::dot(d, box.axes[i])) - box.halfExtents[i];
        if (excess > 0.f) distSq += excess * excess;
    }
    return distSq <= sphere.radius * sphere.radius;
}

// Separating axis test over the 3 + 3 face normals and the 9 edge cross products.
bool boxBox(const WorldShape& a, const WorldShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
        }
    const Vec3 tw = b.center - a.center;
    const float t[3] = {glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset along b's axis j, rebuilt from its components in a's frame.
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        // The axis tested is a's edge i crossed with b's edge j. It is perpendicular to both
        // edges, so only the other two extents of each box reach along it.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

std::optional<float> raySphere(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance) {
    const Vec3 m = origin - s.center;
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.f) return 0.f;
    const float b = glm::dot(m, dir);
    if (b > 0.f) return std::nullopt;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0.f) return std::nullopt;
    // The nearer root of t*t + 2bt + c = 0. From 5 away, heading straight at a sphere of radius 2:
    // b = -5, c = 21, disc = 4, so t = 3.
    const float t = std::max(-b - std::sqrt(disc), 0.f);
    if (t > maxDistance) return std::nullopt;
    return t;
}

// Slabs in the box's own frame.
std::optional<float> rayBox(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance) {
    const Vec3 rel = origin - s.center;
    // Starting at 0 makes an origin inside the box return 0 and leaves no interval for a box
    // behind the ray.
    float tMin = 0.f, tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, s.axes[i]);
        const float d = glm::dot(dir, s.axes[i]);
        const float h = s.halfExtents[i];
        // The ray runs parallel to these faces, so it never crosses them and only the origin's
        // place between them decides.
        if (std::abs(d) < 1e-20f) {
            if (std::abs(o) > h) return std::nullopt;
            continue;
        }
        const float inv = 1.f / d;
        float t1 = (-h - o) * inv, t2 = (h - o) * inv;
        // A ray running against the axis meets the +h face first.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

}  // namespace

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    const bool aSphere = a.kind == TriggerShape::Sphere;
    const bool bSphere = b.kind == TriggerShape::Sphere;
    if (aSphere && bSphere) return sphereSphere(a, b);
    if (aSphere) return sphereBox(a, b);
    if (bSphere) return sphereBox(b, a);
    return boxBox(a, b);
}

std::optional<float> raycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& unitDirection,
                                  float maxDistance) {
    // Written as a negation so that a NaN distance is turned away too.
    if (!(maxDistance >= 0.f)) return std::nullopt;
    return shape.kind == TriggerShape::Sphere ? raySphere(shape, origin, unitDirection, maxDistance)
                                              : rayBox(shape, origin, unitDirection, maxDistance);
}

}  // namespace pel
