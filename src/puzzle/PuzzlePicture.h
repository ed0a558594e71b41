#pragma once
#include <string>
#include <vector>

#include "platform/base/Color.h"

namespace pel {

class Texture;

// The five-colour palette of the current picture, taken from the built-in palette table.
class PuzzlePicture {
public:
    std::string pictureName;
    std::vector<Color> colors;             // the palette, normally five colours
    std::string allimgColors;              // the whole palette table
    std::vector<std::string> otherColors;  // the row's other non-empty fields; nothing reads them
    std::vector<std::string> allPictureNames;

    void setPictureColors(const std::string& pictureName_);
    // The same from a table of that form; the built-in one is the only table the game reads.
    void setPictureColors(const std::string& pictureName_, const std::string& table);
    // A picture without a row (a player's own) gets a palette made from its pixels.
    void extractColorsFrom(const Texture& picture);
};

}  // namespace pel
