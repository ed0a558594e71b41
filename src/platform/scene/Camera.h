#pragma once
#include <glm/mat4x4.hpp>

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
    // The screen of a camera whose scene runs in no engine (pixels); in an engine the camera
    // shows on the engine's screen.
    Vec2 detachedScreenSize{1080.f, 1920.f};

    // fieldOfView is the vertical angle on screens this wide or wider (width over height); a
    // narrower screen keeps the horizontal angle this aspect gives, so what stands at the sides
    // stays in view on a tall phone. Not positive: always the vertical angle.
    float narrowestAspect = 9.f / 16.f;

    // The screen shown on, read when asked (pixels).
    Vec2 screenSize() const;
    float aspect() const;
    // The vertical angle the picture is drawn with on this screen (degrees).
    float viewFieldOfView() const { return viewFieldOfView(aspect()); }
    // The same on a screen of width over height `aspect`.
    float viewFieldOfView(float aspect) const;
    // World to clip space on a screen of width over height `aspect`: what is drawn and what is
    // picked both go through this one matrix.
    glm::mat4 viewProjection(float aspect) const;
    // x, y in pixels; z is the depth along the view direction (negative: behind the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Ray screenPointToRay(const Vec2& screen) const;
};

}  // namespace pel
