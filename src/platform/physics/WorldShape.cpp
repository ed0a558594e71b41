/*
 * Builds spheres and oriented boxes in world space together with the axis-aligned bounds that
 * enclose them.
 */
#include "platform/physics/WorldShape.h"

#include <cmath>

#include <glm/mat3x3.hpp>

namespace pel {

WorldShape WorldShape::sphere(const Vec3& center, float radius) {
    WorldShape s;
    s.kind = TriggerShape::Sphere;
    s.center = center;
    s.radius = radius;
    s.boundsMin = center - Vec3(radius);
    s.boundsMax = center + Vec3(radius);
    return s;
}

WorldShape WorldShape::box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    WorldShape s;
    s.kind = TriggerShape::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    // World rotations are products of many quaternions; normalise so the axes stay unit length.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    Vec3 extent(0.f);
    // Each axis adds its reach along x, y and z: half extents (2, 1, 0) turned 45 degrees about z
    // give 1.41 + 0.71 = 2.12 in x.
    for (int i = 0; i < 3; ++i) {
        s.axes[i] = m[i];
        extent += glm::abs(s.axes[i]) * halfExtents[i];
    }
    s.radius = glm::length(halfExtents);
    s.boundsMin = center - extent;
    s.boundsMax = center + extent;
    return s;
}

bool WorldShape::isFinite() const {
    // Testing the bounds also catches a bad centre, since NaN or infinity carries through the
    // sums.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(boundsMin[i]) || !std::isfinite(boundsMax[i])) return false;
    return true;
}

}  // namespace pel
