#pragma once
#include "platform/physics/TriggerShape.h"
#include "platform/math/Math.h"

namespace pel {

// A volume placed in the world: a sphere, or a box with unit axes and half extents along them,
// plus the axis-aligned bounds of either.
struct WorldShape {
    TriggerShape kind = TriggerShape::Sphere;
    Vec3 center{0.f};
    float radius = 0.f;  // a box's bounding sphere
    Vec3 axes[3]{{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    Vec3 halfExtents{0.f};
    Vec3 boundsMin{0.f};
    Vec3 boundsMax{0.f};

    static WorldShape sphere(const Vec3& center, float radius);
    static WorldShape box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    // False for shapes built from NaN or infinite placement; those take part in nothing.
    bool isFinite() const;
};

}  // namespace pel
