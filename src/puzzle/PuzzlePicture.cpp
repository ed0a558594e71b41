#include "puzzle/PuzzlePicture.h"

namespace pel {

// Placeholders until the palette table lands.
void PuzzlePicture::setPictureColors(const std::string& pictureName_) { pictureName = pictureName_; }
void PuzzlePicture::extractColorsFrom(const Texture&) {}

}  // namespace pel
