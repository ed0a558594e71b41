/*
 * Checks colour conversion between RGB and HSV, to and from HTML hex text, down to bytes, and by
 * linear interpolation. Most tests walk a table of cases and name the current one with
 * SCOPED_TRACE, so a failure inside the loop tells which row broke. Exact equality is asked for
 * where a result must be bit for bit the same, and a small tolerance where float rounding is
 * expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Color.h"
#include "platform/base/Color32.h"

using namespace pel;

namespace {

// Compares channel by channel, so a failure names the channel that is off.
void expectColorNear(const Color& actual, const Color& expected, float eps) {
    EXPECT_NEAR(actual.r, expected.r, eps);
    EXPECT_NEAR(actual.g, expected.g, eps);
    EXPECT_NEAR(actual.b, expected.b, eps);
    EXPECT_NEAR(actual.a, expected.a, eps);
}

}  // namespace

TEST(Hsv, RoundTripsExactlyForPrimariesAndGreys) {
    struct Case {
        const char* name;
        Color rgb;
        Hsv hsv;
        // True where the way back must give the very same floats; otherwise 1e-6 of error is
        // allowed per channel.
        bool exact;
    };
    // Hue is a fraction of the full circle, so yellow at 60 degrees is 1/6. Greys have no hue and
    // report 0. For the pastel row the largest channel is 1 and the smallest 0.6, so saturation is
    // 0.4 / 1 and hue is 60 * (0.8 - 0.6) / 0.4 = 30 degrees.
    const Case cases[] = {
        {"red", Color::rgba(1, 0, 0), {0.f, 1.f, 1.f}, true},
        {"green", Color::rgba(0, 1, 0), {1.f / 3.f, 1.f, 1.f}, true},
        {"blue", Color::rgba(0, 0, 1), {2.f / 3.f, 1.f, 1.f}, true},
        {"yellow", Color::rgba(1, 1, 0), {1.f / 6.f, 1.f, 1.f}, true},
        {"magenta", Color::rgba(1, 0, 1), {5.f / 6.f, 1.f, 1.f}, true},
        {"white", Color::rgba(1, 1, 1), {0.f, 0.f, 1.f}, true},
        {"black", Color::rgba(0, 0, 0), {0.f, 0.f, 0.f}, true},
        {"grey", Color::rgba(0.5f, 0.5f, 0.5f), {0.f, 0.f, 0.5f}, true},
        {"pastel", Color::rgba(1.f, 0.8f, 0.6f), {30.f / 360.f, 0.4f, 1.f}, false},
        {"dark teal", Color::rgba(0.1f, 0.4f, 0.35f), {170.f / 360.f, 0.75f, 0.4f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Hsv hsv = rgbToHsv(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-6f);
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-6f);
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-6f);
        // Hsv holds no alpha, so it is passed separately; 0.25 shows that it arrives unchanged.
        const Color back = hsvToRgb(hsv, 0.25f);
        if (c.exact) {
            EXPECT_EQ(back, Color::rgba(c.rgb.r, c.rgb.g, c.rgb.b, 0.25f));
        } else {
            expectColorNear(back, Color::rgba(c.rgb.r, c.rgb.g, c.rgb.b, 0.25f), 1e-6f);
        }
    }
}

TEST(Hsv, ValueIsTheLargestChannelAndHueStaysBelowOne) {
    EXPECT_FLOAT_EQ(rgbToHsv(Color::rgba(0.2f, 0.7f, 0.4f)).v, 0.7f);
    EXPECT_FLOAT_EQ(rgbToHsv(Color::rgba(2.f, 1.f, 1.f)).v, 2.f);  // over-bright keeps its value
    // Red with a trace of blue sits just below hue 1 and must not read as 1.
    const Hsv nearlyRed = rgbToHsv(Color::rgba(1.f, 0.f, 1e-8f));
    // The true hue is about 1 - 1.7e-9, which rounds to 1 in float, since floats just below 1 are
    // some 6e-8 apart. The result has to be wrapped after rounding to stay in [0, 1).
    EXPECT_GE(nearlyRed.h, 0.f);
    EXPECT_LT(nearlyRed.h, 1.f);
}

TEST(Hsv, HueWrapsAroundTheCircle) {
    const Color quarter = hsvToRgb({0.25f, 1.f, 1.f});
    // 1.25 and -0.75 are each one whole turn away from 0.25.
    expectColorNear(hsvToRgb({1.25f, 1.f, 1.f}), quarter, 1e-6f);
    expectColorNear(hsvToRgb({-0.75f, 1.f, 1.f}), quarter, 1e-6f);
    // A full turn is red again, and a hue that is not a number falls back to red as well.
    EXPECT_EQ(hsvToRgb({1.f, 1.f, 1.f}), Color::rgba(1, 0, 0));
    EXPECT_EQ(hsvToRgb({std::numeric_limits<float>::quiet_NaN(), 1.f, 1.f}), Color::rgba(1, 0, 0));
}

TEST(HtmlColor, ParsesEveryFormInEitherCase) {
    const float k80 = 128.f / 255.f;
    const float k12 = 0x12 / 255.f, k34 = 0x34 / 255.f, k56 = 0x56 / 255.f, k78 = 0x78 / 255.f;
    struct Case {
        const char* text;
        Color expected;
    };
    // Short forms double each digit, so "#8f0A" means 88 FF 00 AA. Without alpha digits the colour
    // is opaque.
    const Case cases[] = {
        {"#F00", Color::rgba(1, 0, 0, 1)},
        {"#f00", Color::rgba(1, 0, 0, 1)},
        {"#8f0A", Color::rgba(0x88 / 255.f, 1, 0, 0xAA / 255.f)},
        {"#8F0a", Color::rgba(0x88 / 255.f, 1, 0, 0xAA / 255.f)},
        {"#FF8000", Color::rgba(1, k80, 0, 1)},
        {"#ff8000", Color::rgba(1, k80, 0, 1)},
        {"#12345678", Color::rgba(k12, k34, k56, k78)},
        {"#aBcDeF80", Color::rgba(0xAB / 255.f, 0xCD / 255.f, 0xEF / 255.f, k80)},
        {"#00000000", Color::rgba(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseHtmlColor(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(HtmlColor, RejectsMalformedText) {
    // Covers wrong digit counts, a missing or doubled hash, stray spaces, and the signs and 0x
    // prefix that the standard number parsers would accept.
    for (const char* text : {"", "#", "F00", "FF0000", "#F0", "#F0000", "#FF00000", "#FF0000000", "#GG0000", "#F0Z",
                             "#12345g78", " #F00", "#F00 ", "#F 00", "#FF 000", "##F00", "0xFF0000", "#-F00", "#+12"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseHtmlColor(text).has_value());
    }
    // The explicit length keeps the NUL inside the view, where it stands as the third digit.
    // Without it the view would end after "#F0" and only repeat a case from above.
    EXPECT_FALSE(parseHtmlColor(std::string_view("#F0\0", 4)).has_value());
}

TEST(HtmlColor, WritesUpperCaseWithRoundingAndClamping) {
    struct Case {
        Color in;
        const char* expected;
    };
    // Channels are clamped to 0..1, scaled by 255 and rounded to the nearest byte: 0.499 gives 00,
    // 0.501 gives 01 and 254.6 gives FF. A NaN channel is written as 00.
    const Case cases[] = {
        {Color::rgba(1, 0, 0, 1), "#FF0000FF"},
        {Color::rgba(0.5f, 0.25f, 0.75f, 0.f), "#8040BF00"},  // 127.5 -> 128, 63.75 -> 64, 191.25 -> 191
        {Color::rgba(0.499f / 255.f, 0.501f / 255.f, 254.6f / 255.f, 1.f), "#0001FFFF"},
        {Color::rgba(-0.5f, 2.f, 1.0001f, -3.f), "#00FFFF00"},
        {Color::rgba(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(), 1.f),
         "#00FF00FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(toHtmlRgba(c.in), c.expected);
    }
}

TEST(HtmlColor, EveryByteSurvivesParseAndWrite) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int byte = 0; byte < 256; ++byte) {
        const std::string hh{kHex[byte >> 4], kHex[byte & 0xF]};
        // Green stays 00 while the other channels carry the byte, so a mix-up with green shows for
        // every byte but zero.
        const std::string text = "#" + hh + "00" + hh + hh;
        SCOPED_TRACE(text);
        const auto parsed = parseHtmlColor(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(toHtmlRgba(*parsed), text);
        // The byte colour must round the same way as the text writer, or the two would disagree on
        // the same input.
        EXPECT_EQ(Color32::fromColor(*parsed),
                  (Color32{std::uint8_t(byte), 0, std::uint8_t(byte), std::uint8_t(byte)}));
    }
}

TEST(ColorLerp, HitsEndpointsExactlyAndClampsT) {
    const Color a = Color::rgba(0.1f, 0.3f, 0.7f, 0.9f);
    const Color b = Color::rgba(0.6f, 0.2f, 0.35f, 0.15f);
    EXPECT_EQ(lerp(a, b, 0.f), a);
    // Plain a + (b - a) * t can miss b by a rounding step at t = 1, hence the exact comparison.
    // Below, t is clamped to 0..1 and NaN counts as 0.
    EXPECT_EQ(lerp(a, b, 1.f), b);
    EXPECT_EQ(lerp(a, b, -2.f), a);
    EXPECT_EQ(lerp(a, b, 5.f), b);
    EXPECT_EQ(lerp(a, b, std::numeric_limits<float>::quiet_NaN()), a);
    expectColorNear(lerp(a, b, 0.5f), Color::rgba(0.35f, 0.25f, 0.525f, 0.525f), 1e-6f);
}
