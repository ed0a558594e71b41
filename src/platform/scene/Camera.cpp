#include "platform/scene/Camera.h"

#include <cmath>

#include "platform/scene/SceneNode.h"

namespace pel {

namespace {
float halfHeightAtUnitDepth(float fovDegrees) { return std::tan(fovDegrees * 0.5f * 0.017453292519943295f); }
constexpr float kRadiansPerDegree = 0.017453292519943295f;
}  // namespace

float Camera::viewFieldOfView() const {
    const float a = aspect();
    if (!(narrowestAspect > 0.f) || !(a > 0.f) || a >= narrowestAspect) return fieldOfView;
    const float widened = std::atan(std::tan(fieldOfView * 0.5f * kRadiansPerDegree) * narrowestAspect / a);
    return 2.f * widened / kRadiansPerDegree;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = glm::inverse(node().rotation()) * (world - node().position());
    const float h = halfHeightAtUnitDepth(viewFieldOfView());
    if (std::abs(v.z) < 1e-9f) return Vec3(0.f, 0.f, v.z);
    const float ndcX = v.x / (v.z * h * aspect());
    const float ndcY = v.y / (v.z * h);
    return Vec3((ndcX + 1.f) * 0.5f * screenSize.x, (ndcY + 1.f) * 0.5f * screenSize.y, v.z);
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    const float h = halfHeightAtUnitDepth(viewFieldOfView());
    const float ndcX = screenSize.x > 0 ? screen.x / screenSize.x * 2.f - 1.f : 0.f;
    const float ndcY = screenSize.y > 0 ? screen.y / screenSize.y * 2.f - 1.f : 0.f;
    const Vec3 local = glm::normalize(Vec3(ndcX * h * aspect(), ndcY * h, 1.f));
    Ray r;
    r.direction = glm::normalize(node().rotation() * local);
    r.origin = node().position() + r.direction * (nearClip / local.z);
    return r;
}

}  // namespace pel
