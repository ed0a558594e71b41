#pragma once
#include <string>
#include <vector>

#include "platform/resource/Texture.h"

namespace pel {

// All pictures side by side, each with its name under it in a small built-in pixel font, so the
// whole set can be judged at a glance.
class ContactSheet {
public:
    struct Entry {
        std::string name;
        const Texture* picture = nullptr;
    };
    // `tile` is the side of each downscaled picture in pixels; `columns` at least one.
    static Texture make(const std::vector<Entry>& entries, int tile, int columns);
    // Writes `text` (lower case letters, digits, '_' and '.'; others show as a blank) at 1:`scale`.
    static void drawText(std::vector<std::uint8_t>& rgba, int width, int height, int x, int y, const std::string& text,
                         int scale);
};

}  // namespace pel
