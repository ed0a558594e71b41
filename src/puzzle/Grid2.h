/*
 * Keeps a grid in one flat vector whose length is sizeX_ * sizeY_, which resize establishes and
 * the index arithmetic relies on.
 */
#pragma once
#include <cstddef>
#include <vector>

namespace pel {

// A two-dimensional array indexed [x, y], stored column by column like the puzzle's piece lists.
template <class T>
class Grid2 {
public:
    Grid2() = default;
    Grid2(int sizeX, int sizeY, const T& fill = T{}) { resize(sizeX, sizeY, fill); }

    // Old contents are not kept: the whole grid becomes `fill`. A negative size counts as 0.
    void resize(int sizeX, int sizeY, const T& fill = T{}) {
        sizeX_ = sizeX > 0 ? sizeX : 0;
        sizeY_ = sizeY > 0 ? sizeY : 0;
        cells_.assign(static_cast<std::size_t>(sizeX_) * sizeY_, fill);
    }
    int sizeX() const { return sizeX_; }
    int sizeY() const { return sizeY_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < sizeX_ && y < sizeY_; }
    // With sizeY_ 5, cell (2, 3) sits at 2 * 5 + 3 = 13. Indices are not checked, so ask inside()
    // first.
    T& operator()(int x, int y) { return cells_[static_cast<std::size_t>(x) * sizeY_ + y]; }
    const T& operator()(int x, int y) const { return cells_[static_cast<std::size_t>(x) * sizeY_ + y]; }

private:
    int sizeX_ = 0, sizeY_ = 0;
    std::vector<T> cells_;
};

}  // namespace pel
