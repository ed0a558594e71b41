#pragma once
#include "platform/scene/Component.h"

namespace pel {

class Input;
class MainControl;

// Turns input into view changes: the arrow keys and the thumb stick make motion steps of the
// camera pivot, two fingers and the keys 9 and 0 make zoom steps, and one finger resting on the
// screen speeds the crew up. The steps themselves are the level controller's.
class MotionControl : public Component {
public:
    static constexpr int kFrameOrder = 5;          // between the application and the level controller
    static constexpr int kPhysicsOrder = 0;        // before the camera rig follows anything
    static constexpr float kStickDeadBand = 0.3f;  // per axis; a smaller push is a resting finger

    MainControl* mc = nullptr;
    Input* moveStick = nullptr;  // the floating thumb stick is part of the input
    bool isPlayMotion = false;   // set at set-up, read by nothing
    float dirSpeed = 0.f;        // read by nothing
    float startXPosition = 0.f;  // read by nothing

    void firstSetting();
    void update(float dtSeconds);
    void physicsStep(float fixedDtSeconds);
};

}  // namespace pel
