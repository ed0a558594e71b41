#include "puzzle/PuzzleDispatch.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "platform/base/Random.h"

namespace pel {

namespace {

constexpr int kSwapChanceBelow = 40;  // r in 0..99, swap when r <= 39

std::vector<int> positions(int count) {
    std::vector<int> list(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(list.begin(), list.end(), 0);
    return list;
}

}  // namespace

int PuzzleDispatch::jitterWidth(int totalX) { return totalX * 15 / 100; }

void PuzzleDispatch::jitter(Grid2<PiciePC*>& grid, int w, Random& random) {
    const int tx = grid.sizeX();
    const int ty = grid.sizeY();
    if (w < 0) w = 0;
    for (int y = 0; y < ty; ++y) {
        if (w >= tx) continue;
        for (int m = 0; m + w < tx; ++m) {
            if (random.range(0, 100) >= kSwapChanceBelow) continue;
            const int c = random.range(m, m + w);  // m itself when w is 0, with no draw
            std::swap(grid(m + w, y), grid(c, y));
        }
    }
    for (int x = 0; x < tx; ++x) {
        if (w >= ty) continue;
        for (int m = 0; m + w < ty; ++m) {
            if (random.range(0, 100) >= kSwapChanceBelow) continue;
            const int c = random.range(m, m + w);
            std::swap(grid(x, m + w), grid(x, c));
        }
    }
}

std::vector<int> PuzzleDispatch::middleOut(int count) {
    std::vector<int> left = positions(count);
    std::vector<int> order;
    order.reserve(left.size());
    while (!left.empty()) {
        const auto at = left.begin() + static_cast<std::ptrdiff_t>(left.size() / 2);
        order.push_back(*at);
        left.erase(at);
    }
    return order;
}

std::vector<int> PuzzleDispatch::strideWalk(int count) {
    std::vector<int> left = positions(count);
    std::vector<int> order;
    order.reserve(left.size());
    std::size_t p = 0;
    std::size_t d = kStrideStart;
    while (!left.empty()) {
        while (p >= left.size()) {
            p -= left.size();
            d = std::max<std::size_t>(d - 1, 1);
        }
        order.push_back(left[p]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(p));
        p += d;
    }
    return order;
}

std::array<int, PuzzleDispatch::kColorClassCounters> PuzzleDispatch::colorGroupOrder(
    std::array<int, kColorClassCounters> counts) {
    std::array<int, kColorClassCounters> order{};
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < kColorClassCounters; ++i) {
        for (int j = i; j < kColorClassCounters; ++j) {
            if (counts[j] > counts[i]) {
                std::swap(counts[i], counts[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

}  // namespace pel
