#include <cmath>

#include "platform/resource/Texture.h"
#include "puzzle/PiciePC.h"

namespace pel {

namespace {

// Truncates toward zero as a cast does, without the undefined behaviour of casting a value
// outside int (or NaN).
int truncToInt(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::fmax(std::fmin(v, 1.0e9f), -1.0e9f));
}

}  // namespace

// The texel at the lower-left corner of the piece's picture window. Pieces in the left column or
// the bottom row sample outside the picture; the texture clamps those reads to its edge.
void PiciePC::piciesAnaRengiBul() {
    const Texture* picture = puzzlePicture ? puzzlePicture->mainTexture : nullptr;
    if (!picture || picture->empty()) {
        enumColorclassification = EnumColorclassification::Empty;
        return;
    }
    const Vec2 offset = puzzlePicture->textureOffset;
    const int column = truncToInt(offset.x * static_cast<float>(picture->width()));
    const int row = truncToInt(offset.y * static_cast<float>(picture->height()));
    mainColorPicie = picture->getPixel(column, row);
    enumColorclassification = renkSinifi(mainColorPicie);
}

EnumColorclassification PiciePC::renkSinifi(const Color& color) const {
    const Hsv hsv = rgbToHsv(color);
    // The value tests are made in double: a value of exactly 0.8f lies above 0.8 and counts as Whites.
    const double value = hsv.v;
    const float saturation = hsv.s;
    const float hue = hsv.h;
    EnumColorclassification c = EnumColorclassification::Empty;
    if (value < 0.2)
        c = EnumColorclassification::Black;
    else if (value > 0.8)
        c = EnumColorclassification::Whites;
    else if (saturation < 0.25f)
        c = EnumColorclassification::Grays;
    else if (hue < 0.0833333358f)
        c = EnumColorclassification::Reds;
    else if (hue < 0.25f)
        c = EnumColorclassification::Yellows;
    else if (hue < 0.416666657f)
        c = EnumColorclassification::Greens;
    else if (hue < 0.583333313f)
        c = EnumColorclassification::Cyans;
    else if (hue < 0.75f)
        c = EnumColorclassification::Blues;
    else if (hue < 0.916666687f)
        c = EnumColorclassification::Magentas;
    // Hues of 11/12 and above (reds leaning to magenta) stay Empty.
    return c;
}

}  // namespace pel
