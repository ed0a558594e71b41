#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace pel {

struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec2 uv{0.f};
};

// Geometry shared by every renderer that shows it; one index list per material slot.
struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::vector<std::uint32_t>> submeshes;  // triangles per material slot
    Vec3 boundsMin{0.f};
    Vec3 boundsMax{0.f};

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
