#pragma once
#include <memory>
#include <vector>

#include "platform/resource/Texture.h"
#include "platform/scene/Mesh.h"

namespace pel {

// The top views of many meshes in one RGBA mask: each cell holds a mesh seen from straight above,
// alpha a distance field of its outline and colour the normal of its top surface. A board of placed
// pieces then draws as one batch of quads instead of thousands of extruded shapes.
class CardAtlas {
public:
    static constexpr int kCell = 64;           // texels per cell side
    static constexpr float kMargin = 0.08f;    // the card reaches this share of the bounds beyond them
    static constexpr float kBandTexels = 4.f;  // the distance field spans this far each side of the outline

    struct Entry {
        Mesh* mesh;
        int faceSlot;  // the slot the card shows
    };

    // Draws each mesh's top view (the triangles that face up) into a cell of its own and gives the
    // mesh its card. A mesh without an upward face gets none. The card's texture mapping takes u
    // along x and v along z, as the puzzle's meshes map their pictures.
    explicit CardAtlas(const std::vector<Entry>& entries);

    // Stays at the same address for the atlas's life, as the cards point at it.
    const Texture& texture() const { return *texture_; }
    int cards() const { return cards_; }

private:
    int cards_ = 0;
    std::unique_ptr<Texture> texture_;
};

}  // namespace pel
