/*
 * Measures text contrast by the WCAG formula and swaps an ink that reads poorly for black or
 * white.
 */
#include "ui/ReadableInk.h"

#include <algorithm>
#include <cmath>

namespace pel::readable {

namespace {

float linear(float channel) {
    // Out-of-range channels are clamped so luminance stays within 0 to 1.
    const float c = std::clamp(channel, 0.f, 1.f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float luminance(const Color& c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

float contrast(const Color& a, const Color& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ink(const Color& ink, const Color& paper) {
    if (contrast(ink, paper) >= kMinContrast) return ink;
    const Color black = Color::rgba(0.f, 0.f, 0.f), white = Color::rgba(1.f, 1.f, 1.f);
    // Mid grey 0.5 has luminance about 0.21: black gives 5.3, white 4.0, so black is taken.
    return contrast(black, paper) >= contrast(white, paper) ? black : white;
}

}  // namespace pel::readable
