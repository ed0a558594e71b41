#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace pel {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// Euler angles in degrees, applied z, then x, then y (left-handed, y up).
Quat quatFromEuler(const Vec3& eulerDegrees);
// The inverse of quatFromEuler, each angle in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
// Maps an angle in degrees to [0, 360).
float wrapDegrees(float degrees);
// Rotation whose +z looks along `direction` with +y as close to `up` as possible.
Quat lookRotation(const Vec3& direction, const Vec3& up = Vec3(0, 1, 0));

}  // namespace pel
