// The level controller's view steps: motion of the camera pivot, zoom and the optimised view.
#include <cmath>
#include <string>

#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/NumberText.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

constexpr float kPitchTop = 85.f;    // Up steps stop once the booked pitch reaches it
constexpr float kPitchBottom = 5.f;  // Down steps stop once it falls to it
constexpr float kTurnShare = 0.9f;   // of a step's yaw that a Left or Right step applies
constexpr float kPitchShare = 0.6f;  // of the way to the booked pitch that a Down step goes
constexpr float kFieldOfViewWidest = 60.f;
constexpr float kFieldOfViewNarrowest = 40.f;
constexpr float kOptimizeSeconds = 1.f;
const Vec3 kOptimizePose(75.f, 0.f, 0.f);  // overhead, looking straight along the level

// Euler angles read back in [0, 360): a step between two readings takes the short way, so a
// reading of 0 against one of 359.99 moves a hundredth of a degree, not a whole turn.
float angleStep(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

Vec3 towards(const Vec3& from, const Vec3& to, float share) {
    return Vec3(from.x + angleStep(from.x, to.x) * share, from.y + angleStep(from.y, to.y) * share,
                from.z + angleStep(from.z, to.z) * share);
}

std::string shortest(float v) {
    if (!std::isfinite(v)) return std::to_string(v);
    std::string text;
    appendShortestFloat(text, v);
    return text;
}

}  // namespace

void LevelControl::setMotion(EnumDirection direction) {
    if (direction == EnumDirection::Blank) return;
    setOptimizeView(false);
    SceneNode* pivot = currentLevel ? currentLevel->zbCameraParent : nullptr;
    if (!pivot) return;
    const float mv = motionValue;
    switch (direction) {
    case EnumDirection::Left: {
        const Vec3 start = pivot->localEulerAngles();
        pivot->setEulerAngles(towards(start, Vec3(start.x, start.y - mv, start.z), kTurnShare));
        break;
    }
    case EnumDirection::Right: {
        const Vec3 start = pivot->eulerAngles();
        pivot->setEulerAngles(towards(start, Vec3(start.x, start.y + mv, start.z), kTurnShare));
        break;
    }
    case EnumDirection::Up:
        if (camereParentRotationX < kPitchTop) {
            camereParentRotationX += mv;
            const Vec3 world = pivot->eulerAngles();
            pivot->setEulerAngles(Vec3(camereParentRotationX, world.y, world.z));
        }
        break;
    case EnumDirection::Down:
        if (camereParentRotationX > kPitchBottom) {
            camereParentRotationX -= mv;
            const Vec3 world = pivot->eulerAngles();
            const Vec3 goal(camereParentRotationX, world.y, world.z);
            pivot->setEulerAngles(towards(pivot->localEulerAngles(), goal, kPitchShare));
        }
        break;
    default: break;  // the other directions are named but move nothing
    }
}

void LevelControl::setBuyultKucult(bool isPinc, const Vec3& touch1Position, const Vec3& touch2Poisition,
                                   bool isEditor) {
    if (!isPinc) return;
    const float dx = touch1Position.x - touch2Poisition.x;
    const float dy = touch1Position.y - touch2Poisition.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (!isBuyutBucukBasladi) {
        fark1 = distance;
        isBuyutBucukBasladi = true;
    }
    // The keys stand for fingers that keep spreading (start distance 0) or closing (10 against
    // the square root of 2), so every step zooms.
    if (isEditor) {
        fark1 = 0.f;
        lastFark = 0.f;
        if (touch2Poisition.x == -1.f) fark1 = 10.f;
    }
    mc->panelAdmin->setTextInfo(shortest(fark1) + "," + shortest(distance));
    if (fark1 - distance == lastFark) return;  // the fingers have not moved since the last step
    Camera& cam = *mc->zBCamera->cam;
    if (distance < fark1 && cam.fieldOfView < kFieldOfViewWidest)
        cam.fieldOfView += 1.f;
    else if (distance > fark1 && cam.fieldOfView > kFieldOfViewNarrowest)
        cam.fieldOfView -= 1.f;
    lastFark = fark1 - distance;
}

void LevelControl::setBuyultKucult2() { isBuyutBucukBasladi = false; }

void LevelControl::setOptimizeView(bool isOptimize) {
    PanelGame& panel = *mc->pm->panelGame;
    if (!isOptimize) {
        panel.buttonOptimizeView_OpenClose(true);
        return;
    }
    panel.buttonOptimizeView_OpenClose(false);
    Animator& animator = engine().animator();
    if (currentLevel && currentLevel->zbCameraParent)
        animator.rotateLocalTo(*currentLevel->zbCameraParent, kOptimizePose, kOptimizeSeconds);
    animator.fieldOfViewTo(*mc->zBCamera->cam, cameraFieldOfView, kOptimizeSeconds);
}

}  // namespace pel
