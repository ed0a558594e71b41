// A player's picture file (PNG or JPEG) through the picture reader with its bounds, at the size
// the game reads pictures (even input sizes) or thumbnails (odd ones).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSession.h"
#include "platform/resource/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        pel::fuzz::scratchPath("picture");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    const int maxSide = size % 2 == 0 ? 2048 : 128;
    std::string error;
    const auto texture = pel::readImageFile(file, "fuzz", &error, maxSide);
    if (texture && (texture->width() > maxSide || texture->height() > maxSide)) std::abort();
    if (!texture && error.empty()) std::abort();
    return 0;
}
