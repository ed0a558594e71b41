/*
 * Gathers a mesh in place: vertex() hands out the indices that triangle() takes, and finish()
 * computes the bounds and moves the result out, which leaves the builder spent.
 */
#include "content/meshes/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <utility>

namespace pel {

MeshBuilder::MeshBuilder(std::string name, int slots) {
    mesh_.name = std::move(name);
    mesh_.submeshes.resize(static_cast<std::size_t>(slots));
}

std::uint32_t MeshBuilder::vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh_.vertices.push_back(MeshVertex{position, normal, uv});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(int slot, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const MeshVertex& va = mesh_.vertices[a];
    const MeshVertex& vb = mesh_.vertices[b];
    const MeshVertex& vc = mesh_.vertices[c];
    const Vec3 facing = glm::cross(vb.position - va.position, vc.position - va.position);
    // A negative dot product means the given order faces against the summed normals, so two
    // corners trade places.
    if (glm::dot(facing, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
    // at() throws on a bad slot before any index is stored.
    auto& list = mesh_.submeshes.at(static_cast<std::size_t>(slot));
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

Mesh MeshBuilder::finish() {
    mesh_.computeBounds();
    return std::move(mesh_);
}

}  // namespace pel
