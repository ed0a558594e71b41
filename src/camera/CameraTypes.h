#pragma once

namespace pel {

// Directions of a motion step. Steps use Left to Down; Blank is no motion; the last three are
// named but nothing uses them.
enum class EnumDirection : int {
    Blank = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    Start = 5,
    End = 6,
    Center = 7,
};

}  // namespace pel
