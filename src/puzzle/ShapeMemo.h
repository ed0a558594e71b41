#pragma once
#include <array>

namespace pel {

class SceneNode;

// Jigsaw shape templates by their edge codes (left, up, right, down, each 0..2), filled as pieces
// ask: a board asks 4418 times among 78 templates. Kept by the owner of the template parent, so it
// never outlives the nodes it names.
struct ShapeMemo {
    const SceneNode* parent = nullptr;
    std::array<SceneNode*, 81> byCode{};
    std::array<bool, 81> known{};
};

}  // namespace pel
