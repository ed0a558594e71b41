/*
 * Tells sphere volumes from box volumes in a single byte.
 */
#pragma once
#include <cstdint>

namespace pel {

enum class TriggerShape : std::uint8_t { Sphere, Box };

}  // namespace pel
