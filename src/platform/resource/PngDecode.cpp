// PNGs through libpng, one row at a time: a large photo is brought down to its output size while it
// is read, so memory stays near that size however large the picture (an interlaced PNG is the
// exception: its rows come in seven passes, so it is read whole, within a tighter bound).
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/resource/ImageDecode.h"
#include "platform/resource/RowShrinker.h"

namespace pel::imagedecode {

namespace {

struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[200] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // a damaged ancillary chunk is skipped; nobody to tell

// libpng leaves by longjmp on a damaged file. Each call into it is made from one of these small
// functions, whose frames hold nothing with a destructor, so the jump back skips no C++ clean-up.
bool readHeader(PngState& s, std::FILE* file, png_uint_32& w, png_uint_32& h, int& interlace) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, file);
    png_read_info(s.png, s.info);
    int depth = 0, colour = 0, compression = 0, filter = 0;
    png_get_IHDR(s.png, s.info, &w, &h, &depth, &colour, &interlace, &compression, &filter);
    return true;
}

// Every colour type and depth to 8-bit RGBA; returns the passes each row comes in.
bool askForRgba8(PngState& s, int& passes, png_size_t& rowBytes) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_expand(s.png);  // palette to RGB, low-depth grey to 8 bits, a transparent colour to alpha
    png_set_strip_16(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_add_alpha(s.png, 0xff, PNG_FILLER_AFTER);
    passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    rowBytes = png_get_rowbytes(s.png, s.info);
    return true;
}

bool readRow(PngState& s, png_bytep row) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_row(s.png, row, nullptr);
    return true;
}

// The size and interlacing from the header chunk, which the format puts first: read here, before
// libpng, which would go on to the first row data before telling the size.
struct Header {
    std::int64_t width = 0, height = 0;
    bool interlaced = false;
};
std::optional<Header> peekHeader(std::FILE* file) {
    unsigned char bytes[29] = {};
    const bool got = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    std::rewind(file);
    if (!got || std::memcmp(bytes + 12, "IHDR", 4) != 0) return std::nullopt;
    const auto big = [&](int at) {
        return (std::int64_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    return Header{big(16), big(20), bytes[28] != 0};
}

}  // namespace

std::optional<Texture> decodePng(std::FILE* file, const std::string& shown, std::string name, int maxSide,
                                 std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<Texture> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Refused from the header alone, before any memory is taken for it.
    const std::optional<Header> header = peekHeader(file);
    if (!header) return fail("cannot decode " + shown + ": no PNG header");
    int outW = 0, outH = 0;
    if (const std::string why = sizeRefusal(header->width, header->height, false); !why.empty())
        return fail(shown + ": " + why);
    outputSize(static_cast<int>(header->width), static_cast<int>(header->height), maxSide, outW, outH);
    const bool whole = header->interlaced || (outW == header->width && outH == header->height);
    if (const std::string why = sizeRefusal(header->width, header->height, whole); !why.empty())
        return fail(shown + ": " + why + (header->interlaced ? " (an interlaced PNG is read whole; saved without "
                                                                "interlacing it would be read row by row)"
                                                             : ""));

    PngState s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (!s.png) return fail("cannot decode " + shown + ": out of memory");
    s.info = png_create_info_struct(s.png);
    struct Release {
        PngState& s;
        ~Release() { png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr); }
    } release{s};
    if (!s.info) return fail("cannot decode " + shown + ": out of memory");

    png_uint_32 w = 0, h = 0;
    int interlace = PNG_INTERLACE_NONE;
    if (!readHeader(s, file, w, h, interlace)) return fail("cannot decode " + shown + ": " + s.message);
    const bool interlaced = interlace != PNG_INTERLACE_NONE;
    if (w != header->width || h != header->height || interlaced != header->interlaced)
        return fail("cannot decode " + shown + ": its header reads two ways");
    int passes = 1;
    png_size_t rowBytes = 0;
    if (!askForRgba8(s, passes, rowBytes)) return fail("cannot decode " + shown + ": " + s.message);
    if (rowBytes != static_cast<png_size_t>(w) * 4) return fail("cannot decode " + shown + ": not read as RGBA");

    RowShrinker shrinker(static_cast<int>(w), static_cast<int>(h), outW, outH);
    if (!interlaced) {
        std::vector<png_byte> row(rowBytes);
        for (png_uint_32 y = 0; y < h; ++y) {
            if (!readRow(s, row.data())) return fail("cannot decode " + shown + ": " + s.message);
            shrinker.addRow(row.data());
        }
    } else {
        // Each pass fills in more texels of rows already read, so the rows must stay until the last.
        std::vector<png_byte> picture(rowBytes * h);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y)
                if (!readRow(s, &picture[rowBytes * y])) return fail("cannot decode " + shown + ": " + s.message);
        for (png_uint_32 y = 0; y < h; ++y) shrinker.addRow(&picture[rowBytes * y]);
    }
    return Texture(std::move(name), outW, outH, shrinker.take());
}

}  // namespace pel::imagedecode
