/*
 * Reads the shared input in two callbacks registered at set-up and turns it into calls on the
 * level controller: the frame callback takes the arrow keys and the wheel, the physics callback
 * takes the stick, the touches and the keys 9 and 0. Both may write the controller's motion value,
 * which also sizes the stick's steps. In a physics step the finger's travel is brought up to date
 * first, since the stick may turn the view only as far as that travel allows.
 */
#include "camera/MotionControl.h"

#include <cmath>
#include <string>

#include "core/FrameOrder.h"
#include "core/MainControl.h"
#include "level/LevelControl.h"
#include "camera/CameraTypes.h"
#include "camera/ZBCamera.h"
#include "platform/scene/Camera.h"
#include "platform/input/Input.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {
constexpr float kKeyMotionValue = 0.2f;  // degrees per step once the keys are in use
constexpr float kIdleStickSquared = 1e-10f;

std::string pointText(Vec2 p) {
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    text += ")";
    return text;
}
}  // namespace

void MotionControl::firstSetting() {
    Engine& e = engineOf(*this);
    mc = node().getComponent<MainControl>();
    moveStick = &e.input();
    isPlayMotion = true;
    FrameLoop& loop = e.loop();
    loop.removeCallbacks(this);  // a second set-up must not read the input twice a step
    loop.addFrameCallback(orderOf(FrameOrder::MotionControl), this, [this](float dt) { update(dt); });
    loop.addPhysicsCallback(orderOf(PhysicsOrder::MotionControl), this, [this](float dt) { physicsStep(dt); });
}

void MotionControl::update(float) {
    if (!mc || !mc->levelControl || !moveStick) return;
    LevelControl& lc = *mc->levelControl;
    const Input& input = *moveStick;
    EnumDirection direction = EnumDirection::Blank;
    if (input.getKey(Key::UpArrow))
        direction = EnumDirection::Up;
    else if (input.getKey(Key::DownArrow))
        direction = EnumDirection::Down;
    else if (input.getKey(Key::LeftArrow))
        direction = EnumDirection::Left;
    else if (input.getKey(Key::RightArrow))
        direction = EnumDirection::Right;
    // Nothing here puts the earlier value back on release, so later stick steps are sized by it
    // too, unless the controller changes it.
    if (direction != EnumDirection::Blank) lc.motionValue = kKeyMotionValue;
    lc.setMotion(direction);
    // A frame of wheel movement is one zoom step, as a physics step of key 9 (away from the
    // screen: zoom in) or key 0 (zoom out) is.
    const float wheel = input.wheelDelta();
    // Only the sign counts: a fast spin within one frame is still a single step.
    if (wheel > 0.f)
        lc.setBuyultKucult(true, Vec3(0.f), Vec3(1.f), true);
    else if (wheel < 0.f)
        lc.setBuyultKucult(true, Vec3(0.f), Vec3(-1.f), true);
}

void MotionControl::physicsStep(float) {
    if (!mc || !mc->levelControl || !moveStick) return;
    LevelControl& lc = *mc->levelControl;
    const Input& input = *moveStick;
    const Vec2 stick = input.stickDirection();
    const int n = input.touchCount();
    Log& log = engineOf(*this).log();
    if (n == 1) log.info(pointText(input.touch(0).position));
    followFinger(input);

    // Without exactly one touch the stick makes no step, even an injected one; one touch with an
    // idle stick speeds the crew up.
    if (stick.x * stick.x + stick.y * stick.y < kIdleStickSquared || n != 1) {
        if (n == 1) lc.oyunuHizlandir();
    } else if (std::abs(stick.x) > kStickDeadBand || std::abs(stick.y) > kStickDeadBand) {
        // Equal pushes count as vertical.
        EnumDirection direction;
        if (std::abs(stick.x) > std::abs(stick.y))
            direction = stick.x > 0.f ? EnumDirection::Right : EnumDirection::Left;
        else
            direction = stick.y > 0.f ? EnumDirection::Up : EnumDirection::Down;
        const bool horizontal = direction == EnumDirection::Left || direction == EnumDirection::Right;
        // A yaw step turns 0.9 of the motion value; a pitch step books the whole of it.
        const float degrees = horizontal ? 0.9f * lc.motionValue : lc.motionValue;
        // A refused step books nothing, so it can go through once the finger has travelled
        // further. Injected steps skip the test but are still booked.
        if (input.stickInjected() || fingerAllows(horizontal, degrees)) {
            if (horizontal)
                turned_.x += degrees;
            else
                turned_.y += degrees;
            lc.setMotion(direction);
            log.info("heyyo");
        }
    } else {
        lc.oyunuHizlandir();
    }

    if (n == 2) {
        const Vec2 a = input.touch(0).position;
        const Vec2 b = input.touch(1).position;
        lc.setBuyultKucult(true, Vec3(a.x, a.y, 0.f), Vec3(b.x, b.y, 0.f), false);
    } else {
        // Runs for three or more touches as well as for none or one.
        lc.isBuyutBucukBasladi = false;
    }

    if (input.getKey(Key::Digit9)) {
        lc.motionValue = kKeyMotionValue;
        log.info("dokuzzz");
        lc.setBuyultKucult(true, Vec3(0.f), Vec3(1.f), true);
    } else if (input.getKey(Key::Digit0)) {
        lc.motionValue = kKeyMotionValue;
        lc.setBuyultKucult(true, Vec3(0.f), Vec3(-1.f), true);
    }
}

void MotionControl::followFinger(const Input& input) {
    // A second finger also ends the record, so the finger left afterwards starts again with no
    // travel to spend.
    if (input.touchCount() != 1) {
        fingerId_ = -1;
        return;
    }
    const Touch& t = input.touch(0);
    if (t.id != fingerId_) {
        fingerId_ = t.id;
        fingerAt_ = t.position;
        travel_ = Vec2(0.f);
        turned_ = Vec2(0.f);
        return;
    }
    // Distances add up without sign: 10 pixels right and 10 back make 20, which allows further
    // turning either way.
    travel_ += glm::abs(t.position - fingerAt_);
    fingerAt_ = t.position;
}

bool MotionControl::fingerAllows(bool horizontal, float degrees) const {
    const Camera* cam = mc && mc->zBCamera ? mc->zBCamera->cam : nullptr;
    const float width = cam ? cam->screenSize().x : 0.f;
    // No camera or no width means no turn, and the division below never meets zero.
    if (!(width > 0.f)) return false;
    const float perPixel = kMostDegreesPerHalfScreen / (0.5f * width);
    const float travelled = horizontal ? travel_.x : travel_.y;
    const float turned = horizontal ? turned_.x : turned_.y;
    // At a width of 1080, a pixel allows 90 / 540 = 1/6 degree on either axis. With a motion value
    // of 0.2 a yaw step is 0.18 degrees, so 12 pixels (2 degrees) pay for 11 steps. The small
    // margin keeps rounding from refusing a step that fits exactly.
    return turned + degrees <= travelled * perPixel + 1e-4f;
}

}  // namespace pel
