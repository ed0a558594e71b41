#pragma once
#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"

namespace pel {

class UiElement;

// The spinner of the loading cover.
class ZbLoadingCircle : public Component {
public:
    UiElement* rectComponent = nullptr;  // the element of its own node, found at start
    float rotateSpeed = 200.f;           // degrees per second
    int rotateDirection = 1;             // -1 turns the other way

    void start();
    void update(float dtSeconds);

private:
    Registration frameStep_;
};

}  // namespace pel
