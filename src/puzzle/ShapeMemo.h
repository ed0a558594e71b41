#pragma once
#include <array>
#include <cstdint>

#include "platform/scene/SceneNode.h"

namespace pel {

// Jigsaw shape templates by their edge codes (left, up, right, down, each 0..2), filled as pieces
// ask: a board asks 4418 times among 78 templates. Keyed by the template parent's slot and
// generation, and each remembered template by its own, so a parent or template freed and replaced
// in the same pool slot is looked up afresh instead of answered from the old one.
class ShapeMemo {
public:
    // Forgets everything unless the memo already belongs to `parent` as it is now.
    void keyTo(const SceneNode* parent) {
        const std::uint32_t generation = parent ? parent->generation() : 0;
        if (parent == parent_ && generation == parentGeneration_) return;
        *this = ShapeMemo{};
        parent_ = parent;
        parentGeneration_ = generation;
    }
    // True with the remembered answer (nullptr: no such template) when `code` was looked up and
    // the node found then still occupies its slot.
    bool recall(std::size_t code, SceneNode*& out) const {
        const Entry& e = entries_.at(code);
        if (!e.known || (e.node && e.node->generation() != e.generation)) return false;
        out = e.node;
        return true;
    }
    void remember(std::size_t code, SceneNode* node) {
        entries_.at(code) = Entry{node, node ? node->generation() : 0, true};
    }

private:
    struct Entry {
        SceneNode* node = nullptr;
        std::uint32_t generation = 0;
        bool known = false;
    };
    const SceneNode* parent_ = nullptr;
    std::uint32_t parentGeneration_ = 0;
    std::array<Entry, 81> entries_{};
};

}  // namespace pel
