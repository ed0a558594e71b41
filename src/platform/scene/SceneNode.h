#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/InlineVec.h"
#include "platform/scene/Component.h"
#include "platform/math/Math.h"

namespace pel {

class Scene;
class SceneNode;

// Most nodes have at most one child and one component; a node fits three cache lines so.
using NodeList = InlineVec<SceneNode*, 1>;
using ComponentList = InlineVec<std::unique_ptr<Component>, 1>;

// A transform in the scene tree: parent, children, local placement, active flag and components.
// Nodes are owned by their Scene and live in its pool; game code holds plain pointers and must not
// keep them past the node's destruction (end of the frame in which destroy() was called).
class alignas(64) SceneNode {
public:
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }

    // Hierarchy
    SceneNode* parent() const { return parent_; }
    const NodeList& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneNode* child(int index) const { return children_.at(index); }
    // Direct child by name, or nullptr.
    SceneNode* find(std::string_view name) const;
    // Descendant by a path of child names separated by '/', e.g. "Panel/Button"; nullptr if any step misses.
    SceneNode* findPath(std::string_view path) const;
    // Moves the node under `newParent` (nullptr: the scene root). keepWorld keeps the world placement,
    // otherwise the local placement stays as it is.
    void setParent(SceneNode* newParent, bool keepWorld = true);
    // setParent(this, keepWorld) for each node in turn, with one pass over each old parent's
    // children instead of one per node: a frame of thousands of slots moves in linear time.
    void adoptAll(const std::vector<SceneNode*>& nodes, bool keepWorld = true);
    int siblingIndex() const;
    bool isChildOf(const SceneNode* ancestor) const;

    // Local placement
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World placement (cached, recomputed after any change above in the chain)
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Turns the node so its +z points at `target`.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    // Activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Components
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(alignof(T) <= smallpool::kAlign, "components come from the small pool, aligned to kAlign");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (SceneNode* c : children_)
            if (auto* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }
    // Some component here asked to be announced to the scene's component listeners (volumes do):
    // lets those listeners skip the plain nodes of a subtree.
    bool hasTrackedComponents() const { return tracked_; }

    // Marks the node and its subtree for destruction at the end of the frame.
    void destroy();
    bool isDestroyPending() const { return destroyPending_; }
    // Changes each time the node's pool slot is freed: a pointer kept with the generation it saw
    // tells whether it still names the same node (the pool's memory lives as long as the scene).
    std::uint32_t generation() const { return generation_; }

private:
    friend class Scene;
    explicit SceneNode(Scene& scene) : scene_(&scene) {}
    void attach(std::unique_ptr<Component> c);
    void markWorldDirty();
    void updateWorld() const;
    void reset();

    // These first fields stay readable while the node sits free in the pool (the free list, a
    // pointer checked against its generation, a late destroy()); the sanitizer build poisons the
    // rest, from children_ on.
    Scene* scene_;
    SceneNode* parent_ = nullptr;  // while the node sits in the pool's free list: the next free node
    std::uint32_t generation_ = 0;
    bool alive_ = false;

    NodeList children_;
    ComponentList components_;
    std::string name_;

    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};

    mutable Vec3 worldPosition_{0.f};
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vec3 worldScale_{1.f};
    mutable bool worldDirty_ = true;
    mutable bool childrenDirty_ = true;  // every descendant is known to be dirty

    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool tracked_ = false;
    bool leaving_ = false;  // scratch mark for batch moves and removals among children
};

}  // namespace pel
