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

Hsv rgbToHsv(const Color& c);
Color hsvToRgb(const Hsv& hsv, float alpha = 1.f);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA", either case; nothing for anything else.
std::optional<Color> parseHtmlColor(std::string_view text);

// "#RRGGBBAA" in upper case, each channel rounded to 0..255.
std::string toHtmlRgba(const Color& c);

Color lerp(const Color& a, const Color& b, float t);

}  // namespace pel
