#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/scene/SceneNode.h"

namespace pel {

// Who a timer, deferred call, task or animation belongs to. A scene node is named by its pool slot
// and the slot's generation, a component by its address together with its node's slot and
// generation, so whatever the pools hand out next at the same address is someone else: its
// registrations never match the old owner's, and the old owner's never run once its slot moved on.
// Any other address is a plain key that lives until it is cancelled.
//
// A node or component key reads its slot's generation when checked, so the scene must outlive
// every check (the engine destroys its scene only after the last frame).
class Owner {
public:
    constexpr Owner() = default;
    constexpr Owner(std::nullptr_t) {}
    Owner(const SceneNode* node) : address_(node), slot_(node), generation_(node ? node->generation() : 0) {}
    // The component must be attached to its node.
    Owner(const Component* component)
        : address_(component),
          slot_(component ? &component->node() : nullptr),
          generation_(slot_ ? slot_->generation() : 0) {}
    Owner(const void* key) : address_(key) {}

    const void* address() const { return address_; }
    bool isNull() const { return address_ == nullptr; }
    // False once the node (or the component's node) was freed, even if its slot holds a new node.
    bool live() const { return !slot_ || slot_->generation() == generation_; }

    // The same owner. A plain key of an address matches whatever has that address now, so a caller
    // holding only the address can still cancel what it made; two keys with slots must agree on the
    // generation.
    bool matches(const Owner& other) const {
        return address_ == other.address_ && (!slot_ || !other.slot_ || generation_ == other.generation_);
    }

private:
    const void* address_ = nullptr;
    const SceneNode* slot_ = nullptr;
    std::uint32_t generation_ = 0;
};

}  // namespace pel
