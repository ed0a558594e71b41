#pragma once
#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/math/Math.h"

namespace pel {

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // unit length
};

// A perspective camera on a node; looks along the node's +z. Screen points are in pixels with the
// origin at the bottom left, as touches are reported.
class Camera : public ClonableComponent<Camera> {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    Color backgroundColor = Color::rgba(0.19f, 0.3f, 0.47f);
    Vec2 screenSize{1080.f, 1920.f};  // pixels

    float aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f; }
    // x, y in pixels; z is the depth along the view direction (negative: behind the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Ray screenPointToRay(const Vec2& screen) const;
};

}  // namespace pel
