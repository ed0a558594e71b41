// The interface's draw list, built without GL: where the batch breaks, clipping, aspect fitting,
// and text laid out in glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resource/Texture.h"
#include "render/FontAtlas.h"
#include "render/InterfaceListBuilder.h"
#include "render/NullSubmitter.h"

using namespace pel;

namespace {

// Turns hand-made items into interface draw lists and checks the vertices and draws that come out,
// with no window or GL. Each test shapes its items from a plain white image, sends them through a
// new list builder for a 540 by 960 screen and reads the result back at six vertices a quad. One
// list also goes on to the null submitter, which counts calls and triangles. The text test shares
// one font atlas and is skipped when no font could be loaded.
UiDrawItem image(UiRect rect, const UiSprite* sprite = nullptr) {
    UiDrawItem item;
    item.kind = UiKind::Image;
    item.rect = rect;
    item.color = Color::rgba(1, 1, 1);
    item.sprite = sprite;
    return item;
}

InterfaceDrawList build(const std::vector<UiDrawItem>& items, const FontAtlas* font = nullptr) {
    InterfaceListBuilder builder;
    builder.setFont(font);
    InterfaceDrawList list;
    builder.build(items, Vec2(540, 960), list);
    return list;
}

// Loaded on the first call and kept for the rest of the run. The first candidate that loads wins;
// if none does, the atlas comes back unloaded, so check loaded() before relying on glyphs.
const FontAtlas& font() {
    static const FontAtlas atlas = [] {
        FontAtlas f;
        for (const auto& candidate : defaultFontCandidates({}))
            if (f.load(candidate)) break;
        return f;
    }();
    return atlas;
}

}  // namespace

TEST(InterfaceList, OneBatchUntilTheSpriteTextureChanges) {
    const Texture a("a", 4, 4, std::vector<std::uint8_t>(64, 255)), b("b", 4, 4, std::vector<std::uint8_t>(64, 9));
    const UiSprite sa = UiSprite::whole(&a), sb = UiSprite::whole(&b);
    const UiRect r{Vec2(10), Vec2(20)};
    // The group, the clear item (alpha 0) and the flat one (width 0) must add no vertices and
    // break no batch.
    UiDrawItem group = image(r);
    group.kind = UiKind::Group;
    UiDrawItem clear = image(r);
    clear.color.a = 0.f;
    const UiDrawItem flat = image(UiRect{Vec2(10), Vec2(0, 20)});
    // Shapes, then sprites of a (the batch takes a), of b (a new batch), shapes (still b), of a.
    const InterfaceDrawList list =
        build({image(r), group, clear, flat, image(r, &sa), image(r, &sa), image(r, &sb), image(r), image(r, &sa)});
    // Six quads remain: shape, a, a, then b, shape, then a. The draws therefore hold 3, 2 and 1
    // quads, and the last begins after five quads, at vertex 30.
    ASSERT_EQ(list.draws.size(), 3u);
    EXPECT_EQ(list.draws[0].texture, &a);
    EXPECT_EQ(list.draws[0].count, 3u * 6u);
    EXPECT_EQ(list.draws[1].texture, &b);
    EXPECT_EQ(list.draws[1].count, 2u * 6u);
    EXPECT_EQ(list.draws[2].texture, &a);
    EXPECT_EQ(list.draws[2].first, 5u * 6u);
    EXPECT_EQ(list.vertices[0].paint, static_cast<float>(UiPaint::Colour));
    EXPECT_EQ(list.vertices[6].paint, static_cast<float>(UiPaint::Sprite));

    NullSubmitter null;
    null.beginFrame();
    null.submit(list);
    EXPECT_EQ(null.stats().interfaceDrawCalls, 3);
    EXPECT_EQ(null.stats().triangles, 12);
    EXPECT_TRUE(build({}).draws.empty());
}

TEST(InterfaceList, ClipOutlineAndAspectGoWithEveryCorner) {
    const Texture wide("wide", 200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 255));
    const UiSprite sprite = UiSprite::whole(&wide);
    UiDrawItem clipped = image(UiRect{Vec2(0), Vec2(100)});
    clipped.clipped = true;
    // Given as corner and size, but stored in each vertex as two corners: 10 + 30 = 40 and 20 + 40
    // = 60.
    clipped.clip = UiRect{Vec2(10, 20), Vec2(30, 40)};
    clipped.shape = UiShape::RoundedRect;
    clipped.cornerRadius = 7.f;
    UiDrawItem fitted = image(UiRect{Vec2(0), Vec2(100)}, &sprite);
    fitted.preserveAspect = true;
    fitted.shape = UiShape::Ring;

    const InterfaceDrawList list = build({clipped, fitted});
    ASSERT_EQ(list.vertices.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        const UiVertex& v = list.vertices[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::vector<float>(v.clip, v.clip + 4), (std::vector<float>{10, 20, 40, 60}));
        EXPECT_EQ(v.outline, static_cast<float>(UiOutline::RoundedRect));
        EXPECT_EQ(v.param, 7.f);
    }
    // The 200 x 100 picture in a 100 x 100 rect becomes 100 x 50, which leaves 25 above and below.
    float minY = 1e9f, maxY = -1e9f;
    for (std::size_t i = 6; i < 12; ++i) {
        const UiVertex& v = list.vertices[i];
        EXPECT_LT(v.clip[0], -1e8f) << "an item without a clip is not cut";
        EXPECT_EQ(v.outline, static_cast<float>(UiOutline::Ring));
        // 100 / 8 = 12.5 is brought down to 12, so the short side is the item's own rect; the
        // fitted picture's 50 / 8 would give about 6.
        EXPECT_EQ(v.param, 12.f) << "a ring is an eighth of its short side thick, at least two pixels";
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Twice as wide as high, fitted into a square: full width, half the height, centred.
    EXPECT_FLOAT_EQ(minY, 25.f);
    EXPECT_FLOAT_EQ(maxY, 75.f);
}

TEST(InterfaceList, TextIsLaidOutInGlyphsLineByLineWithinItsRect) {
    if (!font().loaded()) GTEST_SKIP() << "DejaVu Sans is not installed here";
    const std::string text = "Ab c\nDE";
    UiDrawItem label = image(UiRect{Vec2(100, 200), Vec2(300, 100)});
    label.kind = UiKind::Text;
    // The item holds only a pointer, so the string has to stay alive through every build that uses
    // the label.
    label.text = &text;
    label.fontSize = 28.f;
    label.textAlign = UiTextAlign::Left;

    const InterfaceDrawList left = build({label}, &font());
    ASSERT_EQ(left.vertices.size(), 5u * 6u) << "five letters with ink, the space only moves the pen";
    for (const UiVertex& v : left.vertices) EXPECT_EQ(v.paint, static_cast<float>(UiPaint::Glyph));
    // Takes a quad's first vertex as its min corner. The space makes no quad, so quad 0 is A and
    // quad 3 is D, the first letter of the second line.
    const auto quadMin = [](const InterfaceDrawList& l, std::size_t quad) { return l.vertices[quad * 6]; };
    EXPECT_NEAR(quadMin(left, 0).x, 100.f, 4.f) << "left aligned starts at the rect's left edge";
    EXPECT_NEAR(quadMin(left, 3).x, 100.f, 4.f) << "the second line starts there too";
    EXPECT_LT(quadMin(left, 3).y, quadMin(left, 0).y - 20.f) << "the second line lies below the first";

    label.textAlign = UiTextAlign::Right;
    const InterfaceDrawList right = build({label}, &font());
    const UiVertex& lastCorner = right.vertices[4 * 6 + 2];  // the last glyph's max corner
    EXPECT_NEAR(lastCorner.x, 400.f, 4.f) << "right aligned ends at the rect's right edge";

    EXPECT_TRUE(build({label}).vertices.empty()) << "no font, no text";
    // A UTF-8 lead byte with no byte after it. It must still give one quad, neither dropped nor
    // read past the end.
    const std::string broken = "\xC3";
    label.text = &broken;
    EXPECT_EQ(build({label}, &font()).vertices.size(), 6u) << "a broken sequence draws the replacement glyph";
}
