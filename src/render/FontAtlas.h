#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"

namespace pel {

// One baked glyph: its place in the atlas (texels, top-left origin as stb bakes) and how it sits
// on the baseline at the bake size (pixels, y down from the baseline).
struct Glyph {
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;  // 0..1 of the atlas, v from the top
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;  // quad offsets from the pen
    float advance = 0.f;
};

// A one-channel glyph atlas baked from a TrueType font with stb_truetype: Latin-1 and Latin
// Extended-A (the Turkish letters among them) plus the few symbols the interface draws. Plain CPU
// data; the renderer uploads `pixels()` once.
class FontAtlas {
public:
    static constexpr int kAtlasSide = 1024;
    static constexpr float kBakePixels = 56.f;  // large enough that big titles stay sharp

    // False, with the reason, when the font cannot be read or does not fit the atlas.
    bool load(const std::filesystem::path& ttf, std::string* error = nullptr);
    bool loaded() const { return !pixels_.empty(); }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // kAtlasSide squared, top row first
    // The glyph for a code point; characters the atlas lacks fall back to '?'.
    const Glyph& glyph(char32_t cp) const;
    bool has(char32_t cp) const { return glyphs_.count(cp) != 0; }
    float ascent() const { return ascent_; }  // pixels at the bake size, above the baseline
    float lineHeight() const { return lineHeight_; }
    // Width of one line (no '\n') at `fontPixels`.
    float lineWidth(std::string_view line, float fontPixels) const;

    // The code points baked besides the Latin ranges.
    static const std::vector<char32_t>& symbols();

private:
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph missing_;
    float ascent_ = 0.f;
    float lineHeight_ = 0.f;
};

// Where to look for DejaVu Sans: beside the executable, in the build's assets, then the system's.
std::vector<std::filesystem::path> defaultFontCandidates(const std::filesystem::path& besideExecutable);

}  // namespace pel
