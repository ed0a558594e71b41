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

    // fieldOfView is the vertical angle on screens this wide or wider (width over height); a
    // narrower screen keeps the horizontal angle this aspect gives, so what stands at the sides
    // stays in view on a tall phone. Not positive: always the vertical angle.
    float narrowestAspect = 9.f / 16.f;

    float aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f; }
    // The vertical angle the picture is drawn with on this screen (degrees).
    float viewFieldOfView() const;
    // x, y in pixels; z is the depth along the view direction (negative: behind the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Ray screenPointToRay(const Vec2& screen) const;
};

}  // namespace pel
