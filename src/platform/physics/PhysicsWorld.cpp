#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/physics/Intersect.h"
#include "platform/physics/TriggerListener.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Scene.h"

namespace pel {

namespace {

// Enabled, active up the chain and not about to be destroyed.
bool takesPart(const TriggerVolume& v) {
    if (!v.enabled) return false;
    for (const SceneNode* n = &v.node(); n; n = n->parent())
        if (!n->activeSelf() || n->isDestroyPending()) return false;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : self_(std::make_shared<PhysicsWorld*>(this)) {
    // The scene cannot forget listeners, so they hold the shared pointer and go quiet once it is cleared.
    scene.addComponentListener([self = self_](Component& c) {
        if (!*self) return;
        if (auto* v = dynamic_cast<TriggerVolume*>(&c)) (*self)->add(*v);
    });
    scene.addDestroyListener([self = self_](SceneNode& node) {
        if (*self) (*self)->nodeFreed(node);
    });
    registerSubtree(scene.root());
}

PhysicsWorld::~PhysicsWorld() {
    *self_ = nullptr;
    for (Entry& e : entries_)
        if (e.volume) e.volume->link_.world = nullptr;
}

void PhysicsWorld::registerSubtree(SceneNode& node) {
    for (const auto& c : node.components())
        if (auto* v = dynamic_cast<TriggerVolume*>(c.get())) add(*v);
    for (SceneNode* child : node.children()) registerSubtree(*child);
}

void PhysicsWorld::add(TriggerVolume& volume) {
    if (volume.link_.world) return;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.volume = &volume;
    e.serial = nextSerial_++;
    e.overlapping = false;
    volume.link_.world = this;
    volume.link_.slot = slot;
    ++volumeCount_;
}

void PhysicsWorld::drop(TriggerVolume& volume) {
    const std::uint32_t slot = volume.link_.slot;
    pairs_.removeSlot(slot);
    entries_[slot] = Entry{};
    freeSlots_.push_back(slot);
    volume.link_.world = nullptr;
    --volumeCount_;
}

void PhysicsWorld::nodeFreed(SceneNode& node) {
    for (const auto& c : node.components()) {
        auto* v = dynamic_cast<TriggerVolume*>(c.get());
        if (v && v->link_.world == this) drop(*v);
    }
}

bool PhysicsWorld::isOverlapping(const TriggerVolume& a, const TriggerVolume& b) const {
    if (a.link_.world != this || b.link_.world != this) return false;
    return pairs_.contains(a.link_.slot, b.link_.slot);
}

TriggerVolume* PhysicsWorld::liveVolume(std::uint32_t slot, std::uint64_t serial) const {
    if (slot >= entries_.size() || entries_[slot].serial != serial) return nullptr;
    return entries_[slot].volume;
}

void PhysicsWorld::pushEvent(bool enter, std::uint32_t a, std::uint32_t b) {
    std::uint64_t sa = entries_[a].serial, sb = entries_[b].serial;
    if (sa > sb) {
        std::swap(a, b);
        std::swap(sa, sb);
    }
    events_.push_back(Event{enter, a, b, sa, sb});
}

void PhysicsWorld::step() {
    if (stepping_) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{stepping_};
    stepping_ = true;
    ++stamp_;

    grid_.clear();
    const auto slots = static_cast<std::uint32_t>(entries_.size());
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        Entry& e = entries_[slot];
        e.overlapping = false;
        if (!e.volume || e.volume->raycastOnly || !takesPart(*e.volume)) continue;
        e.shape = e.volume->worldShape();
        if (!e.shape.isFinite()) continue;
        e.overlapping = true;
        grid_.insert(slot, e.shape.boundsMin, e.shape.boundsMax);
    }

    candidates_.clear();
    grid_.findPairs(candidates_);
    events_.clear();
    for (const auto& [a, b] : candidates_)
        if (shapesOverlap(entries_[a].shape, entries_[b].shape) && pairs_.mark(a, b, stamp_))
            pushEvent(true, a, b);

    lost_.clear();
    pairs_.sweep(stamp_, lost_);
    // A pair lost because one side stopped taking part ends silently.
    for (const auto& [a, b] : lost_)
        if (entries_[a].overlapping && entries_[b].overlapping) pushEvent(false, a, b);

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
            if (!self || !other) break;
            TriggerListener* l = self->listener;
            if (!l) continue;
            if (ev.enter)
                l->onTriggerEnter(*self, *other);
            else
                l->onTriggerExit(*self, *other);
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::cast(const Ray& ray, float maxDistance, const std::string_view* tag) const {
    const float len = glm::length(ray.direction);
    if (!(maxDistance >= 0.f) || !(len > 0.f) || !std::isfinite(len)) return std::nullopt;
    const Vec3 dir = ray.direction / len;
    std::optional<RaycastHit> best;
    std::uint64_t bestSerial = 0;
    for (const Entry& e : entries_) {
        if (!e.volume) continue;
        TriggerVolume& v = *e.volume;
        if (tag && v.tag != *tag) continue;
        if (!takesPart(v)) continue;
        const WorldShape s = v.worldShape();
        if (!s.isFinite()) continue;
        const float limit = best ? best->distance : maxDistance;
        const auto t = raycastShape(s, ray.origin, dir, limit);
        if (!t) continue;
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
    return cast(camera.screenPointToRay(screenPixels), maxDistance, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::raycastFromScreen(const Camera& camera, Vec2 screenPixels, float maxDistance,
                                                          std::string_view tag) const {
    return cast(camera.screenPointToRay(screenPixels), maxDistance, &tag);
}

}  // namespace pel
