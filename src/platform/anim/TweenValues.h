#pragma once
#include <array>
#include <cstddef>

#include "platform/anim/TweenSlot.h"
#include "platform/base/Checks.h"

namespace pel {

// How a tween of each kind touches its value, one row per kind. TweenValues.cpp builds every row
// from the kind's accessors (where the value is read and written, how two values blend), so the
// animator calls through one table instead of a switch over the kinds at each step.
struct TweenValueRow {
    // Captures the start value, and whatever the blend needs from it, when the tween begins.
    void (*begin)(TweenSlot& slot, TweenExtras& extras);
    // Writes the value at eased progress (0..1; the Back eases go beyond).
    void (*progress)(const TweenSlot& slot, const TweenExtras& extras, float eased);
    // Writes the end value.
    void (*end)(const TweenSlot& slot, const TweenExtras& extras);
};

inline constexpr std::size_t kTweenKindCount = static_cast<std::size_t>(TweenKind::Count);
extern const std::array<TweenValueRow, kTweenKindCount> kTweenValueRows;

inline const TweenValueRow& tweenValueRow(TweenKind kind) {
    const auto k = static_cast<std::size_t>(kind);
    PEL_ASSERT(k < kTweenKindCount, "a tween of no known kind");
    return kTweenValueRows[k];
}

}  // namespace pel
