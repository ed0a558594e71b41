// Colour texts as the palette table and the layouts write them.
#include <cmath>
#include <cstdlib>

#include "FuzzSession.h"
#include "core/ZbFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pel::Color c = pel::ZbFunc::stringToColor(pel::fuzz::asText(data, size));
    for (float channel : {c.r, c.g, c.b, c.a})
        if (!(channel >= 0.f && channel <= 1.f)) std::abort();
    return 0;
}
