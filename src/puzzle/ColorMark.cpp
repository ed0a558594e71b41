#include "puzzle/ColorMark.h"

#include <array>

namespace pel {

ColorMark colorMarkOf(const Color& color) {
    const Hsv hsv = rgbToHsv(color);
    if (hsv.v < 0.2f) return ColorMark::Crescent;
    if (hsv.s < 0.2f) return hsv.v > 0.8f ? ColorMark::Ring : ColorMark::Bar;
    // Hue bands in degrees, wide where the eye sees one colour over a wide range (greens, blues).
    const float degrees = hsv.h * 360.f;
    if (degrees < 15.f || degrees >= 335.f) return ColorMark::Triangle;
    if (degrees < 45.f) return ColorMark::Diamond;
    if (degrees < 70.f) return ColorMark::Star;
    if (degrees < 165.f) return ColorMark::Circle;
    if (degrees < 200.f) return ColorMark::Plus;
    if (degrees < 260.f) return ColorMark::Square;
    return ColorMark::Heart;
}

std::string_view colorMarkName(ColorMark mark) {
    static constexpr std::array<std::string_view, kColorMarkCount> kNames{
        "triangle", "diamond", "star", "circle", "plus", "square", "heart", "ring", "bar", "crescent"};
    const auto at = static_cast<std::size_t>(mark);
    return at < kNames.size() ? kNames[at] : std::string_view("circle");
}

Color colorMarkInk(const Color& gem) {
    // Relative luminance with the sRGB weights; the gem's colour is already what the eye sees.
    const float luminance = 0.2126f * gem.r + 0.7152f * gem.g + 0.0722f * gem.b;
    return luminance > 0.45f ? Color::rgba(0.08f, 0.08f, 0.1f) : Color::rgba(1.f, 1.f, 1.f);
}

}  // namespace pel
