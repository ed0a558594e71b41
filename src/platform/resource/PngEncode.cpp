// PNGs written through libpng at its best compression, in the smallest colour type that holds the
// picture exactly: a palette when it has at most 256 colours, RGB when it is opaque. The painted
// pictures come out at about half of a plain RGBA file, which every download of the game carries.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/resource/ImageDecode.h"

namespace pel::imagedecode {

namespace {

struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<unsigned char>* out = nullptr;
    char message[200] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}

void onFlush(png_structp) {}

// The picture's colours as packed RGBA, sorted, or nothing when there are more than 256.
std::vector<std::uint32_t> paletteOf(const std::uint8_t* rgba, std::size_t texels) {
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < texels; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        const std::uint32_t c = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
        const auto at = std::lower_bound(colours.begin(), colours.end(), c);
        if (at != colours.end() && *at == c) continue;
        if (colours.size() == 256) return {};
        colours.insert(at, c);
    }
    return colours;
}

// Every libpng call is made from here, whose frame holds nothing with a destructor, so the jump
// back on an error skips no C++ clean-up.
bool writeRows(WriteState& s, int w, int h, int colourType, png_colorp palette, int paletteSize,
               png_bytep transparency, int transparentCount, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_write_fn(s.png, &s, onWrite, onFlush);
    png_set_compression_level(s.png, 9);
    png_set_filter(s.png, 0, colourType == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(s.png, s.info, palette, paletteSize);
        if (transparentCount > 0) png_set_tRNS(s.png, s.info, transparency, transparentCount, nullptr);
    }
    png_write_info(s.png, s.info);
    png_write_image(s.png, rows);
    png_write_end(s.png, nullptr);
    return true;
}

}  // namespace

bool encodePng(const std::uint8_t* rgbaTopDown, int w, int h, std::vector<unsigned char>& out, std::string* error) {
    const std::size_t texels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    bool opaque = true;
    for (std::size_t i = 0; i < texels && opaque; ++i) opaque = rgbaTopDown[i * 4 + 3] == 255;
    const std::vector<std::uint32_t> colours = paletteOf(rgbaTopDown, texels);

    int colourType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    int channels = opaque ? 3 : 4;
    std::vector<png_color> palette;
    std::vector<png_byte> transparency;
    if (!colours.empty()) {
        colourType = PNG_COLOR_TYPE_PALETTE;
        channels = 1;
        for (const std::uint32_t c : colours) {
            palette.push_back(png_color{static_cast<png_byte>(c >> 24), static_cast<png_byte>(c >> 16),
                                        static_cast<png_byte>(c >> 8)});
            transparency.push_back(static_cast<png_byte>(c));
        }
        // tRNS may stop at the last translucent entry; an opaque picture needs none.
        while (!transparency.empty() && transparency.back() == 255) transparency.pop_back();
    }

    std::vector<png_byte> pixels(texels * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < texels; ++i) {
        const std::uint8_t* p = rgbaTopDown + i * 4;
        if (channels == 1) {
            const std::uint32_t c =
                std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
            pixels[i] = static_cast<png_byte>(std::lower_bound(colours.begin(), colours.end(), c) - colours.begin());
        } else {
            std::copy(p, p + channels, &pixels[i * static_cast<std::size_t>(channels)]);
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    const std::size_t rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
    for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = &pixels[static_cast<std::size_t>(y) * rowBytes];

    WriteState s;
    s.out = &out;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    const bool ok = s.png && s.info &&
                    writeRows(s, w, h, colourType, palette.data(), static_cast<int>(palette.size()),
                              transparency.data(), static_cast<int>(transparency.size()), rows.data());
    png_destroy_write_struct(s.png ? &s.png : nullptr, s.info ? &s.info : nullptr);
    if (!ok && error) *error = std::string("cannot encode PNG: ") + (s.message[0] ? s.message : "out of memory");
    return ok;
}

}  // namespace pel::imagedecode
