/*
 * Lays pictures out in a grid, shrinks or stretches each to a square tile and writes its name
 * beneath in a bitmap font. All drawing goes into one RGBA byte buffer whose row 0 is the top, so
 * layout and text share the same downward y. Source textures are read bottom-up to match, and the
 * finished buffer is turned over only once, after the last label is drawn.
 */
#include "content/pictures/ContactSheet.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pel {

namespace {

// A 5x7 font, one string of 7 rows of 5 bits per glyph (most significant bit on the left).
struct Glyph {
    char ch;
    // Top row first; only the low five bits of each byte are drawn.
    std::array<std::uint8_t, 7> rows;
};

constexpr Glyph kFont[] = {
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, {'b', {0x10, 0x10, 0x1E, 0x11, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'d', {0x01, 0x01, 0x0F, 0x11, 0x11, 0x11, 0x0F}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'g', {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}}, {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}}, {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}}, {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},
    {'q', {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}}, {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}}, {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}}, {'z', {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

// Folds ASCII capitals to lower case, then searches the table in order. Null means there is no
// glyph, which drawText turns into a blank.
const Glyph* glyphOf(char ch) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (const Glyph& g : kFont)
        if (g.ch == ch) return &g;
    return nullptr;
}


}  // namespace

// Expects `rgba` to hold width * height * 4 bytes with row 0 at the top; x and y give the top left
// corner of the first glyph.
void ContactSheet::drawText(std::vector<std::uint8_t>& rgba, int width, int height, int x, int y,
                            const std::string& text, int scale) {
    scale = std::max(scale, 1);
    for (const char ch : text) {
        if (const Glyph* g = glyphOf(ch)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    // Column 0 tests bit 0x10 and column 4 tests 0x01, so the bits read left to
                    // right.
                    if (!(g->rows[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            const int px = x + col * scale + dx, py = y + row * scale + dy;
                            // Clips each pixel against the whole image. Without it, text past the
                            // right edge would wrap onto the next row, and text below the last row
                            // would write beyond the buffer.
                            if (px < 0 || py < 0 || px >= width || py >= height) continue;
                            std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
                            p[0] = p[1] = p[2] = 20;
                            p[3] = 255;
                        }
                }
        }
        // Five glyph columns plus one empty one. This stands outside the glyph test so that an
        // unknown character still takes up its width.
        x += 6 * scale;
    }
}

Texture ContactSheet::make(const std::vector<Entry>& entries, int tile, int columns) {
    // The lower bounds matter below: `tile` and `columns` are both divisors.
    tile = std::clamp(tile, 16, 1024);
    columns = std::clamp(columns, 1, 64);
    const int pad = 6;
    // The 8 extra pixels leave 4 above the text and 4 below it. A tile of 160 gets scale 2 and a
    // label height of 22.
    const int labelScale = tile >= 160 ? 2 : 1, labelHeight = 7 * labelScale + 8;
    const int count = static_cast<int>(entries.size());
    // Rounds up, so 7 entries in 3 columns need (7 + 2) / 3 = 3 rows. An empty list still yields
    // one blank row.
    const int rows = std::max((count + columns - 1) / columns, 1);
    const int cellW = tile + pad, cellH = tile + labelHeight;
    const int width = columns * cellW + pad, height = rows * cellH + pad;
    // Built top row first, then flipped: textures keep row 0 at the bottom.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 240);
    for (int i = 0; i < count; ++i) {
        const int x0 = pad + (i % columns) * cellW, y0 = pad + (i / columns) * cellH;
        const Texture* t = entries[static_cast<std::size_t>(i)].picture;
        // A missing or empty picture leaves its tile in the background grey, but its name is still
        // drawn.
        if (t && !t->empty()) {
            // Box filter: each sheet pixel averages the texels it covers.
            for (int y = 0; y < tile; ++y)
                for (int x = 0; x < tile; ++x) {
                    // The end is exclusive. A 512 texel width on a 160 tile maps x = 1 to texels 3
                    // to 5. At a width of 100, x = 0 would give the empty range 0 to 0; the max
                    // widens it to one texel, which keeps `n` above zero.
                    const int sx0 = x * t->width() / tile, sx1 = std::max((x + 1) * t->width() / tile, sx0 + 1);
                    const int sy0 = y * t->height() / tile, sy1 = std::max((y + 1) * t->height() / tile, sy0 + 1);
                    unsigned sum[4] = {0, 0, 0, 0}, n = 0;
                    for (int sy = sy0; sy < sy1; ++sy)
                        for (int sx = sx0; sx < sx1; ++sx) {
                            // Texture row 0 is the picture's bottom row.
                            const std::uint8_t* p =
                                &t->rgba()[(static_cast<std::size_t>(t->height() - 1 - sy) * t->width() + sx) * 4];
                            for (int k = 0; k < 4; ++k) sum[k] += p[k];
                            ++n;
                        }
                    std::uint8_t* out = &rgba[(static_cast<std::size_t>(y0 + y) * width + x0 + x) * 4];
                    // The averaged alpha is not applied, so every tile pixel comes out opaque with
                    // the plain mean of the stored colours.
                    for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(sum[k] / n);
                    out[3] = 255;
                }
        }
        drawText(rgba, width, height, x0 + 2, y0 + tile + 4, entries[static_cast<std::size_t>(i)].name, labelScale);
    }
    std::vector<std::uint8_t> flipped(rgba.size());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Row 0 moves to row height - 1. Whole rows are copied, so left and right stay as drawn.
    for (int y = 0; y < height; ++y)
        std::copy_n(&rgba[static_cast<std::size_t>(y) * rowBytes], rowBytes,
                    &flipped[static_cast<std::size_t>(height - 1 - y) * rowBytes]);
    return Texture("contact_sheet", width, height, std::move(flipped));
}

}  // namespace pel
