/*
 * Keeps the scene tree's links, its cached world placements, its active flags and the remapping of
 * references after a clone. Local placement is the stored truth: setters change it and mark the
 * subtree dirty, and world getters pull fresh values down from the ancestors through
 * updateWorld(). The pair worldDirty_ and childrenDirty_ lets both walks stop early, so code that
 * writes a local field or parent_ directly has to call markWorldDirty() afterwards. Moves and
 * activation end with a notice to the scene, sent once the tree is consistent again.
 */
#include "platform/scene/SceneNode.h"

#include <algorithm>
#include <typeinfo>

#include "platform/scene/Scene.h"

namespace pel {

// A node outside the cloned set maps to itself, so a copy's reference to something elsewhere in
// the scene keeps pointing at the original.
SceneNode* CloneMap::map(const SceneNode* from) const {
    for (const Pair& p : pairs_)
        if (p.from == from) return p.to;
    return const_cast<SceneNode*>(from);
}

Component* CloneMap::map(const Component* c) const {
    if (!c) return nullptr;
    const SceneNode& from = c->node();
    const SceneNode* to = map(&from);
    // The owning node was not cloned, so the reference stays on the original component.
    if (to == &from) return const_cast<Component*>(c);
    const auto& source = from.components();
    const auto& copy = to->components();
    // Dereferenced apart from typeid, which clang warns would evaluate them inside it.
    const Component& probe = *c;
    const std::type_info& type = typeid(probe);
    std::size_t at = 0;
    while (at < source.size() && source[at].get() != c) ++at;
    // Every component cloned (the usual case): the copy sits at the same place.
    if (source.size() == copy.size() && at < copy.size()) {
        // Equal counts alone do not prove that the positions line up, so the type is checked
        // before the slot is trusted.
        const Component& same = *copy[at];
        if (typeid(same) == type) return copy[at].get();
    }
    // Components that do not clone leave gaps: match by rank among the same type.
    int rank = 0;
    for (std::size_t i = 0; i < at && i < source.size(); ++i) {
        const Component& earlier = *source[i];
        if (typeid(earlier) == type) ++rank;
    }
    for (const auto& k : copy) {
        const Component& candidate = *k;
        // The rank only drops on a type match. With source [A, B, A] where B does not clone, the
        // last A has rank 1; in the copy [A, A] the first A lowers it to 0 and the second is
        // returned.
        if (typeid(candidate) == type && rank-- == 0) return k.get();
    }
    return nullptr;
}

SceneNode* SceneNode::find(std::string_view name) const {
    for (SceneNode* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// An empty path returns this node itself. A trailing slash is harmless, since "A/" leaves nothing
// after A, but "A//B" looks for a child with an empty name between the two.
SceneNode* SceneNode::findPath(std::string_view path) const {
    const SceneNode* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        at = at->find(step);
        if (!at) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneNode*>(at);
}

bool SceneNode::isChildOf(const SceneNode* ancestor) const {
    for (const SceneNode* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

int SceneNode::siblingIndex() const {
    // A node without a parent reports 0, the same as a first child.
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneNode::setParent(SceneNode* newParent, bool keepWorld) {
    if (!newParent) newParent = &scene_->root();
    // Moving a node under itself or one of its descendants would close a loop in the tree, and
    // every walk up parent_ would then run forever.
    if (newParent == parent_ || newParent == this || newParent->isChildOf(this)) return;
    Vec3 wp{}, ws{};
    Quat wr{};
    if (keepWorld) {
        // World values are read before relinking, because the getters compute through parent_ and
        // would otherwise use the new one.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::find(s.begin(), s.end(), this));
    }
    parent_ = newParent;
    newParent->children_.push_back(this);
    if (keepWorld) {
        const Vec3 ps = newParent->lossyScale();
        // Divides the parent's scale out per axis: world 6 under a parent of 2 gives local 3. A
        // parent axis of zero cannot be undone, so the local scale becomes 0 there instead of
        // infinity.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0.f, ps.y != 0 ? ws.y / ps.y : 0.f, ps.z != 0 ? ws.z / ps.z : 0.f);
        localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * wr);
        localPosition_ = newParent->inverseTransformPoint(wp);
    }
    // Needed even when the world placement is kept: if the new parent has childrenDirty_ set, a
    // clean node under it would be skipped by later walks.
    markWorldDirty();
    scene_->mayHaveActivated(*this);  // a new chain of ancestors may be active
}

void SceneNode::adoptAll(const std::vector<SceneNode*>& nodes, bool keepWorld) {
    struct Move {
        SceneNode* node;
        Vec3 position, scale;
        Quat rotation;
    };
    std::vector<Move> moves;
    moves.reserve(nodes.size());
    std::vector<SceneNode*> oldParents;
    for (SceneNode* n : nodes) {
        // leaving_ also filters out duplicates in the list, since a node's first appearance sets
        // it.
        if (!n || n->leaving_ || n->parent_ == this || n == this || isChildOf(n)) continue;
        Move m{n, {}, {}, {}};
        if (keepWorld) {
            // All placements are captured in this pass, while the old links are intact, so a
            // listed node that sits under another listed one still reads its true placement.
            m.position = n->position();
            m.rotation = n->rotation();
            m.scale = n->lossyScale();
        }
        n->leaving_ = true;
        if (n->parent_ && std::find(oldParents.begin(), oldParents.end(), n->parent_) == oldParents.end())
            oldParents.push_back(n->parent_);
        moves.push_back(m);
    }
    if (moves.empty()) return;
    for (SceneNode* p : oldParents) p->children_.eraseIf([](const SceneNode* c) { return c->leaving_; });
    // Computed once for the whole batch: no moved node is an ancestor of this one, so its own
    // world placement cannot change during the loop.
    const Vec3 ps = lossyScale();
    const Quat inv = glm::inverse(rotation());
    children_.reserve(children_.size() + moves.size());
    for (Move& m : moves) {
        SceneNode& n = *m.node;
        // The mark must not outlast the batch, or the next adoptAll() would skip this node.
        n.leaving_ = false;
        n.parent_ = this;
        children_.push_back(&n);
        if (keepWorld) {
            n.localScale_ = Vec3(ps.x != 0 ? m.scale.x / ps.x : 0.f, ps.y != 0 ? m.scale.y / ps.y : 0.f,
                                 ps.z != 0 ? m.scale.z / ps.z : 0.f);
            n.localRotation_ = glm::normalize(inv * m.rotation);
            n.localPosition_ = inverseTransformPoint(m.position);
        }
        n.markWorldDirty();
    }
    // Listeners run only after the whole batch is linked and placed, so none sees a half-moved
    // tree.
    for (Move& m : moves) scene_->mayHaveActivated(*m.node);
}

void SceneNode::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markWorldDirty();
}

void SceneNode::setLocalRotation(const Quat& q) {
    localRotation_ = q;
    markWorldDirty();
}

void SceneNode::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markWorldDirty();
}

void SceneNode::markWorldDirty() {
    // A dirty node's descendants are dirty too, so the walk can stop there; and it need not start
    // when no child has had its placement computed since the last walk (nodes freshly cloned and
    // moved about are like that).
    if (worldDirty_) return;
    worldDirty_ = true;
    if (childrenDirty_) return;
    for (SceneNode* c : children_) c->markWorldDirty();
    // Holds until updateWorld() on a direct child clears it again.
    childrenDirty_ = true;
}

void SceneNode::updateWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        parent_->updateWorld();
        // This node is about to become clean. If the flag stayed set, the parent's next change
        // would not walk down here and the cached values would go stale.
        parent_->childrenDirty_ = false;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
        // Scale, then rotate, then translate: with an unrotated parent at x = 10 and scale 2,
        // local x = 1 lands at 12.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
}

Vec3 SceneNode::position() const {
    updateWorld();
    return worldPosition_;
}

Quat SceneNode::rotation() const {
    updateWorld();
    return worldRotation_;
}

Vec3 SceneNode::lossyScale() const {
    updateWorld();
    return worldScale_;
}

void SceneNode::setPosition(const Vec3& world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void SceneNode::setRotation(const Quat& world) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

Vec3 SceneNode::transformPoint(const Vec3& local) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 SceneNode::inverseTransformPoint(const Vec3& world) const {
    updateWorld();
    // Undoes transformPoint() in reverse order: translation, rotation, then scale. An axis with
    // zero world scale yields 0.
    const Vec3 v = glm::inverse(worldRotation_) * (world - worldPosition_);
    return Vec3(worldScale_.x != 0 ? v.x / worldScale_.x : 0.f, worldScale_.y != 0 ? v.y / worldScale_.y : 0.f,
                worldScale_.z != 0 ? v.z / worldScale_.z : 0.f);
}

void SceneNode::lookAt(const Vec3& target, const Vec3& worldUp) {
    setRotation(lookRotation(target - position(), worldUp));
}

void SceneNode::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Sent even when an ancestor is still inactive, so a listener has to check activeInHierarchy()
    // itself.
    if (active) scene_->mayHaveActivated(*this);
}

bool SceneNode::activeInHierarchy() const {
    for (const SceneNode* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void SceneNode::attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    // Taken before the move leaves `c` empty; the component stays at the same address when its
    // owner moves into the list.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (ref.wantsAttachNotice()) {
        // Set before the notice, so listeners already find the node marked as tracked.
        tracked_ = true;
        scene_->componentAdded(ref);
    }
}

void SceneNode::destroy() {
    // alive_ is tested first because it stays readable in a freed slot, while destroyPending_ lies
    // in the part the sanitizer build poisons. The root cannot be destroyed this way, and a second
    // call does nothing.
    if (!alive_ || destroyPending_ || this == &scene_->root()) return;
    destroyPending_ = true;
    scene_->queueDestroy(this);
}

// Returns the slot to the state of a new node but leaves scene_, generation_ and alive_ alone;
// clearing the generation would let old pointers match a later node.
void SceneNode::reset() {
    parent_ = nullptr;
    // The slot's next node is most likely a leaf: a level's thousands of pieces under one parent must
    // not stay with that slot for the rest of the session.
    children_.clearAndRelease();
    components_.clearAndRelease();
    tracked_ = false;
    name_.clear();
    localPosition_ = Vec3(0.f);
    localRotation_ = Quat(1.f, 0.f, 0.f, 0.f);
    localScale_ = Vec3(1.f);
    worldDirty_ = true;
    // True for a node without children, and it spares the first markWorldDirty() a walk.
    childrenDirty_ = true;
    activeSelf_ = true;
    destroyPending_ = false;
}

}  // namespace pel
