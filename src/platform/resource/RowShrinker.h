#pragma once
#include <cstdint>
#include <vector>

namespace pel {

// Box filter fed one top-down RGBA8 row at a time, so a picture far larger than its output is never
// held whole: it keeps one row of sums besides the output. The output's rows are bottom-up, as
// textures keep them. Colours are weighted by their alpha, so the colour of fully transparent texels
// never bleeds into the visible ones. The output is never larger than the source on either side.
class RowShrinker {
public:
    RowShrinker(int srcWidth, int srcHeight, int width, int height);

    // Row `y` of the source, counted from the top; rows come in order, srcWidth * 4 bytes each.
    void addRow(const std::uint8_t* rgba);
    bool complete() const { return nextRow_ == srcHeight_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The output, bottom row first; whole once every source row has come.
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    struct Sum {
        std::uint64_t plain[3];
        std::uint64_t weighted[3];
        std::uint64_t alpha;
    };
    void flushRow(int outRow, int boxHeight);

    int srcWidth_, srcHeight_, width_, height_;
    int nextRow_ = 0;
    int outRow_ = 0;        // the output row the next source row adds to
    int outRowFirst_ = 0;   // its first source row
    std::vector<int> columnOf_;     // output column of each source column
    std::vector<int> columnWidth_;  // source columns in each output column
    std::vector<Sum> sums_;
    std::vector<std::uint8_t> out_;
};

}  // namespace pel
