#pragma once
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/SmallPool.h"

namespace pel {

class SceneNode;
class Component;

// Source-to-copy pairs of one clone, so a copied component can point at the copies of
// nodes inside its own subtree instead of the template's.
class CloneMap {
public:
    void add(const SceneNode* from, SceneNode* to) { pairs_.push_back({from, to}); }
    void clear() { pairs_.clear(); }
    // The copy of `from`, or `from` itself (cast away) when it lies outside the cloned subtree.
    SceneNode* map(const SceneNode* from) const;
    // The copy of component `c` (the one of its type and rank among that type on the copied node),
    // `c` itself when it lies outside the cloned subtree, nullptr when the copy lacks it.
    Component* map(const Component* c) const;
    // map(c) as c's own static type. The copy found has the same dynamic type as `c`, so the
    // cast needs no run-time check.
    template <class T>
    T* mapAs(T* c) const;

private:
    struct Pair {
        const SceneNode* from;
        SceneNode* to;
    };
    std::vector<Pair> pairs_;
};

// Behaviour or data attached to a scene node; found on the node by type.
class Component {
public:
    virtual ~Component() = default;

    // Large clones attach components by the ten thousand; they come from the small-object pool.
    static void* operator new(std::size_t bytes) { return smallpool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { smallpool::deallocate(p, bytes); }
    // The pool aligns to smallpool::kAlign only; an over-aligned component would pick these and
    // fail to build instead of getting a misaligned block.
    static void* operator new(std::size_t, std::align_val_t) = delete;
    static void operator delete(void*, std::size_t, std::align_val_t) noexcept = delete;

    SceneNode& node() const { return *node_; }

    // A copy for a cloned node; nullptr leaves the component off the clone.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // Called on every copied component once the whole subtree exists.
    virtual void onCloned(const CloneMap&) {}
    // Called before the node goes away (end-of-frame destruction or scene teardown).
    virtual void onDestroy() {}
    // Scene component listeners hear only about components that ask for it, so attaching the
    // thousands of plain components of a large clone costs no listener calls.
    virtual bool wantsAttachNotice() const { return false; }

private:
    friend class SceneNode;
    SceneNode* node_ = nullptr;
};

template <class T>
T* CloneMap::mapAs(T* c) const {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(map(static_cast<const Component*>(c)));
}

// `c` as a T, or nullptr. Final types (the common components are) are told by their exact type,
// which is much cheaper than a cast through the hierarchy; large clones ask this by the ten thousand.
template <class T>
T* componentAs(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}

// Copy-constructs the derived type on clone.
template <class Derived, class Base = Component>
class ClonableComponent : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        static_assert(alignof(Derived) <= smallpool::kAlign, "components come from the small pool, aligned to kAlign");
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace pel
