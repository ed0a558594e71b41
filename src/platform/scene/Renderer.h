#pragma once
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace pel {

// One material instance of a renderer: its own colour and texture window.
struct Material {
    Color color{};
    std::string texture;  // resource path, empty for none
    Vec2 textureScale{1.f, 1.f};
    Vec2 textureOffset{0.f, 0.f};
};

// Draws a mesh on its node with per-renderer material slots. The renderer back-end reads it; the game
// only sets the mesh name, the materials and the enabled flag.
class Renderer : public ClonableComponent<Renderer> {
public:
    std::string mesh;
    std::vector<Material> materials{Material{}};
    bool enabled = true;

    Material& material(int slot = 0) { return materials.at(slot); }
};

}  // namespace pel
