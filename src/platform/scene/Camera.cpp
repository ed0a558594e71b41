#include "platform/scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {
constexpr float kRadiansPerDegree = 0.017453292519943295f;

// Degenerate clips and angles would make a matrix that cannot be inverted.
float clampedFieldOfView(float degrees) { return std::clamp(degrees, 1.f, 179.f); }
float usableNear(float nearClip) { return std::max(nearClip, 0.001f); }
float usableFar(float nearClip, float farClip) { return std::max(farClip, usableNear(nearClip) * 2.f); }
}  // namespace

Vec2 Camera::screenSize() const {
    return node().scene().screenSize().value_or(detachedScreenSize);
}

float Camera::aspect() const {
    const Vec2 size = screenSize();
    return size.y > 0 ? size.x / size.y : 1.f;
}

float Camera::viewFieldOfView(float a) const {
    if (!(narrowestAspect > 0.f) || !(a > 0.f) || a >= narrowestAspect) return fieldOfView;
    const float widened = std::atan(std::tan(fieldOfView * 0.5f * kRadiansPerDegree) * narrowestAspect / a);
    return 2.f * widened / kRadiansPerDegree;
}

glm::mat4 Camera::viewProjection(float a) const {
    // The scene is left-handed with the camera looking along its +z.
    const SceneNode& eye = node();
    const glm::mat4 view =
        glm::inverse(glm::translate(glm::mat4(1.f), eye.position()) * glm::mat4_cast(eye.rotation()));
    const float fov = clampedFieldOfView(viewFieldOfView(a));
    return glm::perspectiveLH_NO(glm::radians(fov), a > 0.f ? a : 1.f, usableNear(nearClip),
                                 usableFar(nearClip, farClip)) *
           view;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec2 size = screenSize();
    const glm::vec4 clip = viewProjection(aspect()) * glm::vec4(world, 1.f);
    // The clip w of this projection is the depth along the view direction.
    if (std::abs(clip.w) < 1e-9f) return Vec3(0.f, 0.f, clip.w);
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    return Vec3((ndcX + 1.f) * 0.5f * size.x, (ndcY + 1.f) * 0.5f * size.y, clip.w);
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    const Vec2 size = screenSize();
    const double ndcX = size.x > 0 ? static_cast<double>(screen.x) / size.x * 2.0 - 1.0 : 0.0;
    const double ndcY = size.y > 0 ? static_cast<double>(screen.y) / size.y * 2.0 - 1.0 : 0.0;
    // Back through the drawing matrix: the points under the pixel on the near and far planes.
    // Doubles keep the far plane's point from blurring the direction.
    const glm::dmat4 back = glm::inverse(glm::dmat4(viewProjection(aspect())));
    const glm::dvec4 n = back * glm::dvec4(ndcX, ndcY, -1.0, 1.0);
    const glm::dvec4 f = back * glm::dvec4(ndcX, ndcY, 1.0, 1.0);
    const glm::dvec3 onNear = glm::dvec3(n) / n.w;
    const glm::dvec3 onFar = glm::dvec3(f) / f.w;
    Ray r;
    r.direction = Vec3(glm::normalize(onFar - onNear));
    r.origin = Vec3(onNear);
    return r;
}

}  // namespace pel
