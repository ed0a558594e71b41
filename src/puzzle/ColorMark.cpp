#include "puzzle/ColorMark.h"

#include <array>
#include <cmath>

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
    // Relative luminance of the sRGB colour. Near black and white contrast equally with a
    // luminance of about 0.19, so that is where the ink changes: at least 4.3:1 either side.
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const float luminance = 0.2126f * linear(gem.r) + 0.7152f * linear(gem.g) + 0.0722f * linear(gem.b);
    return luminance > 0.19f ? Color::rgba(0.06f, 0.06f, 0.07f) : Color::rgba(1.f, 1.f, 1.f);
}

}  // namespace pel
