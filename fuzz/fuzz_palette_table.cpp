// A palette table (rows ending with "*", fields with ";", colours after "#"): the first line is
// the picture's name, the rest the table.
#include <cmath>
#include <cstdlib>

#include "FuzzSession.h"
#include "puzzle/PuzzlePicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = pel::fuzz::splitLines(pel::fuzz::asText(data, size), 2);
    pel::PuzzlePicture picture;
    picture.setPictureColors(lines[0], lines[1]);
    for (const pel::Color& c : picture.colors)
        if (!(c.r >= 0.f && c.r <= 1.f && c.g >= 0.f && c.g <= 1.f && c.b >= 0.f && c.b <= 1.f)) std::abort();
    return 0;
}
