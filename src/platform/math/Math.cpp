#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace pel {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 360.f) d -= 360.f;  // fmod of a tiny negative can round up to 360
    return d;
}

Quat quatFromEuler(const Vec3& e) {
    const Quat qx = glm::angleAxis(e.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(e.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(e.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so m[c][r] is row r, column c.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: z folds into y.
        z = 0.f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg));
}

Quat lookRotation(const Vec3& direction, const Vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = direction / len;
    Vec3 u = up;
    if (std::abs(glm::dot(glm::normalize(up), f)) > 0.9999f) u = Vec3(0, 0, f.y > 0 ? -1 : 1);
    return glm::quatLookAtLH(f, u);
}

}  // namespace pel
