// The separator-delimited texts and range strings the levels are written in. The first bytes
// choose the delimiter and the bounds, the rest is the text.
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzSession.h"
#include "core/ZbFunc.h"
#include "platform/base/Random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::string delimiter(1, static_cast<char>(data[0]));
    const int minimum = static_cast<int>(static_cast<std::int8_t>(data[1]));
    const int maximum = minimum + data[2];
    const std::string_view text = pel::fuzz::asText(data + 3, size - 3);

    const auto pieces = pel::ZbFunc::stringToArray(text, delimiter);
    std::size_t bytes = 0;
    for (const auto& piece : pieces) bytes += piece.size();
    if (bytes > text.size()) std::abort();
    pel::ZbFunc::stringToArray(text);
    pel::ZbFunc::stringToIntArray(text, delimiter);
    for (float f : pel::ZbFunc::stringToFloatArray(text, delimiter))
        if (!std::isfinite(f)) std::abort();

    pel::Random rng(static_cast<std::uint64_t>(size));
    pel::ZbFunc::zbLevelValue(rng, text, minimum, maximum);
    const float drawn = pel::ZbFunc::zbLevelValueFloat(rng, text, static_cast<float>(minimum), static_cast<float>(maximum));
    if (std::isnan(drawn)) std::abort();
    return 0;
}
