#include "platform/engine/Engine.h"

#include <climits>
#include <string>

#include "platform/net/RecordingHttpClient.h"

namespace pel {

Engine::Engine(std::unique_ptr<PrefsStore> prefs, std::uint64_t seed)
    : random_(seed),
      prefs_(std::move(prefs)),
      links_(std::make_unique<LoggingLinkOpener>(log_)),
      device_(std::make_unique<DeviceInfo>()),
      http_(std::make_unique<RecordingHttpClient>()),
      ads_(std::make_unique<ScriptedAdService>()),
      audio_(std::make_unique<SilentAudioDevice>()),
      physics_(scene_) {
    scene_.setEngine(this);
    scene_.setScreenSize(startScreenSize());
    resources_.setLog([this](std::string_view line) { log_.warn(line); });
    scene_.addDestroyListener([this](SceneNode& node) { nodeDestroyed(node); });
    scene_.addDoomListener([this](SceneNode& top) { subtreeDoomed(top); });
    loop_.setLogHook([this](std::string line) { log_.error(line); });
    // First of the per-frame work: replies reach their tasks in this frame's tasks phase.
    loop_.addFrameCallback(INT_MIN, nullptr, [this](float) { http_->poll(); });
    loop_.setPhysicsHook([this](float) { physics_.step(); });
    loop_.setAnimationHook([this](float dt) { animator_.update(dt); });
    loop_.setDestructionHook([this] { scene_.flushDestroyed(); });
    loop_.setEndOfFrameHook([this] {
        prefs_->commit();
        input_.endFrame();
    });
}

Engine::~Engine() {
    // Tear the scene down through the normal destroy path first, so components' timers, tasks
    // and animations are dropped while everything they may touch still exists.
    for (SceneNode* child : scene_.root().children()) child->destroy();
    scene_.flushDestroyed();
    prefs_->commit();
}

Engine& engineOf(const Component& component) { return *component.node().scene().engine(); }

void Engine::nodeDestroyed(SceneNode& node) {
    // Called for every node of a subtree going away; nearly all of them own nothing. Dropping them
    // here, while the owner still exists, frees task frames and functions at once; the keys'
    // generations only make sure a missed one could never act.
    // The filters look at the address alone; the key is made only for a hit, since it reads the
    // component, which costs a cache miss on each of tens of thousands of them.
    auto drop = [this](const auto* owner) {
        const void* address = owner;
        const bool animated = animator_.mayHaveTarget(address);
        const bool registered = loop_.mayOwn(address);
        if (!animated && !registered) return;
        const Owner key(owner);
        if (animated) animator_.forget(key);
        if (registered) loop_.cancelOwner(key);
    };
    drop(&node);
    for (const auto& c : node.components()) drop(static_cast<const Component*>(c.get()));
}

void Engine::subtreeDoomed(SceneNode& top) {
    // What nodeDestroyed does for each node in turn, with one pass over the running animations for
    // the whole subtree instead of one per owner that has any.
    std::vector<Owner> owners = std::move(doomedOwners_);  // a nested destroy finds it empty
    owners.clear();
    auto note = [this, &owners](const auto* owner) {
        const void* address = owner;
        if (animator_.mayHaveTarget(address) || loop_.mayOwn(address)) owners.emplace_back(owner);
    };
    scene_.visitSubtree(top, [&note](SceneNode& node) {
        note(&node);
        for (const auto& c : node.components()) note(static_cast<const Component*>(c.get()));
    });
    if (!owners.empty())
        animator_.forgetEach(owners, [this, &owners](std::size_t i) {
            if (loop_.mayOwn(owners[i].address())) loop_.cancelOwner(owners[i]);
        });
    doomedOwners_ = std::move(owners);
}

}  // namespace pel
