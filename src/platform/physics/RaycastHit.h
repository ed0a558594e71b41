#pragma once
#include "platform/math/Math.h"

namespace pel {

class TriggerVolume;

struct RaycastHit {
    float distance = 0.f;  // from the ray origin, in world units
    Vec3 point{0.f};
    TriggerVolume* volume = nullptr;
};

}  // namespace pel
