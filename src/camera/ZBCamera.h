#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"

namespace pel {

class Camera;
class SceneNode;

// The component on the main camera. It records the camera's start pose once and puts the camera
// back there before every new level, and it can follow a target node, smoothed, once per physics
// step. Input never moves the camera itself: it turns the level's camera pivot or zooms.
class ZBCamera : public Component {
public:
    Camera* cam = nullptr;
    SceneNode* target = nullptr;
    float smoothSpeed = 0.125f;          // smoothing time of the follow modes, seconds
    Vec3 camereStartPosition{0.f};       // world position at start-up
    Vec3 cameraStartRotation{0.f};       // world Euler angles at start-up, degrees
    float cameraStartFieldOfView = 0.f;  // degrees
    Vec3 offset{0.f};                    // camera minus target position when a follow starts
    Vec3 offsetRot{0.f};                 // camera minus target Euler angles, degrees
    Vec3 velocity{0.f};                  // of the position smoothing, units per second
    Vec3 velocityRot{0.f};               // of the rotation smoothing, degrees per second
    bool isFollow = false;
    bool isFollowHuman = false;

    void firstSetting();
    // Under `parent` (nullptr: the scene root), back at the recorded world pose and field of view,
    // with both follows off.
    void setFirstPosition(SceneNode* parent);
    void startFollow(SceneNode* target_);
    void startFollowHuman(SceneNode* target_);
    void stopFollow();
    void physicsStep(float fixedDtSeconds);

    float fieldOfView() const;

    // Backs the camera off and up, over `seconds`, until `halfWidth` either side of `centre` and
    // `halfHeight` above and below it fit the view, looking down at it by `pitchDegrees` from the
    // camera's own heading (its roll levelled). It leaves any parent, so the view stays put
    // whatever moves next. The end of a room level uses it to show the whole wall of pictures over
    // the level in front of it.
    void frameFromAfar(const Vec3& centre, float halfWidth, float halfHeight, float pitchDegrees, float seconds);

private:
    // The target's slot generation when the follow began: a target destroyed since ends the follow.
    std::uint32_t targetGeneration_ = 0;
    Registration physicsStep_;
};

}  // namespace pel
