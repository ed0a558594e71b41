#pragma once
#include <array>
#include <vector>

#include "puzzle/Grid2.h"
#include "puzzle/PuzzleTypes.h"

namespace pel {

class Random;

// The index arithmetic behind the dispatch orders, kept apart from the board so that each rule
// can be checked on its own. Positions returned refer to the list the order was built from.
class PuzzleDispatch {
public:
    static constexpr int kColorClassCounters = 12;
    static constexpr int kStrideStart = 7;

    // How far the local jitter may swap two pieces: floor(totalX * 15 / 100), integers only.
    static int jitterWidth(int totalX);
    // Row pass, then column pass, each swap taken with a 40 % chance. The draws happen even when
    // w is 0, so every board consumes the same number of them for its size.
    static void jitter(Grid2<PiciePC*>& grid, int w, Random& random);
    // Middle-out draw: repeatedly takes the entry at floor(count / 2) of what is left.
    static std::vector<int> middleOut(int count);
    // Shrinking-stride walk: steps of 7 that shrink by one (down to 1) at every wrap.
    static std::vector<int> strideWalk(int count);
    // Positions 0..count-1, each drawn at random among those left (one draw per position).
    static std::vector<int> randomTakes(int count, Random& random);
    // Class values, most numerous first. The exchange rule is not stable, and empty classes end
    // up in the order it leaves them, so it is kept exactly as it is.
    static std::array<int, kColorClassCounters> colorGroupOrder(std::array<int, kColorClassCounters> counts);
};

}  // namespace pel
