#pragma once
#include "platform/math/Math.h"
#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"

namespace pel {

class Input;
class MainControl;

// Turns input into view changes: the arrow keys and the thumb stick make motion steps of the
// camera pivot, two fingers and the keys 9 and 0 make zoom steps, and one finger resting on the
// screen speeds the crew up. The steps themselves are the level controller's.
class MotionControl : public Component {
public:
    static constexpr float kStickDeadBand = 0.3f;  // per axis; a smaller push is a resting finger
    // A finger that drags across half the screen's width turns the view this far at most, however
    // long it then rests off-centre: the stick turns only while the finger travels.
    static constexpr float kMostDegreesPerHalfScreen = 90.f;

    MainControl* mc = nullptr;
    Input* moveStick = nullptr;  // the floating thumb stick is part of the input
    bool isPlayMotion = false;   // set at set-up, read by nothing
    float dirSpeed = 0.f;        // read by nothing
    float startXPosition = 0.f;  // read by nothing

    void firstSetting();
    void update(float dtSeconds);
    void physicsStep(float fixedDtSeconds);

private:
    // The finger on the stick: how far it has travelled along each axis since it came down, in
    // pixels, and how many degrees its motion steps have turned on each axis since then.
    void followFinger(const Input& input);
    bool fingerAllows(bool horizontal, float degrees) const;
    int fingerId_ = -1;
    Vec2 fingerAt_{0.f};
    Vec2 travel_{0.f};
    Vec2 turned_{0.f};
    Registration frameStep_;
    Registration physicsStep_;
};

}  // namespace pel
