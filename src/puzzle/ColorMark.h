#pragma once
#include <string_view>

#include "platform/base/Color.h"

namespace pel {

// The symbol a gem carries beside its colour for players who tell colours apart poorly. Each
// colour class has its own, the same on every level, so a shape is learnt like a colour. The
// values are the classes in the order named.
enum class ColorMark : int {
    Triangle = 0,  // red
    Diamond = 1,   // orange and brown
    Star = 2,      // yellow
    Circle = 3,    // green
    Plus = 4,      // cyan
    Square = 5,    // blue
    Heart = 6,     // magenta, purple and pink
    Ring = 7,      // white and the palest tints
    Bar = 8,       // grey
    Crescent = 9,  // black and the darkest shades
};
constexpr int kColorMarkCount = 10;

// The class of a colour: dark and washed-out colours by their lightness, the rest by their hue.
ColorMark colorMarkOf(const Color& color);
// "triangle", "diamond", ...: the mark's template is "mark_" + this.
std::string_view colorMarkName(ColorMark mark);
// Ink that stands out on a gem of `gem`'s colour: near black on light gems, white on dark ones.
Color colorMarkInk(const Color& gem);

}  // namespace pel
