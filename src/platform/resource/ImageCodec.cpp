#include "platform/resource/ImageCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The side that keeps the proportions when the long side goes from `longSide` to `maxSide`.
int scaledSide(int side, int longSide, int maxSide) {
    const std::int64_t scaled = (static_cast<std::int64_t>(side) * maxSide + longSide / 2) / longSide;
    return static_cast<int>(std::max<std::int64_t>(1, scaled));
}

// Box filter from stb's top-down RGBA rows into bottom-up rows of w x h. Colours are weighted by
// their alpha, so the colour of fully transparent texels never bleeds into the visible ones.
std::vector<std::uint8_t> shrinkBottomUp(const unsigned char* topDown, int srcW, int srcH, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int oy = 0; oy < h; ++oy) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(oy) * srcH / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(oy + 1) * srcH / h));
        std::uint8_t* row = &out[static_cast<std::size_t>(h - 1 - oy) * w * 4];
        for (int ox = 0; ox < w; ++ox) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(ox) * srcW / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(ox + 1) * srcW / w));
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
                const std::uint64_t mean = alpha > 0 ? (weighted[c] + alpha / 2) / alpha : (plain[c] + n / 2) / n;
                q[c] = static_cast<std::uint8_t>(mean);
            }
            q[3] = static_cast<std::uint8_t>((alpha + n / 2) / n);
        }
    }
    return out;
}

// Writes `bytes` beside `file` and renames the copy over it, so a crash never leaves half a picture
// behind. The copy is made with a name nobody else holds and removed when anything fails.
bool writeFileReplacing(const std::filesystem::path& file, const std::vector<unsigned char>& bytes,
                        std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (std::string why = replaceableFileProblem(file); !why.empty()) return fail(why);
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = file;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot write " + tmp.string() + ": " + std::strerror(errno));
    int failed = 0;
    for (std::size_t done = 0; done < bytes.size() && failed == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            failed = n < 0 ? errno : EIO;
    }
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
}  // namespace

std::string replaceableFileProblem(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return file.string() + " is a symbolic link (name the file it leads to)";
        if (!S_ISREG(st.st_mode)) return file.string() + " exists and is not a regular file";
    } else if (errno != ENOENT) {
        return "cannot look at " + file.string() + ": " + std::strerror(errno);
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "no folder " + folder.string();
    return {};
}

std::optional<Texture> readImageFile(const std::filesystem::path& file, std::string name, std::string* error,
                                     int maxSide) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > (1u << 30)) {
        if (error) *error = "empty or oversized image " + file.string();
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxSide || h > kMaxSide) {
        if (error) *error = "not a readable image (or too large): " + file.string();
        return std::nullopt;
    }
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = std::string("cannot decode ") + file.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    // stb gives the top row first; textures keep the bottom row first.
    const int longSide = std::max(w, h);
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
    return writeFileReplacing(file, png, error);
}

}  // namespace pel
