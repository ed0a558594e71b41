#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Mesh.h"

namespace pel {

// Collects vertices and per-slot triangles of a procedural mesh. Front faces wind clockwise as
// seen from the side they face (left-handed, y up); triangle() picks the order from the normals,
// so callers never think about winding.
class MeshBuilder {
public:
    MeshBuilder(std::string name, int slots);

    std::uint32_t vertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    // Adds the triangle to `slot`, facing the way its vertices' normals point.
    void triangle(int slot, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // The mesh with bounds around its vertices.
    Mesh finish();

private:
    Mesh mesh_;
};

}  // namespace pel
