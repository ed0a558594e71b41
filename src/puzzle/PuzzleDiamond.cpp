#include "puzzle/PuzzleDiamond.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/resource/Texture.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PictureWindow.h"
#include "puzzle/PuzzlePC.h"

namespace pel {

namespace {

// trunc(v) as a texel index. Values beyond any texture are pulled in first so the conversion stays
// defined; the clamped read turns them into edge texels. NaN reads the first texel.
int texelIndex(float v) {
    constexpr float kFar = 1e9f;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -kFar, kFar)));
}

}  // namespace

void PuzzleDiamond::firstSetting(PuzzlePC* puzzlePC_, Material* mainPicture_) {
    puzzlePC = puzzlePC_;
    mainPicture = mainPicture_;
    if (puzzlePC) engineOf(*puzzlePC).log().info("diamond diamond");
}

void PuzzleDiamond::create2_renklerineAyir() {
    imgColors.resize(totalX, totalY);
    diamondColorSmiliarIndexs.resize(totalX, totalY);
    diamondColorStyleIndexs.resize(totalX, totalY);
    colorSmiliarList.clear();
    // Without a picture every cell samples as transparent black.
    Material none;
    Material& picture = mainPicture ? *mainPicture : none;
    const PictureWindow square = PictureWindow::of(picture.mainTexture, totalX, totalY);  // the part the cells cover
    const float e = 1.f / static_cast<float>(totalX);
    const float f = 1.f / static_cast<float>(totalY);
    for (int x = 0; x < totalX; ++x) {
        for (int y = 0; y < totalY; ++y) {
            // The centre of the cell, row 0 at the top of the picture.
            picture.textureScale = square.windowScale(Vec2(e, f));
            picture.textureOffset = square.windowOffset(
                Vec2(e * static_cast<float>(x) + e * 0.5f, f * static_cast<float>(totalY - (y + 1)) + f * 0.5f));
            const Color c = rengiBul(picture);
            imgColors(x, y) = c;
            int group = -1;
            for (std::size_t g = 0; g < colorSmiliarList.size() && group < 0; ++g)
                if (AreColorsSimilar(c, colorSmiliarList[g], 0.1f)) group = static_cast<int>(g);
            if (group < 0) {
                group = static_cast<int>(colorSmiliarList.size());
                colorSmiliarList.push_back(c);
            }
            diamondColorSmiliarIndexs(x, y) = group;
            diamondColorStyleIndexs(x, y) = group % kGemStyles;
        }
    }
}

Color PuzzleDiamond::rengiBul(const Material& pictureimg) const {
    const Texture* t = pictureimg.mainTexture;
    if (!t || t->empty()) return Color{0.f, 0.f, 0.f, 0.f};
    const Vec2 o = pictureimg.textureOffset;
    return t->getPixel(texelIndex(o.x * static_cast<float>(t->width())),
                       texelIndex(o.y * static_cast<float>(t->height())));
}

bool PuzzleDiamond::AreColorsSimilar(const Color& c1, const Color& c2, float tolerance) {
    return std::abs(c1.r - c2.r) < tolerance && std::abs(c1.g - c2.g) < tolerance && std::abs(c1.b - c2.b) < tolerance;
}

}  // namespace pel
