// Picture files as players have them: every kind of PNG, JPEG photos, huge or damaged files.
// The files are written with libpng and libjpeg themselves, so each colour type, depth and
// interlacing the decoder must handle is really there.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>  // before jpeglib.h

#include <jpeglib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/resource/ImageCodec.h"

using namespace pel;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path dir;
    TempFolder() {
        dir = fs::temp_directory_path() / ("pelmora-pictures-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~TempFolder() { fs::remove_all(dir); }
};

using Rgba = std::array<std::uint8_t, 4>;
// A texel of a test picture at column x, row y from the top.
using Pattern = std::function<Rgba(int x, int y)>;

Rgba mixed(int x, int y) {
    return {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * 5 + y * 53),
            static_cast<std::uint8_t>(x ^ (y * 3)), static_cast<std::uint8_t>(255 - ((x + y) * 29) % 200)};
}

struct PngKind {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
};

// Writes w x h texels of `pattern` as that kind of PNG and returns what a reader must give back for
// each texel (grey from red, palette entries from red % 4, and so on). With `rows` < h only the
// header and that many rows are written: a file cut short.
std::vector<Rgba> writePng(const fs::path& file, const PngKind& kind, int w, int h, const Pattern& pattern,
                           int rows = -1) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const std::array<png_color, 4> palette{{{200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {250, 250, 250}}};
    const std::array<png_byte, 4> paletteAlpha{255, 128, 0, 255};
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), 4);
        png_set_tRNS(png, info, paletteAlpha.data(), 4, nullptr);
    }
    png_write_info(png, info);
    if (kind.depth == 16) png_set_swap(png);  // rows below are built little-endian
    const int channels = png_get_channels(png, info);
    const int samples = w * channels;
    std::vector<Rgba> expected;
    std::vector<std::vector<png_byte>> image;
    const int made = rows < 0 ? h : rows;  // a huge header-only picture is never built whole
    for (int y = 0; y < made; ++y) {
        std::vector<png_byte> row(static_cast<std::size_t>(samples) * 2 + 8, 0);
        for (int x = 0; x < w; ++x) {
            const Rgba c = pattern(x, y);
            const int grey = c[0];
            std::vector<int> values;  // as samples of the file's depth
            Rgba got{};
            switch (kind.colourType) {
            case PNG_COLOR_TYPE_GRAY: {
                const int top = (1 << kind.depth) - 1;
                const int v = grey * top / 255;
                values = {v};
                const auto g = static_cast<std::uint8_t>(kind.depth == 16 ? v >> 8 : v * 255 / top);
                got = {g, g, g, 255};
                break;
            }
            case PNG_COLOR_TYPE_GRAY_ALPHA: values = {grey, c[3]}; got = {c[0], c[0], c[0], c[3]}; break;
            case PNG_COLOR_TYPE_RGB: values = {c[0], c[1], c[2]}; got = {c[0], c[1], c[2], 255}; break;
            case PNG_COLOR_TYPE_RGB_ALPHA: values = {c[0], c[1], c[2], c[3]}; got = c; break;
            case PNG_COLOR_TYPE_PALETTE: {
                const int index = c[0] % 4;
                values = {index};
                const png_color& p = palette[static_cast<std::size_t>(index)];
                got = {p.red, p.green, p.blue, paletteAlpha[static_cast<std::size_t>(index)]};
                break;
            }
            }
            if (kind.depth == 16 && kind.colourType != PNG_COLOR_TYPE_GRAY) {
                // The high byte is the 8-bit value; a low byte that must be dropped, not rounded in.
                for (int& v : values) v = v * 256 + 0xff;
            }
            for (std::size_t k = 0; k < values.size(); ++k) {
                const int sample = x * channels + static_cast<int>(k);
                if (kind.depth == 16) {
                    row[static_cast<std::size_t>(sample) * 2] = static_cast<png_byte>(values[k] & 0xff);
                    row[static_cast<std::size_t>(sample) * 2 + 1] = static_cast<png_byte>(values[k] >> 8);
                } else if (kind.depth == 8) {
                    row[static_cast<std::size_t>(sample)] = static_cast<png_byte>(values[k]);
                } else {
                    const int perByte = 8 / kind.depth;
                    const int shift = 8 - kind.depth * (sample % perByte + 1);
                    row[static_cast<std::size_t>(sample / perByte)] |= static_cast<png_byte>(values[k] << shift);
                }
            }
            expected.push_back(got);
        }
        image.push_back(std::move(row));
    }
    if (rows < 0) {
        std::vector<png_bytep> pointers;
        for (auto& row : image) pointers.push_back(row.data());
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    } else {
        for (int y = 0; y < rows; ++y) png_write_row(png, image[static_cast<std::size_t>(y)].data());
        png_write_flush(png);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return expected;
}

// Texels of a texture (bottom-up rows) in the top-down order of a pattern.
Rgba texel(const Texture& t, int x, int yFromTop) {
    const Color c = t.getPixel(x, t.height() - 1 - yFromTop);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255.f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::string text(const Rgba& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

// The box filter the reader promises, computed the plain way over the whole picture.
std::vector<Rgba> shrunk(const std::vector<Rgba>& src, int srcW, int srcH, int w, int h) {
    std::vector<Rgba> out;
    for (int oy = 0; oy < h; ++oy)
        for (int ox = 0; ox < w; ++ox) {
            const int y0 = oy * srcH / h, y1 = (oy + 1) * srcH / h, x0 = ox * srcW / w, x1 = (ox + 1) * srcW / w;
            std::uint64_t plain[3] = {}, weighted[3] = {}, alpha = 0, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++n) {
                    const Rgba& c = src[static_cast<std::size_t>(y * srcW + x)];
                    for (int k = 0; k < 3; ++k) {
                        plain[k] += c[static_cast<std::size_t>(k)];
                        weighted[k] += std::uint64_t{c[static_cast<std::size_t>(k)]} * c[3];
                    }
                    alpha += c[3];
                }
            Rgba r{};
            for (int k = 0; k < 3; ++k)
                r[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                    alpha ? (weighted[k] + alpha / 2) / alpha : (plain[k] + n / 2) / n);
            r[3] = static_cast<std::uint8_t>((alpha + n / 2) / n);
            out.push_back(r);
        }
    return out;
}

void expectTexels(const Texture& t, const std::vector<Rgba>& expected, int w, int h) {
    ASSERT_EQ(t.width(), w);
    ASSERT_EQ(t.height(), h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba want = expected[static_cast<std::size_t>(y * w + x)];
            if (texel(t, x, y) != want && ++wrong <= 3)
                ADD_FAILURE() << "texel " << x << "," << y << " is " << text(texel(t, x, y)) << ", not " << text(want);
        }
}

}  // namespace

TEST(PictureFiles, EveryColourTypeDepthAndInterlacingReadsAsTheSameTexels) {
    TempFolder folder;
    const PngKind kinds[] = {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false},
        {"grey 4 bits", PNG_COLOR_TYPE_GRAY, 4, false},
        {"grey 8 bits", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
        {"rgb 16 bits", PNG_COLOR_TYPE_RGB, 16, false},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        {"rgba 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"palette of 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false},
        {"rgba interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"palette interlaced", PNG_COLOR_TYPE_PALETTE, 4, true},
    };
    constexpr int kW = 23, kH = 17;  // odd sides, so every interlacing pass has partial blocks
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const fs::path file = folder.dir / "p.png";
        const std::vector<Rgba> expected = writePng(file, kind, kW, kH, mixed);
        std::string why;
        const auto whole = readImageFile(file, "p", &why);
        ASSERT_TRUE(whole) << why;
        expectTexels(*whole, expected, kW, kH);
        // Scaled while read: the same as scaling the whole picture.
        const auto small = readImageFile(file, "p", &why, 8);
        ASSERT_TRUE(small) << why;
        expectTexels(*small, shrunk(expected, kW, kH, 8, 6), 8, 6);
    }
}

// A large picture brought down as its rows come gives exactly what averaging the whole would.
TEST(PictureFiles, AScaledReadMatchesAveragingTheWholePicture) {
    TempFolder folder;
    struct Case {
        int w, h, maxSide, outW, outH;
    };
    for (const Case& c : {Case{613, 419, 100, 100, 68}, Case{50, 977, 64, 3, 64}, Case{1000, 3, 999, 999, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " to " << c.maxSide);
        const fs::path file = folder.dir / "big.png";
        const std::vector<Rgba> expected = writePng(file, {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, c.w, c.h, mixed);
        std::string why;
        const auto t = readImageFile(file, "big", &why, c.maxSide);
        ASSERT_TRUE(t) << why;
        expectTexels(*t, shrunk(expected, c.w, c.h, c.outW, c.outH), c.outW, c.outH);
    }
}

// Too large a file or picture is refused from its size on disk or its header, before its texels are
// read: the files here hold a header and nothing more (or nothing at all), so a reader that went on
// would fail for another reason.
TEST(PictureFiles, TooLargeAFileOrPictureIsRefusedBeforeItIsRead) {
    TempFolder folder;
    const PngKind rgba{"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false};
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a file over 64 MB",
         [&](const fs::path& f) {
             writePng(f, rgba, 4, 4, mixed);
             fs::resize_file(f, kMaxImageFileBytes + 1);  // sparse: nothing of it is on disk
         },
         "65 MB, more than a picture file may be (64 MB)"},
        {"a side over 16384", [&](const fs::path& f) { writePng(f, rgba, 16385, 2, mixed, 0); },
         "16385 x 2 is too large (at most 16384 on a side and 100 megapixels)"},
        {"over 100 megapixels", [&](const fs::path& f) { writePng(f, rgba, 12000, 9000, mixed, 0); },
         "12000 x 9000 is too large"},
        {"interlaced, over 16 megapixels",
         [&](const fs::path& f) { writePng(f, {"i", PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, 4097, 4096, mixed, 0); },
         "too large to hold whole (at most 16 megapixels) (an interlaced PNG is read whole"},
        {"empty", [&](const fs::path& f) { std::FILE* out = std::fopen(f.c_str(), "wb"); std::fclose(out); },
         "empty image"},
        {"a folder", [&](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.dir / (std::string(c.name) + ".png");
        c.make(file);
        std::string why;
        EXPECT_FALSE(readImageFile(file, "p", &why, 2048));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // A large photo kept under the bounds is read, scaled as it comes.
    const fs::path photo = folder.dir / "photo.png";
    writePng(photo, rgba, 9000, 3, mixed);
    std::string why;
    const auto t = readImageFile(photo, "photo", &why, 2048);
    ASSERT_TRUE(t) << why;
    EXPECT_EQ(t->width(), 2048);
}

TEST(PictureFiles, DamagedFilesAreRefusedWithTheirReason) {
    TempFolder folder;
    const fs::path cut = folder.dir / "cut.png";
    writePng(cut, {"rgb", PNG_COLOR_TYPE_RGB, 8, false}, 300, 200, mixed, 50);
    const fs::path garbage = folder.dir / "garbage.png";
    {
        std::FILE* out = std::fopen(garbage.c_str(), "wb");
        std::fputs("\x89PNG\r\n\x1a\n this is no chunk at all", out);
        std::fclose(out);
    }
    const fs::path text = folder.dir / "text.png";
    {
        std::FILE* out = std::fopen(text.c_str(), "wb");
        std::fputs("hello", out);
        std::fclose(out);
    }
    for (const auto& [file, reason] : {std::pair{cut, "cannot decode"}, std::pair{garbage, "cannot decode"},
                                       std::pair{text, "not a PNG or JPEG picture"}}) {
        SCOPED_TRACE(file.filename().string());
        std::string why;
        EXPECT_FALSE(readImageFile(file, "p", &why, 2048));
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    }
}

namespace {

void writeJpeg(const fs::path& file, int w, int h, bool grey, const Pattern& pattern, std::size_t cutAt = 0) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = pattern(x, y);
            for (int k = 0; k < info.input_components; ++k)
                row[static_cast<std::size_t>(x * info.input_components + k)] = c[static_cast<std::size_t>(k)];
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    if (cutAt) fs::resize_file(file, cutAt);
}

// Red on the left half, blue on the right.
Rgba halves(int x, int) { return x < 1000 ? Rgba{220, 20, 20, 255} : Rgba{20, 20, 220, 255}; }

}  // namespace

// A phone's photo: the decoder scales it already, the rest is averaged as rows come.
TEST(PictureFiles, JpegPhotosAreReadScaledDown) {
    TempFolder folder;
    const fs::path photo = folder.dir / "photo.jpg";
    writeJpeg(photo, 2000, 1500, false, halves);
    std::string why;
    const auto t = readImageFile(photo, "photo", &why, 256);
    ASSERT_TRUE(t) << why;
    EXPECT_EQ(t->width(), 256);
    EXPECT_EQ(t->height(), 192);
    const auto near = [](const Rgba& got, const Rgba& want) {
        for (std::size_t k = 0; k < 4; ++k)
            if (std::abs(got[k] - want[k]) > 12) return false;
        return true;
    };
    EXPECT_TRUE(near(texel(*t, 10, 10), halves(0, 0))) << text(texel(*t, 10, 10));
    EXPECT_TRUE(near(texel(*t, 245, 180), halves(1999, 0))) << text(texel(*t, 245, 180));
    const auto full = readImageFile(photo, "photo", &why);
    ASSERT_TRUE(full) << why;
    EXPECT_EQ(full->width(), 2000);

    const fs::path grey = folder.dir / "grey.jpg";
    writeJpeg(grey, 64, 48, true, [](int, int) { return Rgba{90, 0, 0, 255}; });
    const auto g = readImageFile(grey, "grey", &why, 0);
    ASSERT_TRUE(g) << why;
    EXPECT_TRUE(near(texel(*g, 5, 5), Rgba{90, 90, 90, 255})) << text(texel(*g, 5, 5));

    // A photo cut short shows what it has (libjpeg fills the rest); it must only read safely.
    const fs::path cut = folder.dir / "cut.jpg";
    writeJpeg(cut, 640, 480, false, halves, 3000);
    why.clear();
    if (!readImageFile(cut, "cut", &why, 256)) {
        EXPECT_FALSE(why.empty());
    }
    const fs::path header = folder.dir / "header.jpg";
    writeJpeg(header, 640, 480, false, halves, 20);
    EXPECT_FALSE(readImageFile(header, "header", &why, 256));
    EXPECT_NE(why.find("cannot decode"), std::string::npos) << why;
}
