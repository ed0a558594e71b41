#pragma once
#include "platform/scene/Component.h"

namespace pel {

class MainControl;

// Gesture input. For now only the speed-up: one finger resting on the screen (and the thumb stick
// not pushed) speeds the crew up every physics step.
class MotionControl : public Component {
public:
    static constexpr int kPhysicsOrder = 0;

    MainControl* mc = nullptr;

    void firstSetting();
    void physicsStep(float fixedDtSeconds);
};

}  // namespace pel
