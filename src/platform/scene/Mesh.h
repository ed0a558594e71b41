#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/resource/Revision.h"

namespace pel {

class Texture;

struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec2 uv{0.f};
};

// A flat stand-in for a mesh seen from above, for the back-end to draw while the mesh lies still:
// a quad over `min`..`max` (x, z) at height `height`, cut out by a cell of a shared mask texture
// whose alpha is a distance field of the outline (0.5 on it, more inside) and whose colour is the
// top surface's normal. It shows the material of `materialSlot` with the mesh's texture mapping,
// so the picture lands where the mesh's own top would show it.
struct MeshCard {
    const Texture* mask = nullptr;  // none: the mesh has no card
    Vec2 maskScale{1.f};            // the cell within the mask, as a texture window
    Vec2 maskOffset{0.f};
    Vec2 min{-0.5f}, max{0.5f};   // the quad's corners (x, z)
    Vec2 uvMin{0.f}, uvMax{1.f};  // the mesh's texture coordinates at those corners
    float height = 0.f;
    int materialSlot = 0;
};

// Geometry shared by every renderer that shows it; one index list per material slot.
struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::vector<std::uint32_t>> submeshes;  // triangles per material slot
    Vec3 boundsMin{0.f};
    Vec3 boundsMax{0.f};
    MeshCard card;
    // The renderer keys its uploads on this: whoever changes a mesh already drawn bumps it.
    Revision revision;

    int materialSlots() const { return static_cast<int>(submeshes.size()); }
    std::size_t triangleCount() const {
        std::size_t n = 0;
        for (const auto& s : submeshes) n += s.size() / 3;
        return n;
    }
    void computeBounds();
};

inline void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.f);
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

}  // namespace pel
