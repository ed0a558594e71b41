#include "puzzle/PuzzleDispatch.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "platform/base/Random.h"

namespace pel {

namespace {

constexpr int kSwapChanceBelow = 40;  // r in 0..99, swap when r <= 39

// Positions 0..count-1 from which the k-th of those still left is taken, in O(log count) a
// take (a Fenwick tree over "still left" counts): the orders below take from the middle or at
// random out of 2209 entries, which erasing from a list would make quadratic.
class Remaining {
public:
    explicit Remaining(int count) : n_(std::max(count, 0)), tree_(static_cast<std::size_t>(n_) + 1, 0) {
        for (int i = 1; i <= n_; ++i) {
            tree_[static_cast<std::size_t>(i)] += 1;
            const int up = i + (i & -i);
            if (up <= n_) tree_[static_cast<std::size_t>(up)] += tree_[static_cast<std::size_t>(i)];
        }
        left_ = n_;
        top_ = 1;
        while (top_ * 2 <= n_) top_ *= 2;
    }
    int size() const { return left_; }
    bool empty() const { return left_ == 0; }
    // The position that is k-th (from 0) among those left; it is no longer left afterwards.
    int take(int k) {
        int at = 0;
        for (int step = top_; step > 0; step /= 2) {
            const int next = at + step;
            if (next <= n_ && tree_[static_cast<std::size_t>(next)] <= k) {
                at = next;
                k -= tree_[static_cast<std::size_t>(next)];
            }
        }
        for (int i = at + 1; i <= n_; i += i & -i) tree_[static_cast<std::size_t>(i)] -= 1;
        --left_;
        return at;
    }

private:
    int n_;
    std::vector<int> tree_;
    int left_ = 0;
    int top_ = 1;
};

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
    Remaining left(count);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(left.size()));
    while (!left.empty()) order.push_back(left.take(left.size() / 2));
    return order;
}

std::vector<int> PuzzleDispatch::strideWalk(int count) {
    Remaining left(count);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(left.size()));
    int p = 0;
    int d = kStrideStart;
    while (!left.empty()) {
        while (p >= left.size()) {
            p -= left.size();
            d = std::max(d - 1, 1);
        }
        order.push_back(left.take(p));
        p += d;
    }
    return order;
}

std::vector<int> PuzzleDispatch::randomTakes(int count, Random& random) {
    Remaining left(count);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(left.size()));
    while (!left.empty()) order.push_back(left.take(random.range(0, left.size())));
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
