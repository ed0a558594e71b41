#include "puzzle/PuzzlePicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "core/ZbFunc.h"
#include "data/PaletteTable.h"
#include "platform/base/Color32.h"
#include "platform/resource/Texture.h"

namespace pel {

namespace {

constexpr std::size_t kPaletteSize = 5;
constexpr int kBitsPerChannel = 4;  // 4096 bins: coarse enough to merge anti-aliased edges
constexpr int kBinCount = 1 << (3 * kBitsPerChannel);
constexpr int kMaxSamplesPerSide = 256;       // large photos are read on a grid, not texel by texel
constexpr int kMinDistanceSquared = 48 * 48;  // in bytes: nearer colours read as the same one
constexpr std::uint8_t kMinAlpha = 128;

struct Bin {
    std::uint64_t count = 0;
    std::uint64_t r = 0, g = 0, b = 0;

    Color32 mean() const {
        const auto avg = [this](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + count / 2) / count); };
        return Color32{avg(r), avg(g), avg(b), 255};
    }
};

int distanceSquared(const Color32& a, const Color32& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Histogram of the picture's colours on a sampling grid; transparent texels only count when the
// picture has nothing else.
std::vector<Bin> histogram(const Texture& picture) {
    const int stepX = std::max(1, picture.width() / kMaxSamplesPerSide);
    const int stepY = std::max(1, picture.height() / kMaxSamplesPerSide);
    const std::vector<std::uint8_t>& rgba = picture.rgba();
    std::vector<Bin> bins(kBinCount);
    for (const bool opaqueOnly : {true, false}) {
        std::uint64_t counted = 0;
        for (int y = 0; y < picture.height(); y += stepY) {
            for (int x = 0; x < picture.width(); x += stepX) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * picture.width() + x) * 4];
                if (opaqueOnly && p[3] < kMinAlpha) continue;
                constexpr int shift = 8 - kBitsPerChannel;
                Bin& bin = bins[static_cast<std::size_t>(((p[0] >> shift) << (2 * kBitsPerChannel)) |
                                                         ((p[1] >> shift) << kBitsPerChannel) | (p[2] >> shift))];
                ++bin.count;
                bin.r += p[0];
                bin.g += p[1];
                bin.b += p[2];
                ++counted;
            }
        }
        if (counted > 0) break;
    }
    return bins;
}

}  // namespace

void PuzzlePicture::setPictureColors(const std::string& pictureName_) {
    setPictureColors(pictureName_, PaletteTable::text());
}

void PuzzlePicture::setPictureColors(const std::string& pictureName_, const std::string& table) {
    pictureName = pictureName_;
    colors.clear();
    otherColors.clear();
    allPictureNames.clear();
    allimgColors = table;
    for (const std::string& row : ZbFunc::stringToArray(allimgColors, "*")) {
        const std::vector<std::string> fields = ZbFunc::stringToArray(row, ";");
        allPictureNames.push_back(fields.empty() ? std::string() : fields[0]);
        if (fields.empty() || fields[0] != pictureName) continue;
        for (std::size_t j = 1; j < fields.size(); ++j) {
            if (j == fields.size() - 1) {
                for (const std::string& part : ZbFunc::stringToArray(fields[j], "#"))
                    if (!part.empty()) colors.push_back(ZbFunc::stringToColor(part));
            }
            if (!fields[j].empty()) otherColors.push_back(fields[j]);
        }
    }
}

// The five most frequent colours that are clearly apart, most frequent first. A picture with fewer
// distinct colours repeats them in lighter or darker shades, so there are always five; an empty
// picture gives none.
void PuzzlePicture::extractColorsFrom(const Texture& picture) {
    colors.clear();
    if (picture.empty()) return;
    const std::vector<Bin> bins = histogram(picture);

    std::vector<int> order(bins.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties go to the lower bin, so the result never depends on the sort's stability.
    std::sort(order.begin(), order.end(), [&bins](int a, int b) {
        const auto ca = bins[static_cast<std::size_t>(a)].count, cb = bins[static_cast<std::size_t>(b)].count;
        return ca != cb ? ca > cb : a < b;
    });

    std::vector<Color32> chosen;
    std::vector<bool> taken(bins.size(), false);
    for (const bool keepApart : {true, false}) {
        for (const int index : order) {
            if (chosen.size() == kPaletteSize) break;
            const Bin& bin = bins[static_cast<std::size_t>(index)];
            if (bin.count == 0) break;
            if (taken[static_cast<std::size_t>(index)]) continue;
            const Color32 c = bin.mean();
            const bool apart = std::all_of(chosen.begin(), chosen.end(), [&c](const Color32& o) {
                return distanceSquared(c, o) >= kMinDistanceSquared;
            });
            if (keepApart && !apart) continue;
            chosen.push_back(c);
            taken[static_cast<std::size_t>(index)] = true;
        }
    }

    for (const Color32& c : chosen) colors.push_back(c.toColor());
    const std::size_t found = colors.size();
    for (std::size_t k = found; k < kPaletteSize; ++k) {
        const Color32& base = chosen[k % found];
        const bool light = base.r * 299 + base.g * 587 + base.b * 114 >= 128 * 1000;
        // Each further round moves a step further from the original shade (at most to black or white).
        const float t = 0.3f * static_cast<float>(k / found);
        colors.push_back(lerp(base.toColor(), light ? Color{0.f, 0.f, 0.f, 1.f} : Color{1.f, 1.f, 1.f, 1.f}, t));
    }
}

}  // namespace pel
