#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/physics/PairCache.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SpatialHash.h"
#include "platform/physics/TriggerShape.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Camera.h"
#include "platform/math/Math.h"

namespace pel {

class Scene;
class SceneNode;
class TriggerVolume;

// Trigger overlaps and ray casts over the TriggerVolumes of one scene.
//
// A volume takes part while it is enabled, its node is active in the hierarchy and neither the node
// nor an ancestor is waiting to be destroyed. Each step() finds the overlapping pairs among those
// volumes and, against the previous step, reports a new pair as enter and a lost pair of two volumes
// still taking part as exit, to both volumes. A volume that stops taking part ends its pairs without
// exit events; if it comes back while still overlapping, enter is reported again. Events are gathered
// first and then dispatched exits before enters, each ordered by the volumes' registration order,
// the earlier volume first. Listeners may move, deactivate, add or destroy nodes while handling them;
// events of volumes freed meanwhile are dropped and volumes added meanwhile join the next step.
//
// A step looks only at the volumes that took part in the last one and at those that may have
// joined since (added, their flags changed, or a node above them was switched on or moved); of
// those, only volumes that moved, changed shape, joined or left are tested against the broad phase.
// Thousands of idle or resting volumes then cost nothing or one placement check each.
//
// Lifetime: the world may be destroyed before or after its Scene. Destroyed first, it leaves the
// scene's listeners inert and its volumes unregistered; destroyed last, the volumes have already
// unregistered themselves as the scene freed them. It must not be destroyed by its own listeners.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed physics step. Calls made from inside a listener during a step are ignored.
    void step();

    // Broad-phase cell edge in world units, best about the diameter of the common volumes; ignores
    // sizes that are not finite and positive.
    bool setCellSize(float size);
    float cellSize() const { return grid_.cellSize(); }

    // The nearest volume taking part (ray-cast-only ones included) along the ray within maxDistance,
    // read from the scene as it is now; a ray starting inside a volume hits it at distance 0. Equal
    // distances go to the earlier registered volume. Cost grows with the number of volumes.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;
    // As above, among volumes whose tag is exactly `tag`.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::string_view tag) const;
    // A ray from the camera through a screen point in pixels (origin bottom left); the distance counts
    // from the camera's near plane, where that ray starts.
    std::optional<RaycastHit> raycastFromScreen(const Camera& camera, Vec2 screenPixels, float maxDistance) const;
    std::optional<RaycastHit> raycastFromScreen(const Camera& camera, Vec2 screenPixels, float maxDistance,
                                                std::string_view tag) const;

    // Pairs overlapping as of the last step (less those dropped with a freed node since).
    std::size_t overlapCount() const { return pairs_.size(); }
    bool isOverlapping(const TriggerVolume& a, const TriggerVolume& b) const;
    std::size_t volumeCount() const { return volumeCount_; }

private:
    friend class TriggerVolume;

    // What a volume's world shape is made of, to tell cheaply whether it changed.
    struct Placement {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 scale{0.f};
        Vec3 center{0.f};
        Vec3 halfExtents{0.f};
        float radius = 0.f;
        TriggerShape shape = TriggerShape::Sphere;
        bool operator==(const Placement&) const = default;
    };
    struct Entry {
        TriggerVolume* volume = nullptr;
        const SceneNode* node = nullptr;  // the volume's; loading it from here saves a dependent load
        std::uint64_t serial = 0;         // registration order; 0 for a free slot
        bool overlapping = false;         // took part in the last step's overlap pass (and sits in the grid)
        bool watched = false;             // looked at every step: took part, or would but for its shape
        std::uint32_t lookStamp = 0;      // the step that last queued it for a look
        Placement placement;
    };
    struct Event {
        bool enter;
        std::uint32_t slotA, slotB;  // A registered before B
        std::uint64_t serialA, serialB;
    };

    void add(TriggerVolume& volume);
    void drop(TriggerVolume& volume);
    void nodeFreed(SceneNode& node);
    void markDirty(std::uint32_t slot);
    void subtreeMayHaveActivated(const SceneNode& node);
    void markSubtree(const SceneNode& node);
    void takeActivations();
    void look(std::uint32_t slot, bool everything);
    void registerSubtree(SceneNode& node);
    void pushEvent(bool enter, std::uint32_t a, std::uint32_t b);
    void dispatch();
    TriggerVolume* liveVolume(std::uint32_t slot, std::uint64_t serial) const;
    std::optional<RaycastHit> cast(const Ray& ray, float maxDistance, const std::string_view* tag) const;

    // The scene's listeners reach the world through this, cleared when the world goes first.
    std::shared_ptr<PhysicsWorld*> self_;
    // Every step reads all entries but only the shapes of volumes that moved, so these live apart.
    std::vector<Entry> entries_;
    std::vector<WorldShape> shapes_;  // by slot
    std::vector<std::uint32_t> freeSlots_;
    std::size_t volumeCount_ = 0;
    std::uint64_t nextSerial_ = 1;
    std::uint32_t stamp_ = 0;
    bool stepping_ = false;
    bool regrid_ = false;               // the grid was emptied: place every volume again
    std::vector<std::uint32_t> watch_;  // slots of watched entries
    std::vector<std::uint32_t> dirty_;  // slots that may join at the next step
    std::vector<std::uint32_t> looks_;  // this step's slots to look at
    // Nodes switched on or moved since the last step, with their generations; walked at the step,
    // or, when they are many (a large subtree being laid out), replaced by one look at every volume.
    struct Activated {
        const SceneNode* node;
        std::uint32_t generation;
    };
    std::vector<Activated> activated_;
    bool lookAtAll_ = false;
    SpatialHash grid_;
    PairCache pairs_;
    std::vector<std::uint32_t> moved_;  // changed or joined this step
    std::vector<std::uint32_t> left_;   // stopped taking part this step
    std::vector<std::uint32_t> candidates_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lost_;
    std::vector<Event> events_;
};

}  // namespace pel
