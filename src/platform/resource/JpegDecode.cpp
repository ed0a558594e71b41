// JPEGs through libjpeg, one row at a time, and for a photo far larger than its output already
// scaled by the decoder itself (1/2, 1/4 or 1/8), so a 48-megapixel photo never sits whole in memory.
#include <cstdio>  // before jpeglib.h, which uses FILE without including it

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "platform/resource/ImageDecode.h"
#include "platform/resource/RowShrinker.h"

namespace pel::imagedecode {

namespace {

struct JpegState {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    bool created = false;
    char message[JMSG_LENGTH_MAX] = "";
};

void onError(j_common_ptr info) {
    auto* state = static_cast<JpegState*>(info->client_data);
    (*info->err->format_message)(info, state->message);
    std::longjmp(state->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings about a slightly damaged file: the picture still shows

// libjpeg leaves by longjmp on a damaged file. Each call into it is made from one of these small
// functions, whose frames hold nothing with a destructor, so the jump back skips no C++ clean-up.
bool readHeader(JpegState& s, std::FILE* file) {
    if (setjmp(s.jump)) return false;
    jpeg_create_decompress(&s.info);
    s.created = true;
    jpeg_stdio_src(&s.info, file);
    jpeg_read_header(&s.info, TRUE);
    return true;
}

bool start(JpegState& s, unsigned scaleDenominator) {
    if (setjmp(s.jump)) return false;
    s.info.out_color_space = JCS_EXT_RGBA;
    s.info.scale_num = 1;
    s.info.scale_denom = scaleDenominator;
    jpeg_start_decompress(&s.info);
    return true;
}

bool readRow(JpegState& s, JSAMPROW row) {
    if (setjmp(s.jump)) return false;
    return jpeg_read_scanlines(&s.info, &row, 1) == 1;
}

}  // namespace

std::optional<Texture> decodeJpeg(std::FILE* file, const std::string& shown, std::string name, int maxSide,
                                  std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<Texture> {
        if (error) *error = why;
        return std::nullopt;
    };
    JpegState s;
    s.info.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = onError;
    s.errors.output_message = onMessage;
    s.info.client_data = &s;
    struct Release {
        JpegState& s;
        ~Release() {
            if (s.created) jpeg_destroy_decompress(&s.info);
        }
    } release{s};

    if (!readHeader(s, file)) return fail("cannot decode " + shown + ": " + s.message);
    const int w = static_cast<int>(s.info.image_width), h = static_cast<int>(s.info.image_height);
    if (const std::string why = sizeRefusal(s.info.image_width, s.info.image_height, false); !why.empty())
        return fail(shown + ": " + why);
    int outW = 0, outH = 0;
    outputSize(w, h, maxSide, outW, outH);
    if (const std::string why = sizeRefusal(w, h, outW == w && outH == h); !why.empty())
        return fail(shown + ": " + why);
    // The decoder's own scaling, as far as it keeps the long side at least the output's.
    const int longSide = std::max(w, h);
    unsigned denominator = 1;
    while (denominator < 8 && static_cast<long long>(denominator) * 2 * std::max(outW, outH) <= longSide)
        denominator *= 2;
    if (!start(s, denominator)) return fail("cannot decode " + shown + ": " + s.message);
    const int decodedW = static_cast<int>(s.info.output_width), decodedH = static_cast<int>(s.info.output_height);
    if (s.info.output_components != 4 || decodedW <= 0 || decodedH <= 0)
        return fail("cannot decode " + shown + ": not read as RGBA");
    RowShrinker shrinker(decodedW, decodedH, std::min(outW, decodedW), std::min(outH, decodedH));
    std::vector<JSAMPLE> row(static_cast<std::size_t>(decodedW) * 4);
    for (int y = 0; y < decodedH; ++y) {
        if (!readRow(s, row.data())) return fail("cannot decode " + shown + ": " + s.message);
        shrinker.addRow(row.data());
    }
    return Texture(std::move(name), shrinker.width(), shrinker.height(), shrinker.take());
}

}  // namespace pel::imagedecode
