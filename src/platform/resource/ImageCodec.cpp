/*
 * Loads PNG and JPEG files into RGBA textures and saves textures as PNG, using stb for the coding.
 * Loading reads the whole file into memory, checks the dimensions in its header before decoding,
 * shrinks the picture if asked, and flips the rows on the way into the texture. Saving flips them
 * back, encodes into memory and then replaces the file. Failures come back as an empty optional or
 * false, with a message stored when the caller passed an error string.
 */
#include "platform/resource/ImageCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pel {

namespace {
constexpr int kMaxSide = 8192;  // refuse absurd images instead of allocating gigabytes

// Write callback for stb: context is the vector handed to stbi_write_png_to_func, and it grows by
// each chunk received.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The side that keeps the proportions when the long side goes from `longSide` to `maxSide`.
int scaledSide(int side, int longSide, int maxSide) {
    // Adding half the divisor rounds to nearest: 300 beside a long side of 1000 cut to 256 gives
    // 77300 / 1000 = 77. A very thin side would round to 0, hence the minimum of 1 below.
    const std::int64_t scaled = (static_cast<std::int64_t>(side) * maxSide + longSide / 2) / longSide;
    return static_cast<int>(std::max<std::int64_t>(1, scaled));
}

// Box filter from stb's top-down RGBA rows into bottom-up rows of w x h. Colours are weighted by
// their alpha, so the colour of fully transparent texels never bleeds into the visible ones.
std::vector<std::uint8_t> shrinkBottomUp(const unsigned char* topDown, int srcW, int srcH, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int oy = 0; oy < h; ++oy) {
        // Blocks tile the source without gaps: 5 rows into 2 give rows 0..1 and 2..4. The max
        // below keeps each block at least one row high, so n is never 0.
        const int y0 = static_cast<int>(static_cast<std::int64_t>(oy) * srcH / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(oy + 1) * srcH / h));
        std::uint8_t* row = &out[static_cast<std::size_t>(h - 1 - oy) * w * 4];
        for (int ox = 0; ox < w; ++ox) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(ox) * srcW / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(ox + 1) * srcW / w));
            // The sums are 64-bit because colour times alpha reaches 65025 per texel, and some
            // 66,100 such texels already pass 32 bits.
            std::uint64_t plain[3] = {0, 0, 0}, weighted[3] = {0, 0, 0}, alpha = 0;
            for (int y = y0; y < y1; ++y) {
                const unsigned char* p = topDown + (static_cast<std::size_t>(y) * srcW + x0) * 4;
                for (int x = x0; x < x1; ++x, p += 4) {
                    for (int c = 0; c < 3; ++c) {
                        plain[c] += p[c];
                        weighted[c] += static_cast<std::uint64_t>(p[c]) * p[3];
                    }
                    alpha += p[3];
                }
            }
            const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            std::uint8_t* q = row + static_cast<std::size_t>(ox) * 4;
            for (int c = 0; c < 3; ++c) {
                // An opaque red texel beside a transparent green one gives red (65025 + 127) / 255
                // = 255, green 0 and, below, alpha (255 + 1) / 2 = 128. With no alpha in the block
                // the weights are all 0, so the plain mean is taken instead of dividing by zero.
                const std::uint64_t mean = alpha > 0 ? (weighted[c] + alpha / 2) / alpha : (plain[c] + n / 2) / n;
                q[c] = static_cast<std::uint8_t>(mean);
            }
            q[3] = static_cast<std::uint8_t>((alpha + n / 2) / n);
        }
    }
    return out;
}
}  // namespace

std::optional<Texture> readImageFile(const std::filesystem::path& file, std::string name, std::string* error,
                                     int maxSide) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The upper limit of 1 GiB also keeps the size within the int that stb takes.
    if (bytes.empty() || bytes.size() > (1u << 30)) {
        if (error) *error = "empty or oversized image " + file.string();
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // This reads only the header, so an image over the side limit is turned away before its pixels
    // are allocated.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxSide || h > kMaxSide) {
        if (error) *error = "not a readable image (or too large): " + file.string();
        return std::nullopt;
    }
    // The final 4 asks stb for RGBA whatever the file holds, which the 4-byte texel steps below
    // rely on; the file's own count goes to channels.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = std::string("cannot decode ") + file.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    // stb gives the top row first; textures keep the bottom row first.
    const int longSide = std::max(w, h);
    // A maxSide of 0 or less means no shrinking, and smaller pictures are never enlarged.
    if (maxSide > 0 && longSide > maxSide) {
        const int sw = scaledSide(w, longSide, maxSide), sh = scaledSide(h, longSide, maxSide);
        std::vector<std::uint8_t> small = shrinkBottomUp(pixels, w, h, sw, sh);
        stbi_image_free(pixels);
        return Texture(std::move(name), sw, sh, std::move(small));
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(h - 1 - y) * rowBytes], pixels + y * rowBytes, rowBytes);
    stbi_image_free(pixels);
    return Texture(std::move(name), w, h, std::move(rgba));
}

bool writePngFile(const std::filesystem::path& file, const Texture& texture, std::string* error) {
    if (texture.empty()) {
        if (error) *error = "empty texture";
        return false;
    }
    const int w = texture.width(), h = texture.height();
    std::vector<std::uint8_t> topDown(texture.rgba().size());
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(h - 1 - y) * rowBytes], &texture.rgba()[y * rowBytes], rowBytes);
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendBytes, &png, w, h, 4, topDown.data(), static_cast<int>(rowBytes))) {
        if (error) *error = "cannot encode PNG";
        return false;
    }
    // Write beside and rename, so a crash never leaves half a picture behind.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Flushing here brings a failed write to light before the rename can replace the old file;
        // leaving the scope then closes the stream.
        if (!out.flush()) {
            if (error) *error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so it is returned like the
    // others.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        if (error) *error = "cannot rename " + tmp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace pel
