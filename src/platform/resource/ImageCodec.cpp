/*
 * Turns PNG and JPEG files into textures and textures into PNG files. Reading checks the file's
 * kind and byte size, picks a decoder by the leading bytes and hands it the open stream. Writing
 * flips the rows, encodes the whole picture in memory and only then goes to disk, through a
 * temporary file renamed over the target, so a failed encode leaves the old file alone. Failures
 * come back as false or an empty optional, with the reason in `error` when the caller passed one.
 * The only state kept between calls is the counter behind the temporary names.
 */
#include "platform/resource/ImageCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/resource/ImageDecode.h"

namespace pel {

namespace {

#ifdef __EMSCRIPTEN__
// Receives the encoded PNG from stb in one or more pieces; `context` is the vector they are
// appended to, in order.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
#endif

// Rounds up, so 1 byte shows as 1 MB and 1048577 bytes as 2 MB; a file that isn't empty never
// reads as 0 MB.
std::string megabytes(std::uintmax_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

}  // namespace

namespace imagedecode {

// An empty result means the size is accepted. The `whole` bound comes on top of the general ones.
std::string sizeRefusal(std::int64_t w, std::int64_t h, bool whole) {
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    if (w <= 0 || h <= 0) return "a picture of " + size + " texels has nothing to show";
    // The sides are tested first, so the product is formed only from sides already within the
    // bound.
    if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels)
        return "a picture of " + size + " is too large (at most " + std::to_string(kMaxImageSide) + " on a side and " +
               std::to_string(kMaxImagePixels / 1000000) + " megapixels)";
    if (whole && w * h > kMaxWholeImagePixels)
        return "a picture of " + size + " is too large to hold whole (at most " +
               std::to_string(kMaxWholeImagePixels / (1 << 20)) + " megapixels)";
    return {};
}

// Never enlarges: a maxSide of 0 or less, or one the picture already fits, keeps the size. Both
// sides must be positive, since the clamp below needs an upper limit of at least 1.
void outputSize(int w, int h, int maxSide, int& outW, int& outH) {
    const int longSide = std::max(w, h);
    outW = w;
    outH = h;
    if (maxSide <= 0 || longSide <= maxSide) return;
    // The side that keeps the proportions when the long side goes from longSide to maxSide.
    const auto scaled = [&](int side) {
        // Adding half the divisor rounds to nearest, in 64 bits so the product can't overflow. For
        // 1000 x 2 with maxSide 100, the long side gives (100000 + 500) / 1000 = 100 and the short
        // one (200 + 500) / 1000 = 0, which the clamp lifts to 1.
        const std::int64_t s = (static_cast<std::int64_t>(side) * maxSide + longSide / 2) / longSide;
        return static_cast<int>(std::clamp<std::int64_t>(s, 1, side));
    };
    outW = scaled(w);
    outH = scaled(h);
}

}  // namespace imagedecode

// The copy is made with a name nobody else holds and removed when anything fails.
bool writeFileReplacing(const std::filesystem::path& file, const std::vector<unsigned char>& bytes,
                        std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Checked before anything is created, because rename would replace a symbolic link itself and
    // not the file it leads to.
    if (std::string why = replaceableFileProblem(file); !why.empty()) return fail(why);
    // The process id separates processes and the atomic counter separates threads and calls within
    // one.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file sits beside the target, since rename can't cross file systems.
        tmp = file;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL makes the open fail if the name exists, so no existing file is overwritten; only
        // that failure leads to another name, every other one ends the loop.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot write " + tmp.string() + ": " + std::strerror(errno));
    int failed = 0;
    // write may take only part of the bytes, so each round resumes at `done`. An interrupted call
    // is repeated, while a return of 0 counts as an I/O error and can't loop forever.
    for (std::size_t done = 0; done < bytes.size() && failed == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            failed = n < 0 ? errno : EIO;
    }
    // close can report a write error that was delayed until then; an earlier error is kept, being
    // the first cause.
    if (::close(fd) != 0 && failed == 0) failed = errno;
    std::string why;
    if (failed != 0)
        why = "cannot write " + tmp.string() + ": " + std::strerror(failed);
    else if (::rename(tmp.c_str(), file.c_str()) != 0)
        why = "cannot rename " + tmp.string() + " to " + file.string() + ": " + std::strerror(errno);
    if (why.empty()) return true;
    ::unlink(tmp.c_str());
    return fail(why);
}

// An empty result means the file may be created or replaced. lstat looks at a link itself, and a
// missing file is fine.
std::string replaceableFileProblem(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return file.string() + " is a symbolic link (name the file it leads to)";
        if (!S_ISREG(st.st_mode)) return file.string() + " exists and is not a regular file";
    } else if (errno != ENOENT) {
        return "cannot look at " + file.string() + ": " + std::strerror(errno);
    }
    // A bare file name has no parent path and so means the current folder. Unlike the file, the
    // folder may be reached through a link, as stat follows it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "no folder " + folder.string();
    return {};
}

std::optional<Texture> readImageFile(const std::filesystem::path& file, std::string name, std::string* error,
                                     int maxSide) {
    const std::string shown = file.string();
    const auto fail = [&](const std::string& why) -> std::optional<Texture> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Size and kind first: a huge or endless file (a device, a pipe) is refused before a byte is read.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return fail("cannot open " + shown);
    if (!std::filesystem::is_regular_file(status)) return fail(shown + " is not a regular file");
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot open " + shown + ": " + ec.message());
    if (bytes == 0) return fail("empty image " + shown);
    if (bytes > kMaxImageFileBytes)
        return fail(shown + " is " + megabytes(bytes) + ", more than a picture file may be (" +
                    megabytes(kMaxImageFileBytes) + ")");
    // The stream closes on every return below, so the decoders only borrow it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return fail("cannot open " + shown + ": " + std::strerror(errno));
    unsigned char head[8] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, in.get());
    // The decoder must see the file from its first byte, signature included.
    std::rewind(in.get());
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got == sizeof head && std::memcmp(head, kPngSignature, sizeof head) == 0)
        return imagedecode::decodePng(in.get(), shown, std::move(name), maxSide, error);
    if (got >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff)
        return imagedecode::decodeJpeg(in.get(), shown, std::move(name), maxSide, error);
    return fail("not a PNG or JPEG picture: " + shown);
}

bool writePngFile(const std::filesystem::path& file, const Texture& texture, std::string* error) {
    if (texture.empty()) {
        if (error) *error = "empty texture";
        return false;
    }
    const int w = texture.width(), h = texture.height();
    std::vector<std::uint8_t> topDown(texture.rgba().size());
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Texture rows run bottom to top and PNG rows top to bottom: with h = 3, row 0 lands in row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(h - 1 - y) * rowBytes], &texture.rgba()[y * rowBytes], rowBytes);
    std::vector<unsigned char> png;
#ifdef __EMSCRIPTEN__
    if (!stbi_write_png_to_func(appendBytes, &png, w, h, 4, topDown.data(), static_cast<int>(rowBytes))) {
        if (error) *error = "cannot encode PNG";
        return false;
    }
#else
    if (!imagedecode::encodePng(topDown.data(), w, h, png, error)) return false;
#endif
    return writeFileReplacing(file, png, error);
}

}  // namespace pel
