#include "camera/MotionControl.h"

#include "core/MainControl.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"

namespace pel {

void MotionControl::firstSetting() {
    mc = node().getComponent<MainControl>();
    engineOf(*this).loop().addPhysicsCallback(kPhysicsOrder, this, [this](float dt) { physicsStep(dt); });
}

void MotionControl::physicsStep(float) {
    Input& input = engineOf(*this).input();
    const Vec2 stick = input.stickDirection();
    if (input.touchCount() == 1 && stick.x == 0.f && stick.y == 0.f && mc && mc->levelControl)
        mc->levelControl->oyunuHizlandir();
}

}  // namespace pel
