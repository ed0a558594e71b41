#pragma once
#include <string>

namespace pel {

// The palette of the current picture. The palette table comes with the puzzle model; for now it
// only names the picture.
class PuzzlePicture {
public:
    std::string pictureName;

    void setPictureColors(const std::string& pictureName_) { pictureName = pictureName_; }
};

}  // namespace pel
