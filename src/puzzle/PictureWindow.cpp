/*
 * Finds the largest centred part of a picture that has the board's proportions, by
 * cross-multiplying the two aspect ratios and narrowing at most one axis.
 */
#include "puzzle/PictureWindow.h"

#include <cstdint>

#include "platform/resource/Texture.h"

namespace pel {

PictureWindow PictureWindow::centre(int width, int height, int columns, int rows) {
    PictureWindow w;
    // A single zero here would otherwise shrink one axis of the window to nothing; such input
    // keeps the whole picture.
    if (width <= 0 || height <= 0 || columns <= 0 || rows <= 0) return w;
    // Compared as whole numbers, so a picture of the board's shape is never cut by a rounding.
    const std::int64_t wide = std::int64_t{width} * rows;
    const std::int64_t tall = std::int64_t{height} * columns;
    // A 1600x1200 picture on a 10x10 board gives 16000 against 12000, so scale.x is 0.75 and
    // offset.x 0.125.
    if (wide > tall) {
        w.scale.x = static_cast<float>(static_cast<double>(tall) / static_cast<double>(wide));
        w.offset.x = (1.f - w.scale.x) * 0.5f;
    } else if (tall > wide) {
        w.scale.y = static_cast<float>(static_cast<double>(wide) / static_cast<double>(tall));
        w.offset.y = (1.f - w.scale.y) * 0.5f;
    }
    return w;
}

PictureWindow PictureWindow::of(const Texture* picture, int columns, int rows) {
    if (!picture || picture->empty()) return PictureWindow{};
    return centre(picture->width(), picture->height(), columns, rows);
}

}  // namespace pel
