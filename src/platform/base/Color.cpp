/*
 * Converts colours between float channels, hue-saturation-value and html hex text, and blends two
 * of them. Hex text goes through Color32 in both directions, so it carries 8 bits a channel, while
 * the HSV pair and lerp stay in floats and let over-bright values through. The functions share no
 * state.
 */
#include "platform/base/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Color32.h"

namespace pel {

namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

Hsv rgbToHsv(const Color& c) {
    const float maxChannel = std::max({c.r, c.g, c.b});
    const float minChannel = std::min({c.r, c.g, c.b});
    const float range = maxChannel - minChannel;
    Hsv out;
    out.v = maxChannel;
    // Black and greys keep h and s at 0, which also avoids the divisions by zero below. The
    // negated tests catch a NaN maximum or range too.
    if (!(maxChannel > 0.f) || !(range > 0.f)) return out;
    out.s = range / maxChannel;
    float sector;
    if (maxChannel == c.r) {
        sector = (c.g - c.b) / range;
        // A red with more blue than green lies just short of a full turn: (1, 0, 0.5) gives -0.5,
        // then 5.5, so h is about 0.917.
        if (sector < 0.f) sector += 6.f;
    } else if (maxChannel == c.g) {
        sector = (c.b - c.r) / range + 2.f;
    } else {
        sector = (c.r - c.g) / range + 4.f;
    }
    out.h = sector / 6.f;
    if (out.h >= 1.f) out.h = 0.f;  // a tiny negative sector plus 6 can round to 6
    return out;
}

Color hsvToRgb(const Hsv& hsv, float alpha) {
    const float s = std::clamp(hsv.s, 0.f, 1.f);
    const float v = std::max(hsv.v, 0.f);
    if (!(s > 0.f)) return Color{v, v, v, alpha};

    // Subtracting the floor also wraps negative hues: -0.25 becomes 0.75. An infinite or NaN hue
    // reads as 0.
    float h = std::isfinite(hsv.h) ? hsv.h - std::floor(hsv.h) : 0.f;
    float scaled = h * 6.f;
    // Hues that are a float step away from a sector edge (1/3 is not exact) land on the edge, so
    // primaries and secondaries come back with exact zeros.
    const float nearestEdge = std::round(scaled);
    if (std::abs(scaled - nearestEdge) < 1e-5f) scaled = nearestEdge;
    const float whole = std::floor(scaled);
    const float f = scaled - whole;
    // The snap above can give exactly 6 for a hue just under 1; the remainder takes it back to
    // sector 0.
    const int sector = static_cast<int>(whole) % 6;

    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    const float t = v * (1.f - s * (1.f - f));
    switch (sector) {
    case 0: return Color{v, t, p, alpha};
    case 1: return Color{q, v, p, alpha};
    case 2: return Color{p, v, t, alpha};
    case 3: return Color{p, q, v, alpha};
    case 4: return Color{t, p, v, alpha};
    default: return Color{v, p, q, alpha};
    }
}

std::optional<Color> parseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    const bool longForm = digits.size() == 6 || digits.size() == 8;
    if (!shortForm && !longForm) return std::nullopt;

    // Alpha stays 255 when the text has only three channels.
    std::uint8_t bytes[4] = {255, 255, 255, 255};
    const std::size_t width = shortForm ? 1 : 2;
    const std::size_t channels = digits.size() / width;
    for (std::size_t i = 0; i < channels; ++i) {
        const int hi = hexDigit(digits[i * width]);
        // A short digit fills both halves of its byte: "8" gives 8 * 16 + 8 = 136, and "F" gives
        // 255.
        const int lo = shortForm ? hi : hexDigit(digits[i * width + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.toColor();
}

std::string toHtmlRgba(const Color& c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const Color32 bytes = Color32::fromColor(c);
    std::string out = "#";
    for (const std::uint8_t byte : {bytes.r, bytes.g, bytes.b, bytes.a}) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

Color lerp(const Color& a, const Color& b, float t) {
    t = t > 0.f ? std::min(t, 1.f) : 0.f;  // NaN reads as 0
    const float u = 1.f - t;
    return Color{a.r * u + b.r * t, a.g * u + b.g * t, a.b * u + b.b * t, a.a * u + b.a * t};
}

}  // namespace pel
