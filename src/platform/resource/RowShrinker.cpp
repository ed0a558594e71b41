/*
 * Averages source rows into boxes of whole cells as they arrive, so each output row is written
 * when its last source row is in. The constructor assigns every source column to one output
 * column; addRow adds a row to the running sums, and flushRow turns these into texels and zeroes
 * them for the next box. With equal sizes the sums stay empty, and addRow copies rows directly.
 */
#include "platform/resource/RowShrinker.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Checks.h"

namespace pel {

namespace {
// The first source index of output cell `k` when `src` cells are shared among `out`.
int boxStart(int k, int src, int out) { return static_cast<int>(static_cast<std::int64_t>(k) * src / out); }
}  // namespace

RowShrinker::RowShrinker(int srcWidth, int srcHeight, int width, int height)
    : srcWidth_(srcWidth), srcHeight_(srcHeight), width_(width), height_(height) {
    PEL_ASSERT(width > 0 && height > 0 && width <= srcWidth && height <= srcHeight,
               "RowShrinker only makes pictures smaller");
    out_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    if (width_ == srcWidth_ && height_ == srcHeight_) return;  // rows are copied as they come
    columnOf_.resize(static_cast<std::size_t>(srcWidth_));
    columnWidth_.resize(static_cast<std::size_t>(width_));
    // Boxes leave no gap or overlap: 5 columns into 2 start at 0 and 2, giving widths 2 and 3. As
    // the output is never wider than the source, no box is empty.
    for (int ox = 0; ox < width_; ++ox) {
        const int x0 = boxStart(ox, srcWidth_, width_), x1 = boxStart(ox + 1, srcWidth_, width_);
        columnWidth_[static_cast<std::size_t>(ox)] = x1 - x0;
        for (int x = x0; x < x1; ++x) columnOf_[static_cast<std::size_t>(x)] = ox;
    }
    sums_.assign(static_cast<std::size_t>(width_), Sum{});
}

void RowShrinker::addRow(const std::uint8_t* rgba) {
    PEL_ASSERT(nextRow_ < srcHeight_, "RowShrinker fed more rows than the picture has");
    const int y = nextRow_++;
    const std::size_t outRowBytes = static_cast<std::size_t>(width_) * 4;
    if (sums_.empty()) {
        std::memcpy(&out_[static_cast<std::size_t>(height_ - 1 - y) * outRowBytes], rgba, outRowBytes);
        return;
    }
    for (int x = 0; x < srcWidth_; ++x) {
        const std::uint8_t* p = rgba + static_cast<std::size_t>(x) * 4;
        Sum& s = sums_[static_cast<std::size_t>(columnOf_[static_cast<std::size_t>(x)])];
        for (int c = 0; c < 3; ++c) {
            s.plain[c] += p[c];
            s.weighted[c] += static_cast<std::uint64_t>(p[c]) * p[3];
        }
        s.alpha += p[3];
    }
    const int rowEnd = boxStart(outRow_ + 1, srcHeight_, height_);
    // With 5 rows into 2, the first box ends at 2, so row 1 completes it.
    if (y + 1 < rowEnd) return;
    flushRow(outRow_, rowEnd - outRowFirst_);
    outRowFirst_ = rowEnd;
    ++outRow_;
}

void RowShrinker::flushRow(int outRow, int boxHeight) {
    std::uint8_t* row = &out_[static_cast<std::size_t>(height_ - 1 - outRow) * width_ * 4];
    for (int ox = 0; ox < width_; ++ox) {
        Sum& s = sums_[static_cast<std::size_t>(ox)];
        const std::uint64_t n = static_cast<std::uint64_t>(boxHeight) * columnWidth_[static_cast<std::size_t>(ox)];
        std::uint8_t* q = row + static_cast<std::size_t>(ox) * 4;
        for (int c = 0; c < 3; ++c) {
            // Adding half the divisor rounds to nearest. Red 200 at alpha 255 beside red 0 at
            // alpha 0 gives 51000 / 255 = 200, not 100; the plain mean serves only boxes whose
            // alpha is all zero.
            const std::uint64_t mean = s.alpha > 0 ? (s.weighted[c] + s.alpha / 2) / s.alpha : (s.plain[c] + n / 2) / n;
            q[c] = static_cast<std::uint8_t>(mean);
        }
        q[3] = static_cast<std::uint8_t>((s.alpha + n / 2) / n);
        s = Sum{};
    }
}

}  // namespace pel
