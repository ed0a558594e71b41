// The player's own pictures: scrolling the picture chooser through a folder of photos, and reading
// one large photo. Each is run both ways, so the figures show what the thumbnails and the row-wise
// reading save:
//   ChooserScroll/full    each cell in view reads its picture whole (2048 texels at most), kept
//                         until a level switch, as the chooser did before thumbnails;
//   ChooserScroll/thumbs  each cell shows a 128-texel thumbnail, made once per file.
//   ReadPhoto/whole       the PNG decoded whole (stb_image), then averaged down to 2048;
//   ReadPhoto/rows        readImageFile: row by row, averaged as the rows come.
// Counters: time per scroll (all, the slowest, and those after the first pass), bytes of texels held, and the resident memory the process grew by
// (the peak, for a read).
//
// The default folder is 60 pictures of 1024 x 1024 and the photo 6000 x 4000 (a phone's); the figures
// of a bigger case: PELMORA_BENCH_PICTURES=300 PELMORA_BENCH_PICTURE_SIDE=2048
// PELMORA_BENCH_PHOTO=8192x8192. The files are written once under the temporary folder and reused.
#include <benchmark/benchmark.h>

#include "ProcessMemory.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource/ImageCodec.h"
#include "platform/resource/Resources.h"
#include "platform/resource/RowShrinker.h"

using namespace pel;
namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 3, kVisibleRows = 4;  // the chooser's grid
constexpr int kThumbnailSide = 128;
constexpr int kPasses = 4;  // down through the whole folder and back, four times

int envNumber(const char* name, int fallback, int low, int high) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < low || value > high) {
        std::fprintf(stderr, "%s must be %d to %d; using %d\n", name, low, high, fallback);
        return fallback;
    }
    return static_cast<int>(value);
}

// A photo-like picture: smooth gradients with a little noise, so it packs as a photo would.
Texture photoLike(int w, int h, int seed) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed) * 7919u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            std::uint8_t* p = &texels[(static_cast<std::size_t>(y) * w + x) * 4];
            const int n = static_cast<int>(noise & 1);
            p[0] = static_cast<std::uint8_t>((x * 255 / w + seed * 40 + n) & 255);
            p[1] = static_cast<std::uint8_t>((y * 255 / h + n) & 255);
            p[2] = static_cast<std::uint8_t>(((x + y) * 127 / (w + h) + seed * 13) & 255);
            p[3] = 255;
        }
    return Texture("photo", w, h, std::move(texels));
}

double residentMiB(const char* key = "VmRSS:") { return bench::processMiB(key); }

// Hands what an earlier run freed back to the system, so the growth measured next is this run's own.
void trimHeap() { malloc_trim(0); }
// Starts a fresh peak: writing 5 to clear_refs sets the high-water mark back to the current size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

fs::path pictureFolder(int count, int side) {
    const fs::path root = fs::temp_directory_path() /
                          ("pelmora-bench-pictures-" + std::to_string(count) + "-" + std::to_string(side));
    const fs::path folder = root / "puzzle_img";
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        const fs::path file = folder / ("photo_" + std::to_string(1000 + i) + ".png");
        if (!fs::exists(file)) writePngFile(file, photoLike(side, side, i));
    }
    return root;
}

void BM_ChooserScroll(benchmark::State& state) {
    const bool thumbs = state.range(0) == 1;
    const int count = envNumber("PELMORA_BENCH_PICTURES", 60, kColumns * kVisibleRows, 2000);
    const int side = envNumber("PELMORA_BENCH_PICTURE_SIDE", 1024, 16, 8192);
    const fs::path root = pictureFolder(count, side);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back("puzzle_img/photo_" + std::to_string(1000 + i));
    const int rows = (count + kColumns - 1) / kColumns;
    const int lastFirstRow = std::max(0, rows - kVisibleRows);
    for (auto _ : state) {
        Resources resources;
        resources.addPlayerRoot(root);
        trimHeap();
        const double rssBefore = residentMiB();
        double slowest = 0, laterSeconds = 0;
        long long scrolls = 0, laterScrolls = 0;
        std::size_t heldMost = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < kPasses; ++pass) {
            for (int step = 0; step <= lastFirstRow; ++step) {
                const int firstRow = pass % 2 == 0 ? step : lastFirstRow - step;
                const auto t0 = std::chrono::steady_clock::now();
                for (int k = firstRow * kColumns; k < std::min(count, (firstRow + kVisibleRows) * kColumns); ++k) {
                    const Texture* t = thumbs ? resources.loadThumbnail(paths[static_cast<std::size_t>(k)], kThumbnailSide)
                                              : resources.loadTexture(paths[static_cast<std::size_t>(k)]);
                    benchmark::DoNotOptimize(t);
                }
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                slowest = std::max(slowest, took);
                ++scrolls;
                if (pass > 0) {
                    laterSeconds += took;
                    ++laterScrolls;
                }
                heldMost = std::max(heldMost, resources.residentBytes() + resources.thumbnailBytes());
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["msPerScroll"] = 1e3 * seconds / static_cast<double>(scrolls);
        state.counters["slowestScrollMs"] = 1e3 * slowest;
        // Once every picture has been seen: what scrolling back and forth costs.
        state.counters["laterMsPerScroll"] = laterScrolls ? 1e3 * laterSeconds / static_cast<double>(laterScrolls) : 0;
        state.counters["heldMiB"] = static_cast<double>(heldMost) / (1024.0 * 1024.0);
        state.counters["rssGrowthMiB"] = residentMiB() - rssBefore;
        state.counters["pictures"] = count;
    }
}
BENCHMARK(BM_ChooserScroll)->Arg(0)->Arg(1)->ArgName("thumbs")->Iterations(1)->Unit(benchmark::kMillisecond);

fs::path photoFile(int& w, int& h) {
    w = 6000;
    h = 4000;
    if (const char* text = std::getenv("PELMORA_BENCH_PHOTO"); text && *text) {
        int pw = 0, ph = 0;
        if (std::sscanf(text, "%dx%d", &pw, &ph) == 2 && pw > 0 && ph > 0 && pw <= 16384 && ph <= 16384) {
            w = pw;
            h = ph;
        } else {
            std::fprintf(stderr, "PELMORA_BENCH_PHOTO must be WxH, each 1 to 16384; using 6000x4000\n");
        }
    }
    const fs::path file =
        fs::temp_directory_path() / ("pelmora-bench-photo-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    if (!fs::exists(file)) writePngFile(file, photoLike(w, h, 3));
    return file;
}

// The way pictures were read before: the whole file, then every texel decoded, then averaged.
std::optional<Texture> readWhole(const fs::path& file, int maxSide) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    const int longSide = std::max(w, h);
    const int outW = std::max(1, static_cast<int>(static_cast<long long>(w) * maxSide / longSide));
    const int outH = std::max(1, static_cast<int>(static_cast<long long>(h) * maxSide / longSide));
    RowShrinker shrinker(w, h, outW, outH);
    for (int y = 0; y < h; ++y) shrinker.addRow(pixels + static_cast<std::size_t>(y) * w * 4);
    stbi_image_free(pixels);
    return Texture("photo", outW, outH, shrinker.take());
}

void BM_ReadPhoto(benchmark::State& state) {
    const bool rows = state.range(0) == 1;
    int w = 0, h = 0;
    const fs::path file = photoFile(w, h);
    double peakGrowth = 0;
    for (auto _ : state) {
        trimHeap();
        const double before = residentMiB();
        resetPeak();
        std::string why;
        auto t = rows ? readImageFile(file, "photo", &why, Resources::kMaxPlayerSide)
                      : readWhole(file, Resources::kMaxPlayerSide);
        if (!t) {
            state.SkipWithError(("cannot read the photo: " + why).c_str());
            return;
        }
        peakGrowth = std::max(peakGrowth, residentMiB("VmHWM:") - before);
        benchmark::DoNotOptimize(t);
    }
    state.counters["peakGrowthMiB"] = peakGrowth;
    state.counters["megapixels"] = static_cast<double>(w) * h / 1e6;
}
BENCHMARK(BM_ReadPhoto)->Arg(0)->Arg(1)->ArgName("rows")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
