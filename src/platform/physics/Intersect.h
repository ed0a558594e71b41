#pragma once
#include <optional>

#include "platform/physics/WorldShape.h"

namespace pel {

// Exact overlap of two shapes. Touching at exactly the boundary counts as overlapping, so a volume
// resting flush against another still notices it.
bool shapesOverlap(const WorldShape& a, const WorldShape& b);

// Distance along the ray to the first point of `shape`; 0 when the origin lies inside or on it.
// Nothing when the shape is missed or lies beyond maxDistance. `unitDirection` must be unit length.
std::optional<float> raycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& unitDirection,
                                  float maxDistance);

}  // namespace pel
