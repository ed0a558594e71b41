#include "camera/ZBCamera.h"

#include <algorithm>
#include <cmath>

#include "core/FrameOrder.h"
#include "platform/anim/Animator.h"
#include "platform/base/Checks.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {

// A critically damped spring towards `goal` over one step: the exact solution of
// x'' = -w^2 x - 2 w x' with w = 2 / smoothTime, which settles in about smoothTime and never passes
// a goal that stands still. `velocity` carries over between steps.
float smoothTowards(float current, float goal, float& velocity, float smoothTime, float dt) {
    const float omega = 2.f / std::max(smoothTime, 1e-4f);
    const float away = current - goal;
    const float drive = (velocity + omega * away) * dt;
    const float decay = std::exp(-omega * dt);
    velocity = (velocity - omega * drive) * decay;
    float next = goal + (away + drive) * decay;
    // A goal that moved this step can leave a velocity that carries the camera past it.
    if ((goal - current > 0.f) == (next > goal)) {
        next = goal;
        velocity = 0.f;
    }
    return next;
}

// Angles take the short way round, so a goal at 359 degrees is one degree from 0.
float shortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

}  // namespace

void ZBCamera::firstSetting() {
    cam = node().getComponent<Camera>();
    PEL_ASSERT(cam, "the camera rig sits on the node of the scene's Camera");
    camereStartPosition = node().position();
    cameraStartRotation = node().eulerAngles();
    cameraStartFieldOfView = fieldOfView();
    isFollow = false;
    isFollowHuman = false;
    FrameLoop& loop = engineOf(*this).loop();
    physicsStep_ = loop.onPhysicsStep(orderOf(PhysicsOrder::ZBCamera), this, [this](float dt) { physicsStep(dt); });
}

void ZBCamera::setFirstPosition(SceneNode* parent) {
    stopFollow();
    // A zoom or a move of the camera still running from the last level would carry on from the
    // start pose; the new level starts from exactly that pose.
    engineOf(*this).animator().killAll(&node());
    node().setParent(parent, true);
    node().setPosition(camereStartPosition);
    node().setEulerAngles(cameraStartRotation);
    cam->fieldOfView = cameraStartFieldOfView;
    velocity = Vec3(0.f);
    velocityRot = Vec3(0.f);
}

void ZBCamera::startFollow(SceneNode* target_) {
    if (!target_) return;
    offset = node().position() - target_->position();
    target = target_;
    targetGeneration_ = target_->generation();
    isFollow = true;
}

void ZBCamera::startFollowHuman(SceneNode* target_) {
    if (!target_) return;
    offset = node().position() - target_->position();
    offsetRot = node().eulerAngles() - target_->eulerAngles();
    target = target_;
    targetGeneration_ = target_->generation();
    isFollow = true;
    isFollowHuman = true;
}

void ZBCamera::stopFollow() {
    isFollow = false;
    isFollowHuman = false;
}

void ZBCamera::physicsStep(float dt) {
    if (!target || !(dt > 0.f)) return;
    if (target->generation() != targetGeneration_ || target->isDestroyPending()) {
        stopFollow();
        target = nullptr;
        return;
    }
    if (isFollow) {
        const Vec3 at = node().position();
        const Vec3 goal = target->position() + offset;
        node().setPosition(Vec3(smoothTowards(at.x, goal.x, velocity.x, smoothSpeed, dt), at.y,
                                smoothTowards(at.z, goal.z, velocity.z, smoothSpeed, dt)));
    }
    if (isFollowHuman) {
        const Vec3 angles = node().eulerAngles();
        const Vec3 targetAngles = target->eulerAngles();
        const float goalX = angles.x + shortestDelta(angles.x, targetAngles.x + offsetRot.x);
        const float goalZ = angles.z + shortestDelta(angles.z, targetAngles.z + offsetRot.z);
        node().setEulerAngles(Vec3(smoothTowards(angles.x, goalX, velocityRot.x, smoothSpeed, dt), angles.y,
                                   smoothTowards(angles.z, goalZ, velocityRot.z, smoothSpeed, dt)));
    }
}

void ZBCamera::frameFromAfar(const Vec3& centre, float halfWidth, float halfHeight, float pitchDegrees, float seconds) {
    stopFollow();
    Animator& anim = engineOf(*this).animator();
    anim.killAll(&node());
    node().setParent(nullptr, true);
    // Carried by a stretched picture, the camera may have taken on a scale, which would zoom the view.
    node().setLocalScale(Vec3(1.f));
    const Vec3 up(0.f, 1.f, 0.f);
    Vec3 heading = node().forward();
    heading.y = 0.f;
    if (glm::length(heading) < 1e-4f) heading = Vec3(0.f, 0.f, 1.f);  // looking straight down or up
    heading = glm::normalize(heading);
    const float pitch = glm::radians(std::clamp(pitchDegrees, -80.f, 80.f));
    const Vec3 sight = heading * std::cos(pitch) - up * std::sin(pitch);
    const float tanHalfV = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 179.f)) * 0.5f);
    const float tanHalfH = tanHalfV * cam->aspect();
    const float distance = std::max(halfWidth / tanHalfH, halfHeight / tanHalfV);
    // Level first, so the turn below is a pitch and a heading, never a roll.
    node().setRotation(lookRotation(node().forward(), up));
    anim.moveTo(node(), centre - sight * distance, seconds).setEase(Ease::InOutQuad);
    anim.rotateTo(node(), eulerFromQuat(lookRotation(sight, up)), seconds).setEase(Ease::InOutQuad);
}

float ZBCamera::fieldOfView() const { return cam ? cam->fieldOfView : cameraStartFieldOfView; }

}  // namespace pel
