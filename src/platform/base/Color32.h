#pragma once
#include <cstdint>

#include "platform/base/Color.h"

namespace pel {

// A colour as four bytes, the form of image pixels and html colours.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    // Each channel clamped to 0..1 and rounded to the nearest byte; NaN reads as 0.
    static Color32 fromColor(const Color& c);
    // Each channel as byte / 255.
    Color toColor() const;
    bool operator==(const Color32&) const = default;
};

}  // namespace pel
