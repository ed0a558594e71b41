#include "platform/base/Random.h"

#include <chrono>

namespace pel {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// PCG's stream selector; any odd value. Fixed so that a seed alone names a sequence.
constexpr std::uint64_t kIncrement = 0x9E3779B97F4A7C15ULL | 1ULL;
constexpr std::uint32_t kValueSteps = 1u << 24;  // float has 24 significand bits

}  // namespace

Random::Random(std::uint64_t seed) { this->seed(seed); }

Random Random::fromTime() {
    // Two clocks, so that starts within one tick of the wall clock still differ.
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t mixed = static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(mono) << 32) ^
                          (static_cast<std::uint64_t>(mono) >> 32);
    // A splitmix64 finaliser, so that nearby times give unrelated seeds.
    mixed += 0x9E3779B97F4A7C15ULL;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    return Random(mixed);
}

void Random::seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    nextU32();
    state_ += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

std::uint32_t Random::below(std::uint32_t span) {
    // Multiply-and-shift maps 32 bits onto [0, span); the low word tells the few draws that would
    // make some results more likely than others, and those are drawn again.
    std::uint64_t product = static_cast<std::uint64_t>(nextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + below(span));
}

float Random::range(float minInclusive, float maxInclusive) {
    // Blending in double lands exactly on a bound at t = 0 and t = 1, cannot overflow for bounds of
    // opposite sign, and rounds back to a float that stays between the bounds.
    const double t = value();
    return static_cast<float>((1.0 - t) * minInclusive + t * maxInclusive);
}

float Random::value() { return static_cast<float>(below(kValueSteps + 1)) * (1.f / static_cast<float>(kValueSteps)); }

bool Random::chance(float percent) {
    if (!(percent > 0.f)) return false;
    if (percent >= 100.f) return true;
    // 2^32 * percent / 100, compared against a full 32-bit draw.
    const double threshold = static_cast<double>(percent) * (4294967296.0 / 100.0);
    return static_cast<double>(nextU32()) < threshold;
}

}  // namespace pel
