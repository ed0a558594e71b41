#pragma once
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/InlineVec.h"
#include "platform/scene/Component.h"
#include "platform/math/Math.h"

namespace pel {

class Texture;
struct Mesh;

// One material instance of a renderer: its own colour and texture window. Plain value, so every
// renderer (and every clone) holds its own instances.
struct Material {
    Color color{};
    const Texture* mainTexture = nullptr;  // owned by Resources
    Vec2 textureScale{1.f, 1.f};
    Vec2 textureOffset{0.f, 0.f};
};

// Most renderers have one slot; the jigsaw shapes have three and keep them in the pool.
using MaterialList = InlineVec<Material, 1>;

// Draws a mesh on its node with per-renderer material slots. The renderer back-end reads it; the
// game sets the mesh, the materials and the enabled flag.
class MeshRenderer final : public ClonableComponent<MeshRenderer> {
public:
    const Mesh* mesh = nullptr;  // owned by the content that made it
    MaterialList materials = MaterialList(1);
    bool enabled = true;
    // The owner says the mesh lies still and flat: the back-end may draw the mesh's card instead.
    bool lyingFlat = false;

    Material& material(int slot = 0) { return materials.at(static_cast<std::size_t>(slot)); }
};

}  // namespace pel
