/*
 * Bakes one TrueType font into a single-channel image with stb_truetype and answers glyph and
 * width questions from the table made on the way. The load step does all the work that can fail
 * and fills the members only after packing has succeeded, so a failed call leaves an earlier atlas
 * in place. Lookups and width sums then read that table, whose sizes stay at the bake size for the
 * caller to scale. The stb implementations are compiled here, so no other source of the program
 * may define the same two macros.
 */
#include "render/FontAtlas.h"

#include <fstream>
#include <iterator>

#include "render/Utf8.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pel {

const std::vector<char32_t>& FontAtlas::symbols() {
    // Stars of the rate-us dialog, the triangles of the speed switches and chooser, a few marks.
    static const std::vector<char32_t> list = {0x2605, 0x2606, 0x25B2, 0x25BC, 0x25B6, 0x25C0,
                                               0x2022, 0x2026, 0x20AC, 0x2713, 0x00D7, 0xFFFD};
    return list;
}

bool FontAtlas::load(const std::filesystem::path& ttf, std::string* error) {
    std::ifstream in(ttf, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // An unreadable file gives an empty buffer, and that test comes first because stb reads the
    // header bytes without knowing the buffer's length.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        if (error) *error = "cannot read the font " + ttf.string();
        return false;
    }
    std::vector<int> codes;
    for (int c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    for (int c = 0xA0; c <= 0x17F; ++c) codes.push_back(c);  // Latin-1 and Latin Extended-A
    for (char32_t c : symbols()) codes.push_back(static_cast<int>(c));

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasSide) * kAtlasSide, 0);
    std::vector<stbtt_packedchar> packed(codes.size());
    stbtt_pack_context pack;
    // Two texels of padding keep the mipmaps of neighbours apart.
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSide, kAtlasSide, 0, 2, nullptr)) {
        if (error) *error = "cannot start packing the glyph atlas";
        return false;
    }
    stbtt_pack_range range{};
    range.font_size = kBakePixels;
    range.array_of_unicode_codepoints = codes.data();
    range.num_chars = static_cast<int>(codes.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    if (!ok) {
        if (error) *error = "the glyphs do not fit the atlas";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    // stb gives the descent as a negative number, so subtracting it adds its depth: 900, -200 and
    // 50 font units make 1150 before scaling.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    glyphs_.clear();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // A code point the font lacks packs as an empty box with no advance: leave it out so the
        // fallback shows instead of nothing.
        if (stbtt_FindGlyphIndex(&info, codes[i]) == 0) continue;
        Glyph g;
        g.u0 = static_cast<float>(p.x0) / kAtlasSide;
        g.v0 = static_cast<float>(p.y0) / kAtlasSide;
        g.u1 = static_cast<float>(p.x1) / kAtlasSide;
        g.v1 = static_cast<float>(p.y1) / kAtlasSide;
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.advance = p.xadvance;
        // emplace keeps the first entry of a code point: 0x00D7 is in both the Latin range and the
        // symbol list, and its second copy is dropped here.
        glyphs_.emplace(static_cast<char32_t>(codes[i]), g);
    }
    // In a font without '?' the fallback is an empty glyph with no advance.
    missing_ = glyphs_.count('?') ? glyphs_.at('?') : Glyph{};
    // loaded() tests this buffer, so it is filled last.
    pixels_ = std::move(pixels);
    return true;
}

const Glyph& FontAtlas::glyph(char32_t cp) const {
    const auto it = glyphs_.find(cp);
    return it != glyphs_.end() ? it->second : missing_;
}

float FontAtlas::lineWidth(std::string_view line, float fontPixels) const {
    float width = 0.f;
    for (std::size_t pos = 0; pos < line.size();) width += glyph(nextCodePoint(line, pos)).advance;
    // Advances are summed at the bake size and scaled once: a sum of 112 at 28 pixels gives 112 *
    // 28 / 56 = 56.
    return width * fontPixels / kBakePixels;
}

std::vector<std::filesystem::path> defaultFontCandidates(const std::filesystem::path& besideExecutable) {
    std::vector<std::filesystem::path> out;
    if (!besideExecutable.empty()) {
        out.push_back(besideExecutable / "fonts" / "DejaVuSans.ttf");
        out.push_back(besideExecutable / ".." / "share" / "pelmora" / "fonts" / "DejaVuSans.ttf");
    }
    out.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return out;
}

}  // namespace pel
