/*
 * Builds the unit square from four shared vertices and two triangles split along one diagonal.
 */
#include "content/meshes/QuadMesh.h"

#include <utility>

#include "content/meshes/MeshBuilder.h"

namespace pel {

Mesh QuadMesh::build(std::string name) {
    MeshBuilder b(std::move(name), 1);
    const Vec3 up(0.f, 1.f, 0.f);
    const std::uint32_t a = b.vertex(Vec3(-0.5f, 0.f, -0.5f), up, Vec2(0.f, 0.f));
    const std::uint32_t c = b.vertex(Vec3(0.5f, 0.f, -0.5f), up, Vec2(1.f, 0.f));
    const std::uint32_t d = b.vertex(Vec3(0.5f, 0.f, 0.5f), up, Vec2(1.f, 1.f));
    const std::uint32_t e = b.vertex(Vec3(-0.5f, 0.f, 0.5f), up, Vec2(0.f, 1.f));
    // Passed counter-clockwise as (x, z); the builder swaps the last two corners to make it face
    // up.
    b.triangle(0, a, c, d);
    b.triangle(0, a, d, e);
    return b.finish();
}

}  // namespace pel
