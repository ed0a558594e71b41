// PNGs and JPEGs through stb_image, for the browser build, which has neither libpng nor libjpeg.
// The picture is decoded whole, then brought down to its output size; that build reads only the
// pictures it ships, all well within the bound for whole pictures.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO_WRITE
#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/resource/ImageDecode.h"
#include "platform/resource/RowShrinker.h"

namespace pel::imagedecode {

namespace {

std::optional<Texture> decodeStb(std::FILE* file, const std::string& shown, std::string name, int maxSide,
                                 std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<Texture> {
        if (error) *error = why;
        return std::nullopt;
    };
    int w = 0, h = 0, channels = 0;
    const long start = std::ftell(file);
    if (!stbi_info_from_file(file, &w, &h, &channels)) return fail("cannot decode " + shown + ": " + stbi_failure_reason());
    std::fseek(file, start, SEEK_SET);
    if (const std::string why = sizeRefusal(w, h, true); !why.empty()) return fail(shown + ": " + why);
    std::unique_ptr<stbi_uc, void (*)(void*)> texels(stbi_load_from_file(file, &w, &h, &channels, 4), stbi_image_free);
    if (!texels) return fail("cannot decode " + shown + ": " + stbi_failure_reason());
    int outW = 0, outH = 0;
    outputSize(w, h, maxSide, outW, outH);
    RowShrinker shrinker(w, h, outW, outH);
    for (int y = 0; y < h; ++y) shrinker.addRow(texels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4);
    return Texture(std::move(name), outW, outH, shrinker.take());
}

}  // namespace

std::optional<Texture> decodePng(std::FILE* file, const std::string& shown, std::string name, int maxSide,
                                 std::string* error) {
    return decodeStb(file, shown, std::move(name), maxSide, error);
}

std::optional<Texture> decodeJpeg(std::FILE* file, const std::string& shown, std::string name, int maxSide,
                                  std::string* error) {
    return decodeStb(file, shown, std::move(name), maxSide, error);
}

}  // namespace pel::imagedecode
