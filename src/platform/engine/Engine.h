#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/links/LinkOpener.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/FrameLoop.h"
#include "platform/math/Math.h"
#include "platform/net/DeviceInfo.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resource/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/PrefsStore.h"

namespace pel {

class Component;

// Everything the game runs on, wired into one frame order: physics steps, frame callbacks,
// deferred calls, tasks, animations, end-of-frame destruction, drawing, then the store's commit
// and the end of the input frame. The desktop shell and the tests own one and call step().
class Engine {
public:
    // The store is owned by the engine; the random source starts from `seed`.
    Engine(std::unique_ptr<PrefsStore> prefs, std::uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Ad callbacks come first, outside the loop: a card the ad service shows may pause the game.
    void step(float dtSeconds) {
        ads_->deliver(dtSeconds);
        loop_.step(dtSeconds);
    }

    Scene& scene() { return scene_; }
    FrameLoop& loop() { return loop_; }
    Animator& animator() { return animator_; }
    PhysicsWorld& physics() { return physics_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    PrefsStore& prefs() { return *prefs_; }
    Resources& resources() { return resources_; }
    LinkOpener& links() { return *links_; }
    // The shell of a phone build hands in an opener that reaches the device; the default only logs.
    void setLinkOpener(std::unique_ptr<LinkOpener> links) {
        if (links) links_ = std::move(links);
    }

    // Scripted (everything succeeds) and silent until the shell hands in others.
    AdService& ads() { return *ads_; }
    void setAdService(std::unique_ptr<AdService> ads) {
        if (ads) ads_ = std::move(ads);
    }
    AudioDevice& audio() { return *audio_; }
    void setAudioDevice(std::unique_ptr<AudioDevice> audio) {
        if (audio) audio_ = std::move(audio);
    }
    // Posts go through the client handed in by the shell; the default records them and sends
    // nothing. It is polled at the start of every frame's per-frame work.
    HttpClient& http() { return *http_; }
    void setHttpClient(std::unique_ptr<HttpClient> http) {
        if (http) http_ = std::move(http);
    }
    const DeviceInfo& device() const { return *device_; }
    void setDeviceInfo(std::unique_ptr<DeviceInfo> device) {
        if (device) device_ = std::move(device);
    }

    void setDrawHook(std::function<void()> draw) { loop_.setDrawHook(std::move(draw)); }

    // The size of the screen the game is shown on (pixels); cameras read it when they project.
    // The scene keeps it; a 1080 x 1920 phone until the shell says otherwise.
    static Vec2 startScreenSize() { return Vec2(1080.f, 1920.f); }
    Vec2 screenSize() const { return scene_.screenSize().value_or(startScreenSize()); }
    void setScreenSize(Vec2 pixels) { scene_.setScreenSize(pixels); }

private:
    void nodeDestroyed(SceneNode& node);
    void subtreeDoomed(SceneNode& top);

    // Declaration order is teardown order reversed: the scene goes while the loop, the animator
    // and the physics can still be told about its nodes.
    Log log_;
    Random random_;
    Input input_;
    std::unique_ptr<PrefsStore> prefs_;
    Resources resources_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<DeviceInfo> device_;
    // Outlives the loop: posts still in flight at teardown end after the tasks waiting on them.
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<AudioDevice> audio_;
    FrameLoop loop_;
    Animator animator_;
    Scene scene_;
    PhysicsWorld physics_;
    std::vector<Owner> doomedOwners_;  // scratch of subtreeDoomed
};

// The engine a component's scene runs in.
Engine& engineOf(const Component& component);

}  // namespace pel
