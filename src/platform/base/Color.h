#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pel {

// Linear RGBA in 0..1, the one colour type of the game and the renderer.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Color rgba(float r, float g, float b, float a = 1.f) { return Color{r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

struct Hsv {
    float h = 0.f, s = 0.f, v = 0.f;  // each in 0..1
};

// h in [0, 1), 0 for greys; v is the largest channel (above 1 for over-bright colours).
Hsv rgbToHsv(const Color& c);
// h wraps (1.25 is 0.25); s is clamped to 0..1 and v to at least 0.
Color hsvToRgb(const Hsv& hsv, float alpha = 1.f);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA", either case; nothing for anything else.
std::optional<Color> parseHtmlColor(std::string_view text);

// "#RRGGBBAA" in upper case, each channel clamped to 0..1 and rounded to 0..255 (NaN reads as 0).
std::string toHtmlRgba(const Color& c);

// t is clamped to 0..1; t = 0 gives exactly a and t = 1 exactly b.
Color lerp(const Color& a, const Color& b, float t);

}  // namespace pel
