#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/anim/BezierSegment.h"
#include "platform/anim/Ease.h"
#include "platform/base/Color.h"
#include "platform/loop/Owner.h"

namespace pel {

// What a tween animates; each kind has a row of value accessors (TweenValues.h).
enum class TweenKind : std::uint8_t {
    Move,
    MoveLocal,
    MoveAxis,
    MoveLocalAxis,
    RotateFast,
    RotateLocalFast,
    RotateFull,
    RotateLocalFull,
    Scale,
    Punch,
    UiColor,
    MaterialColor,
    AnchoredPosition,
    FieldOfView,
    Value,
    Path,
    Wait,
    Count,
};

// One tween of the Animator's pool: the hot per-frame state only, one cache line; actions, paths
// and target keys live in TweenExtras.
struct alignas(64) TweenSlot {
    glm::vec4 from{0.f};
    glm::vec4 to{0.f};
    void* object = nullptr;
    // Stand-alone tweens: seconds since the tween began, negative while its delay runs. Tweens in a
    // sequence take their time from the sequence instead.
    float clockSeconds = 0.f;
    float durationSeconds = 0.f;
    float paramA = 0.f;  // slerp angle, punch elasticity, path length, material slot
    float paramB = 0.f;  // slerp 1/sin(angle), 0 for a plain blend
    std::uint32_t generation = 1;
    TweenKind kind = TweenKind::Wait;
    Ease ease = Ease::OutQuad;
    bool live : 1 = false;
    bool begun : 1 = false;
    bool nested : 1 = false;  // driven by a sequence
    std::int8_t extra = 0;    // axis, punch vibrato
};
static_assert(sizeof(TweenSlot) == 64);

struct TweenExtras {
    Owner target;
    float delaySeconds = 0.f;
    std::vector<std::function<void()>> actions;
    std::vector<BezierSegment> path;
    std::vector<float> pathLengths;  // cumulative length at each sample point
};

// A slot keeps every value as four floats.
inline glm::vec4 quatToVec(const Quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }
inline Quat vecToQuat(const glm::vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
inline glm::vec4 colorToVec(const Color& c) { return glm::vec4(c.r, c.g, c.b, c.a); }
inline Color vecToColor(const glm::vec4& v) { return Color{v.x, v.y, v.z, v.w}; }

// Negative and NaN times count as zero.
inline float nonNegativeSeconds(float seconds) { return seconds > 0.f ? seconds : 0.f; }

}  // namespace pel
