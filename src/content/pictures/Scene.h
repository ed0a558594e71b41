#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "content/pictures/PixelCanvas.h"
#include "content/pictures/Pen.h"
#include "platform/base/Random.h"

namespace pel {

using Palette = std::array<Color32, 5>;

// A picture's colours: its palette darkest first, and the entries that lean most to a hue.
struct Look {
    Palette shade;
    Color32 accent, green, blue, warm;
};

// What the landscape left for the subject and the details: where the horizon and the ground are,
// and the mood the name asked for.
struct Scene {
    PixelCanvas& c;
    Random& rng;
    const Look& look;
    int s = 0;
    int horizon = 0;
    int groundY = 0;
    bool night = false, wintry = false, water = false, space = false;
    std::vector<int> landTop;  // per column, the first row that is not sky

    Color32 ink() const;  // outlines: near black, tinted by the palette
    Pen pen(int x, int y, int scale, bool mirror) const { return Pen(c, x, y, scale, mirror, ink()); }
};

constexpr Color32 rgb(int r, int g, int b) {
    return Color32{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

// Grass tufts, stones and flowers on the ground; clouds, birds or stars in the sky.
void paintDetails(Scene& sc);
// The picture's subject over its landscape, chosen from its name; false if the name names none.
bool paintSubject(std::string_view name, Scene& sc);

}  // namespace pel
