#pragma once
#include <cstddef>
#include <string_view>

namespace pel {

// What the player reads for a built-in picture: an English title for each file name (most of them
// Turkish words), short enough for a chooser cell.
struct PictureTitles {
    PictureTitles() = delete;

    // The most characters a chooser cell shows on its line.
    static constexpr std::size_t kMaxLabelChars = 14;

    // The title of built-in picture `name` (file name without ".png"); empty when it is not one.
    static std::string_view titleOf(std::string_view name);
    // Every built-in picture name with a title, for sweeps.
    static std::size_t count();
    static std::string_view nameAt(std::size_t index);
};

}  // namespace pel
