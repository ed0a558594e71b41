#pragma once
#include <cstdint>

namespace pel {

// The one shared generator of the game. A seed gives the same sequence on every machine and
// compiler: the engine is PCG32 and every mapping onto ranges is done here, never by the standard
// library's distributions (whose results differ between implementations).
class Random {
public:
    explicit Random(std::uint64_t seed);
    // Seeded from the clock, for a game start; log seedUsed() so the run can be replayed. The
    // only place in the game that reads the clock.
    static Random fromTime();

    // Copies would replay each other's draws, which is never what a shared generator wants.
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;
    Random(Random&&) = default;
    Random& operator=(Random&&) = default;

    // Restarts the sequence of `seed`.
    void seed(std::uint64_t seed);
    std::uint64_t seedUsed() const { return seed_; }

    // The raw engine output, uniform over all 32-bit values.
    std::uint32_t nextU32();
    // Uniform in [minInclusive, maxExclusive) without modulo bias; minInclusive if the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform between the bounds, both reachable. Bounds given the wrong way round still work: the
    // result lies between them, and a draw of value() == 0 gives minInclusive.
    float range(float minInclusive, float maxInclusive);
    // Uniform on the grid k / 2^24 for k in 0..2^24, so exactly 0 and exactly 1 both occur.
    float value();
    // True with the given probability in percent: never at 0 or below, always at 100 or above.
    bool chance(float percent);

private:
    // Uniform in [0, span), span > 0.
    std::uint32_t below(std::uint32_t span);

    std::uint64_t state_ = 0;
    std::uint64_t seed_ = 0;
};

}  // namespace pel
