#include "platform/base/Color32.h"

#include <cmath>

namespace pel {

namespace {

std::uint8_t toByte(float channel) {
    if (!(channel > 0.f)) return 0;  // also catches NaN
    if (channel >= 1.f) return 255;
    return static_cast<std::uint8_t>(std::lround(channel * 255.f));
}

}  // namespace

Color32 Color32::fromColor(const Color& c) { return Color32{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color Color32::toColor() const {
    // A true division: multiplying by 1/255 is off by one ulp for some bytes.
    return Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

}  // namespace pel
