#pragma once
#include "platform/base/Color.h"

namespace pel {

// Text on a panel coloured from a picture's palette: the palette's own ink where it reads, else
// black or white, whichever stands out more. Any paper has 4.58:1 or more with one of those.
namespace readable {

constexpr float kMinContrast = 4.5f;  // what body text needs to be read by most eyes (WCAG AA)

float luminance(const Color& c);  // relative luminance of an sRGB colour, 0 (black) to 1 (white)
float contrast(const Color& a, const Color& b);  // 1 (same) to 21 (black on white)
// `ink` where it keeps kMinContrast against `paper`, else black or white.
Color ink(const Color& ink, const Color& paper);

}  // namespace readable
}  // namespace pel
