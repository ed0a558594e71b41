#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace pel {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

// One finger on the screen this frame. Positions are in pixels with the origin at the bottom left.
struct Touch {
    int id = 0;               // stays the same from Began to Ended
    Vec2 position{0.f};       // for Ended, the last position seen
    Vec2 deltaPosition{0.f};  // since the previous frame; zero on Began and Ended
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace pel
