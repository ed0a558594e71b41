/*
 * Maps a tween's linear progress to eased progress with one closed formula per curve. easeValue()
 * picks the formula and hands only the bounce to a helper, since that curve needs four pieces.
 * Nothing is stored between calls and t is not clamped, so the caller keeps it within 0 to 1.
 */
#pragma once
#include <cmath>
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

namespace easeDetail {
inline constexpr float kHalfPi = 1.5707963267948966f;
inline constexpr float kPi = 3.141592653589793f;
inline constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of one steepness, each shifted to its own low point. Since 2.75 squared is
// 7.5625, neighbours meet at exactly 1: at t = 2 / 2.75 the second gives 0.25 + 0.75 and the third
// 0.0625 + 0.9375.
inline float outBounce(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.f / kSpan) return kScale * t * t;
    if (t < 2.f / kSpan) {
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}
}  // namespace easeDetail

// The eased value of linear progress t in [0, 1]. Inline: it runs for every tween every frame.
inline float easeValue(Ease ease, float t) {
    using namespace easeDetail;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.f - t;
        return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.f * t * t * t;
        const float u = 1.f - t;
        return 1.f - 4.f * u * u * u;
    }
    case Ease::InSine: return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return 0.5f * (1.f - std::cos(t * kPi));
    // Dips below 0 before rising: t = 0.5 gives about -0.088, so callers must accept values
    // outside 0 to 1.
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
    case Ease::OutBack: {
        const float u = t - 1.f;
        return 1.f + u * u * ((kBackOvershoot + 1.f) * u + kBackOvershoot);
    }
    case Ease::OutBounce: return outBounce(t);
    }
    return t;
}

}  // namespace pel
