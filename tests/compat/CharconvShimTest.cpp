// The floating-point to_chars/from_chars of the browser build, held against the standard library's
// where it has them (here), and run again in the browser build, where they stand in for them.
#include "libcxx13/charconv_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Writes the value through the shim and cuts the text at the returned pointer, since
// to_chars-style output has no terminator. The longest shortest-form double takes 24 characters
// (sign, 17 digits, point, e-308), so 64 leave room.
template <class T>
std::string shim(T value) {
    char buf[64];
    const auto r = pel_charconv::shortest(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// The plain form wins unless the exponent form is shorter: 100 stays as it is against 1e+02, while
// 0.0001 has six characters and turns into the five of 1e-04.
TEST(CharconvShim, ShortestTextAsTheStandardWritesIt) {
    const struct {
        double value;
        const char* asFloat;
        const char* asDouble;
    } cases[] = {
        {1.8, "1.8", "1.8"},         {100.0, "100", "100"},           {1e20, "1e+20", "1e+20"},
        {0.0001, "1e-04", "1e-04"}, {1e-5, "1e-05", "1e-05"},        {-0.0, "-0", "-0"},
        {0.1, "0.1", "0.1"},          {123456789.0, "123456792", "123456789"}, {240823472.0, "240823472", "240823472"},
        {1.0 / 3.0, "0.33333334", "0.3333333333333333"},
    };
    for (const auto& c : cases) {
        // The cast rounds before the text is made. Floats near 123456789 lie 8 apart, so the float
        // prints as 123456792 and the double keeps its own digits.
        EXPECT_EQ(shim(static_cast<float>(c.value)), c.asFloat) << c.value;
        EXPECT_EQ(shim(c.value), c.asDouble) << c.value;
    }
    EXPECT_EQ(shim(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shim(-std::numeric_limits<double>::infinity()), "-inf");
    // "1.25" needs four characters, one more than fits here.
    char small[3];
    EXPECT_EQ(pel_charconv::shortest(small, small + sizeof small, 1.25f).ec, std::errc::value_too_large);
}

#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 14000
// Only where the library has its own: random bit patterns give the same text both ways.
TEST(CharconvShim, MatchesTheStandardLibraryOnRandomValues) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        // One draw serves both types: its low 32 bits become the float, all 64 the double.
        const std::uint64_t bits = random();
        float f;
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        char buf[64];
        if (std::isfinite(f)) {
            const auto r = std::to_chars(buf, buf + sizeof buf, f);
            ASSERT_EQ(shim(f), std::string(buf, r.ptr));
            ++compared;
        }
        if (std::isfinite(d)) {
            const auto r = std::to_chars(buf, buf + sizeof buf, d);
            ASSERT_EQ(shim(d), std::string(buf, r.ptr));
        }
    }
    // Only finite floats are counted. About 1 pattern in 256 is an infinity or NaN, some 780 of
    // the 200000, so the limit is missed only if the loop skips far more than that.
    EXPECT_GT(compared, 190000);
}
#endif

TEST(CharconvShim, ReadsTheStandardPatternOnly) {
    const struct {
        const char* text;
        std::chars_format format;
        std::errc ec;
        // Characters consumed. An invalid text consumes none, but an out-of-range one is still
        // read to its end: 4 for "1e99".
        std::size_t used;
        float value;
    } cases[] = {
        {"1.5", std::chars_format::general, {}, 3, 1.5f},
        {"-2.25e2x", std::chars_format::general, {}, 7, -225.f},
        {"1e5", std::chars_format::fixed, {}, 1, 1.f},        // fixed stops before the exponent
        {"1e", std::chars_format::general, {}, 1, 1.f},       // an exponent without digits is no exponent
        {"3", std::chars_format::scientific, std::errc::invalid_argument, 0, 0.f},
        {"+1", std::chars_format::general, std::errc::invalid_argument, 0, 0.f},
        {" 1", std::chars_format::general, std::errc::invalid_argument, 0, 0.f},
        {".", std::chars_format::general, std::errc::invalid_argument, 0, 0.f},
        {"0x10", std::chars_format::general, {}, 1, 0.f},    // no hex: the 0 only
        {".5", std::chars_format::general, {}, 2, 0.5f},
        {"1e99", std::chars_format::general, std::errc::result_out_of_range, 4, 0.f},
        {"1e-99", std::chars_format::general, std::errc::result_out_of_range, 5, 0.f},
    };
    for (const auto& c : cases) {
        float value = 0.f;
        const auto r = pel_charconv::parse(c.text, c.text + std::strlen(c.text), value, c.format);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;  // untouched when out of range
    }
    float f = 0.f;
    const char inf[] = "-infinity";
    EXPECT_EQ(pel_charconv::parse(inf, inf + 9, f, std::chars_format::general).ptr, inf + 9);
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
    const char nan[] = "nan(x1)";
    // The bracketed part belongs to the NaN pattern, so all seven characters are consumed.
    EXPECT_EQ(pel_charconv::parse(nan, nan + 7, f, std::chars_format::general).ptr, nan + 7);
    EXPECT_TRUE(std::isnan(f));
    double d = 0;
    const char precise[] = "0.30000000000000004";
    pel_charconv::parse(precise, precise + std::strlen(precise), d, std::chars_format::general);
    // The sum is the double just above 0.3, so exact equality holds only if parsing rounds
    // correctly to the last bit.
    EXPECT_EQ(d, 0.1 + 0.2);
}

}  // namespace
