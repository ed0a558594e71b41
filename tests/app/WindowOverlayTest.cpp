/*
 * Checks the draw items WindowOverlay produces for the touch stick and a timed banner, and the
 * line wrapping on its own. Both append calls write into a vector the test owns, which is why it
 * is cleared before a second look. The banner test drives one overlay through showBanner,
 * appendBanner and advance in that order, while the stick and wrap tests call static functions
 * that get what they need as arguments.
 */
#include "app/WindowOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Input.h"

namespace {

using pel::UiDrawItem;
using pel::Vec2;
using pel::WindowOverlay;

TEST(WindowOverlay, TheStickShowsOnlyWhileHeldWithItsRingAtTheCentreAndTheKnobWhereItPoints) {
    pel::Input input;
    std::vector<UiDrawItem> items;
    WindowOverlay::appendStick(input, items);
    EXPECT_TRUE(items.empty());

    // The first pressed position becomes the ring's centre and later ones only move the knob, so
    // the order matters: swapped, the ring would sit at x 275.
    input.setMouse(Vec2(200.f, 300.f), true);
    input.setMouse(Vec2(275.f, 300.f), true);  // half the radius to the right
    WindowOverlay::appendStick(input, items);
    ASSERT_EQ(items.size(), 2u);
    const float r = input.stickRadius();
    EXPECT_EQ(items[0].shape, pel::UiShape::Ring);
    EXPECT_EQ(items[0].rect.centre(), Vec2(200.f, 300.f));
    EXPECT_FLOAT_EQ(items[0].rect.size.x, 2.f * r);
    EXPECT_EQ(items[1].shape, pel::UiShape::Ellipse);
    EXPECT_FLOAT_EQ(items[1].rect.centre().x, 200.f + input.stickDirection().x * r);
    EXPECT_FLOAT_EQ(items[1].rect.centre().y, 300.f);
    for (const UiDrawItem& item : items) {
        EXPECT_EQ(item.kind, pel::UiKind::Image);
        EXPECT_GT(item.color.a, 0.f);
        EXPECT_LT(item.color.a, 1.f);
    }

    input.setMouse(Vec2(275.f, 300.f), false);
    items.clear();
    WindowOverlay::appendStick(input, items);
    EXPECT_TRUE(items.empty());
}

TEST(WindowOverlay, TheBannerWrapsItsLinesAtTheTopAndGoesAfterItsTime) {
    WindowOverlay overlay;  // measured by a rough glyph width
    const std::string warning =
        "cannot use /home/player/.local/share/pelmora/prefs.db (disk I/O error); running "
        "from memory only, nothing will be saved";
    overlay.showBanner({warning}, 540.f);
    std::vector<UiDrawItem> items;
    overlay.appendBanner(Vec2(540.f, 960.f), items);
    // Must stop the test on failure, because items[0] is read next.
    ASSERT_GE(items.size(), 3u) << "a plate and at least two lines";
    const pel::UiRect plate = items[0].rect;
    EXPECT_LE(plate.max().y, 960.f);
    EXPECT_GT(plate.min.y, 700.f) << "along the top";
    std::string shown;
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_EQ(items[i].kind, pel::UiKind::Text);
        ASSERT_NE(items[i].text, nullptr);
        EXPECT_TRUE(plate.containsRect(items[i].rect));
        // Joining with one space rebuilds the text because wrapping drops the space at each break.
        // This holds only while the warning has single spaces and no word too long for a line,
        // since a cut word would gain a space here.
        shown += (shown.empty() ? "" : " ") + *items[i].text;
    }
    EXPECT_EQ(shown, warning);

    // Stops 0.1 s short of the limit, and the next advance ends 0.1 s past it, so float rounding
    // cannot decide the result.
    overlay.advance(WindowOverlay::kBannerSeconds - 0.1f);
    EXPECT_TRUE(overlay.bannerShown());
    overlay.advance(0.2f);
    EXPECT_FALSE(overlay.bannerShown());
    items.clear();
    overlay.appendBanner(Vec2(540.f, 960.f), items);
    EXPECT_TRUE(items.empty());
}

TEST(WindowOverlay, WrapBreaksAtSpacesAndCutsAWordLongerThanALine) {
    // Every byte is one unit wide and the glyph size is ignored, so a width is simply a number of
    // bytes.
    const auto chars = [](std::string_view s, float) { return static_cast<float>(s.size()); };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> want;
    };
    // A line exactly as wide as the limit still fits. With width 4, the long word is cut to "abcd"
    // and "efgh", and the rest "ij" takes " k" to make 4. In the last case a width of 3 would
    // split the second two-byte character, so each line stops at 2 bytes.
    const Case cases[] = {
        {"one two three", 7.f, {"one two", "three"}},
        {"  spaced   out  ", 20.f, {"spaced out"}},
        {"abcdefghij k", 4.f, {"abcd", "efgh", "ij k"}},
        {"", 10.f, {}},
        {"é\xc3\xa9\xc3\xa9", 3.f, {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9"}},  // never half a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WindowOverlay::wrap(c.text, c.width, 10.f, chars), c.want);
    }
}

}  // namespace
