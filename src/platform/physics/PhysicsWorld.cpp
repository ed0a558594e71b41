/*
 * Follows the trigger volumes of a scene, reports when two begin or stop overlapping, and answers
 * ray queries. Scene listeners register volumes and queue those that may need attention. step()
 * then refreshes their placements, asks the grid for neighbours, lets the pair cache tell new
 * pairs from known and lost ones, and calls the listeners last. One slot number indexes entries,
 * shapes, grid and pairs alike; since slots are reused, a serial tells a volume from a later one
 * in the same slot.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/base/Checks.h"
#include "platform/physics/Intersect.h"
#include "platform/physics/TriggerListener.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Scene.h"

namespace pel {

namespace {

// Enabled, active up the chain from `node` (the volume's) and not about to be destroyed.
bool takesPart(const TriggerVolume& v, const SceneNode* node) {
    if (!v.enabled()) return false;
    for (const SceneNode* n = node; n; n = n->parent())
        if (!n->activeSelf() || n->isDestroyPending()) return false;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : self_(std::make_shared<PhysicsWorld*>(this)) {
    // The scene cannot forget listeners, so they hold the shared pointer and go quiet once it is cleared.
    scene.addComponentListener([self = self_](Component& c) {
        if (!*self) return;
        if (auto* v = componentAs<TriggerVolume>(&c)) (*self)->add(*v);
    });
    scene.addDestroyListener([self = self_](SceneNode& node) {
        if (*self) (*self)->nodeFreed(node);
    });
    scene.addActivationListener([self = self_](SceneNode& node) {
        if (*self) (*self)->subtreeMayHaveActivated(node);
    });
    // Picks up the volumes attached before this world existed. add() passes over a volume that
    // already has a world, so meeting one twice does no harm.
    registerSubtree(scene.root());
}

PhysicsWorld::~PhysicsWorld() {
    *self_ = nullptr;
    // Volumes can outlive the world, so their links back to it are cleared.
    for (Entry& e : entries_)
        if (e.volume) e.volume->link_.world = nullptr;
}

void PhysicsWorld::registerSubtree(SceneNode& node) {
    for (const auto& c : node.components())
        if (auto* v = componentAs<TriggerVolume>(c.get())) add(*v);
    for (SceneNode* child : node.children()) registerSubtree(*child);
}

void PhysicsWorld::add(TriggerVolume& volume) {
    if (volume.link_.world) return;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // entries_ and shapes_ grow together, so a slot is valid in both.
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        shapes_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.volume = &volume;
    e.node = &volume.node();
    // A new serial for each joining, even in a reused slot, lets liveVolume() turn away events
    // recorded for the former holder.
    e.serial = nextSerial_++;
    e.overlapping = false;
    volume.link_.world = this;
    volume.link_.slot = slot;
    ++volumeCount_;
    markDirty(slot);
}

void PhysicsWorld::markDirty(std::uint32_t slot) {
    // A look stamp of stamp_ + 1 means "queued for the coming step": one queue entry per slot and step.
    Entry& e = entries_[slot];
    const std::uint32_t next = stamp_ + 1;
    if (e.lookStamp == next) return;
    // With stamp_ at 7 the mark is 8, which the next step() reaches before it reads the queue. A
    // listener that marks during that step writes 9 and so queues for the one after.
    e.lookStamp = next;
    dirty_.push_back(slot);
}

void PhysicsWorld::subtreeMayHaveActivated(const SceneNode& node) {
    if (volumeCount_ == 0 || lookAtAll_) return;
    // Past this many queued nodes one look at every volume replaces the subtree walks. With 1000
    // volumes the bound is 125, so the 126th node switches over; up to 519 volumes it stays at 64.
    if (activated_.size() >= std::max<std::size_t>(64, volumeCount_ / 8)) {
        lookAtAll_ = true;
        activated_.clear();
        return;
    }
    activated_.push_back({&node, node.generation()});
}

void PhysicsWorld::takeActivations() {
    for (const Activated& a : activated_) {
        const SceneNode& node = *a.node;
        // Compares against the generation stored at queueing time, so the node's storage must
        // still be readable even if the node was freed.
        if (node.generation() != a.generation) continue;  // freed since
        // markSubtree() checks only from the node downwards, so an inactive ancestor has to be
        // found here.
        bool active = true;
        for (const SceneNode* n = &node; n && active; n = n->parent())
            active = n->activeSelf() && !n->isDestroyPending();
        if (active) markSubtree(node);
    }
    activated_.clear();
}

void PhysicsWorld::markSubtree(const SceneNode& node) {
    // An inactive node cuts off its whole branch, since nothing below it can take part.
    if (!node.activeSelf() || node.isDestroyPending()) return;
    if (node.hasTrackedComponents())
        for (const auto& c : node.components()) {
            auto* v = componentAs<TriggerVolume>(c.get());
            // Watched volumes are looked at in each step anyway and need no queue entry.
            if (v && v->link_.world == this && !entries_[v->link_.slot].watched) markDirty(v->link_.slot);
        }
    for (const SceneNode* child : node.children()) markSubtree(*child);
}

void PhysicsWorld::drop(TriggerVolume& volume) {
    const std::uint32_t slot = volume.link_.slot;
    PEL_ASSERT(volume.link_.world == this && entries_[slot].serial != 0, "a volume slot released twice");
    // The pairs go without an exit event: the partners of a dropped volume are not told.
    pairs_.removeSlot(slot);
    grid_.remove(slot);
    // Queued looks at the slot find it empty (or taken by a newer volume, which wants one anyway).
    if (entries_[slot].watched) std::erase(watch_, slot);
    // The look stamp outlives the entry. If the slot is reused before the next step, its old queue
    // entry still stands, and markDirty() must not add a second.
    const std::uint32_t queued = entries_[slot].lookStamp;
    entries_[slot] = Entry{};
    entries_[slot].lookStamp = queued;
    freeSlots_.push_back(slot);
    volume.link_.world = nullptr;
    // The last volume gone (the scene may be going): the queued nodes need not stay readable.
    if (--volumeCount_ == 0) activated_.clear();
}

void PhysicsWorld::nodeFreed(SceneNode& node) {
    if (!node.hasTrackedComponents()) return;
    for (const auto& c : node.components()) {
        auto* v = componentAs<TriggerVolume>(c.get());
        if (v && v->link_.world == this) drop(*v);
    }
}

bool PhysicsWorld::isOverlapping(const TriggerVolume& a, const TriggerVolume& b) const {
    // Slots mean something only within one world, so volumes of another could match a stranger's
    // pair.
    if (a.link_.world != this || b.link_.world != this) return false;
    return pairs_.contains(a.link_.slot, b.link_.slot);
}

TriggerVolume* PhysicsWorld::liveVolume(std::uint32_t slot, std::uint64_t serial) const {
    // The serial check covers both a slot emptied since and one handed to another volume.
    if (slot >= entries_.size() || entries_[slot].serial != serial) return nullptr;
    return entries_[slot].volume;
}

void PhysicsWorld::pushEvent(bool enter, std::uint32_t a, std::uint32_t b) {
    std::uint64_t sa = entries_[a].serial, sb = entries_[b].serial;
    // Puts the volume that joined first in front, so the order of an event does not depend on
    // which of the two moved.
    if (sa > sb) {
        std::swap(a, b);
        std::swap(sa, sb);
    }
    events_.push_back(Event{enter, a, b, sa, sb});
}

bool PhysicsWorld::setCellSize(float size) {
    const float before = grid_.cellSize();
    if (!grid_.setCellSize(size)) return false;
    // A new cell size makes the next step place each participating volume again, including those
    // that have not moved.
    if (grid_.cellSize() != before) regrid_ = true;
    return true;
}

void PhysicsWorld::look(std::uint32_t slot, bool everything) {
    Entry& e = entries_[slot];
    if (!e.volume) return;
    const TriggerVolume& v = *e.volume;
    bool part = !v.raycastOnly() && takesPart(v, e.node);
    // Set before the shape is checked: a volume whose shape is not finite leaves the grid but
    // stays watched, so it can rejoin once its placement is usable again.
    e.watched = part;
    if (part) {
        const SceneNode& n = *e.node;
        const Placement now{n.position(), n.rotation(), n.lossyScale(), v.center, v.halfExtents, v.radius, v.shape};
        // Unchanged and already in the grid, so its pairs stand and it stays out of moved_.
        // `everything` overrides this after a change of cell size.
        if (e.overlapping && !everything && now == e.placement) return;
        e.placement = now;
        shapes_[slot] = v.shapeAt(now.position, now.rotation, now.scale);
        part = shapes_[slot].isFinite();
    }
    if (part) {
        e.overlapping = true;
        grid_.place(slot, shapes_[slot].boundsMin, shapes_[slot].boundsMax);
        moved_.push_back(slot);
    } else if (e.overlapping) {
        // Reached only by volumes that were in the grid, so each departure is recorded once.
        e.overlapping = false;
        grid_.remove(slot);
        left_.push_back(slot);
    }
}

// Only volumes that moved, changed shape, joined or left are tested: a pair of two untouched
// volumes overlaps exactly as it did, so thousands of resting volumes cost one placement check each.
void PhysicsWorld::step() {
    // A listener that calls step() from inside dispatch() gets no nested step, which would
    // overwrite the events being handed out.
    if (stepping_) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{stepping_};
    stepping_ = true;
    // Must run before the stamp rises, because markDirty() marks for stamp_ + 1 and the queue
    // below is matched against the raised stamp.
    takeActivations();  // queues for the coming stamp
    ++stamp_;

    moved_.clear();
    left_.clear();
    looks_.clear();
    const bool everything = regrid_;
    if (regrid_ || lookAtAll_) {
        for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
            if (entries_[slot].volume) looks_.push_back(slot);
    } else {
        // The watched ones and the queued ones, each once, in slot order.
        looks_.reserve(watch_.size() + dirty_.size());
        for (const std::uint32_t slot : watch_) {
            // The watched ones go in first; the loop over the queue then skips them, so no slot is
            // looked at twice.
            entries_[slot].lookStamp = stamp_;
            looks_.push_back(slot);
        }
        for (const std::uint32_t slot : dirty_)
            if (entries_[slot].lookStamp == stamp_ && entries_[slot].volume && !entries_[slot].watched)
                looks_.push_back(slot);
        std::sort(looks_.begin(), looks_.end());
    }
    // Emptied before dispatch(), so whatever listeners queue is kept for the next step.
    dirty_.clear();
    lookAtAll_ = false;
    for (const std::uint32_t slot : looks_) look(slot, everything);
    // Each volume watched before was among the looks, so rebuilding the list from them loses none.
    watch_.clear();
    for (const std::uint32_t slot : looks_)
        if (entries_[slot].watched) watch_.push_back(slot);
    regrid_ = false;

    events_.clear();
    // Runs only after all looks are done, so both shapes of a pair are current. When both volumes
    // moved, the pair turns up twice, but mark() returns true only the first time; it also refuses
    // a volume paired with itself.
    for (const std::uint32_t a : moved_) {
        candidates_.clear();
        grid_.query(a, candidates_);
        for (const std::uint32_t b : candidates_)
            if (shapesOverlap(shapes_[a], shapes_[b]) && pairs_.mark(a, b, stamp_)) pushEvent(true, a, b);
    }

    // Pairs not seen this step can only hang off volumes that moved or left.
    lost_.clear();
    for (const std::uint32_t slot : moved_) pairs_.sweepSlot(slot, stamp_, lost_);
    // Volumes that left were taken out of the grid before the queries, so their pairs kept an
    // older stamp and are dropped here.
    for (const std::uint32_t slot : left_) pairs_.sweepSlot(slot, stamp_, lost_);
    // A pair lost because one side stopped taking part ends silently.
    for (const auto& [a, b] : lost_)
        if (entries_[a].overlapping && entries_[b].overlapping) pushEvent(false, a, b);

    // false sorts before true, so exits are told before enters, and within each group the serials
    // fix the order.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        return std::tie(x.enter, x.serialA, x.serialB) < std::tie(y.enter, y.serialA, y.serialB);
    });
    dispatch();
}

void PhysicsWorld::dispatch() {
    // Listeners may add volumes (entries_ may reallocate) or free them, so look both up every time.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event ev = events_[i];
        for (int turn = 0; turn < 2; ++turn) {
            TriggerVolume* self = turn == 0 ? liveVolume(ev.slotA, ev.serialA) : liveVolume(ev.slotB, ev.serialB);
            TriggerVolume* other = turn == 0 ? liveVolume(ev.slotB, ev.serialB) : liveVolume(ev.slotA, ev.serialA);
            // The first listener may have freed either volume. The second turn needs both as well,
            // so the event ends here.
            if (!self || !other) break;
            TriggerListener* l = self->listener;
            // Goes on to the second turn, since the other volume may still have a listener.
            if (!l) continue;
            if (ev.enter)
                l->onTriggerEnter(*self, *other);
            else
                l->onTriggerExit(*self, *other);
        }
    }
}

// Reads placements from the nodes and not from shapes_, so a ray sees moves made since the last
// step, and also volumes that are raycast-only and never enter the grid.
std::optional<RaycastHit> PhysicsWorld::cast(const Ray& ray, float maxDistance, const std::string_view* tag) const {
    const float len = glm::length(ray.direction);
    // The negated comparisons turn away NaN as well as negative distances and a zero direction,
    // which could not be normalised.
    if (!(maxDistance >= 0.f) || !(len > 0.f) || !std::isfinite(len)) return std::nullopt;
    const Vec3 dir = ray.direction / len;
    std::optional<RaycastHit> best;
    std::uint64_t bestSerial = 0;
    for (const Entry& e : entries_) {
        if (!e.volume) continue;
        TriggerVolume& v = *e.volume;
        // A null pointer means no filter, while an empty tag still matches only volumes whose tag
        // is empty.
        if (tag && v.tag != *tag) continue;
        if (!v.enabled()) continue;
        const SceneNode& n = *e.node;
        const Vec3 position = n.position(), scale = n.lossyScale();
        const Quat rotation = n.rotation();
        // Shrinks to the best hit so far, so farther volumes fail early. A hit at exactly this
        // distance still passes and reaches the tie rule below.
        const float limit = best ? best->distance : maxDistance;
        // Most volumes lie far off the ray: a bounding sphere turns them away before the hierarchy
        // walk and the exact shape.
        const Vec3 center = position + rotation * (scale * v.center);
        const Vec3 a = glm::abs(scale);
        // The sphere takes its largest scale factor; the box takes the half diagonal of its scaled
        // extents, so (1, 2, 2) at scale 1 gives 3.
        const float bound = v.shape == TriggerShape::Sphere ? std::abs(v.radius) * std::max({a.x, a.y, a.z})
                                                            : glm::length(v.halfExtents * scale);
        if (!raycastShape(WorldShape::sphere(center, bound), ray.origin, dir, limit)) continue;
        if (!takesPart(v, e.node)) continue;
        const WorldShape s = v.shapeAt(position, rotation, scale);
        if (!s.isFinite()) continue;
        const auto t = raycastShape(s, ray.origin, dir, limit);
        if (!t) continue;
        // At equal distance the volume that joined first wins. Slot order cannot decide this,
        // because slots are reused: serial 4 in slot 3 beats serial 9 in slot 0.
        if (best && *t == best->distance && e.serial > bestSerial) continue;
        best = RaycastHit{*t, ray.origin + dir * *t, &v};
        bestSerial = e.serial;
    }
    return best;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance) const {
    return cast(ray, maxDistance, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, std::string_view tag) const {
    return cast(ray, maxDistance, &tag);
}

std::optional<RaycastHit> PhysicsWorld::raycastFromScreen(const Camera& camera, Vec2 screenPixels,
                                                          float maxDistance) const {
    // Distances count from the origin of the ray the camera returns.
    return cast(camera.screenPointToRay(screenPixels), maxDistance, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::raycastFromScreen(const Camera& camera, Vec2 screenPixels, float maxDistance,
                                                          std::string_view tag) const {
    return cast(camera.screenPointToRay(screenPixels), maxDistance, &tag);
}

}  // namespace pel
