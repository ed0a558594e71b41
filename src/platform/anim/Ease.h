#pragma once
#include <cstdint>

namespace pel {

// Shapes of a tween's progress. Every curve maps 0 to 0 and 1 to 1; the Back curves overshoot.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
};

// The eased value of linear progress t in [0, 1].
float easeValue(Ease ease, float t);

}  // namespace pel
