#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace pel {

// Triangulates simple polygons (ear clipping; fine for the few dozen corners of a piece outline).
class PolygonFill {
public:
    // Twice the signed area: positive for counter-clockwise corners.
    static float doubleArea(const std::vector<Vec2>& polygon);
    // Triangles as index triples into `polygon`, each counter-clockwise. The polygon must be simple
    // and counter-clockwise; collinear corners are allowed.
    static std::vector<std::uint32_t> triangulate(const std::vector<Vec2>& polygon);
};

}  // namespace pel
