#pragma once
#include <algorithm>
#include <cstdint>

namespace pel {

// Game time: advanced only by the frames the loop is given, never by the wall clock.
class LoopClock {
public:
    // Longer frames (a debugger break, a stalled device) are cut so physics cannot spiral.
    static constexpr float kMaxDeltaSeconds = 1.0f / 3.0f;
    // Frame times are floats summed into a double, so "n frames of d" lands a hair short of
    // n * d; every due-time check in the loop goes through reached() so they all agree.
    static constexpr double kToleranceSeconds = 1e-5;

    // Negative and NaN count as no time at all.
    static float clampDelta(float dtSeconds) {
        if (!(dtSeconds > 0.f)) return 0.f;
        return std::min(dtSeconds, kMaxDeltaSeconds);
    }
    static bool reached(double nowSeconds, double dueSeconds) { return nowSeconds + kToleranceSeconds >= dueSeconds; }

    void advance(float dtSeconds) {
        deltaSeconds_ = clampDelta(dtSeconds);
        timeSeconds_ += deltaSeconds_;
        ++frameCount_;
    }

    double time() const { return timeSeconds_; }
    std::uint64_t frameCount() const { return frameCount_; }
    float deltaTime() const { return deltaSeconds_; }

private:
    double timeSeconds_ = 0.0;
    std::uint64_t frameCount_ = 0;
    float deltaSeconds_ = 0.f;
};

}  // namespace pel
