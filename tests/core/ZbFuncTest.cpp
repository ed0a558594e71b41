/*
 * Checks the helper functions the game uses to read level texts, format numbers, draw random
 * values, make colours and destroy scene nodes. The parsing tests are tables of input and expected
 * result, with malformed text giving 0 or an empty colour. The random tests use fixed seeds and
 * many draws, checking both that no value leaves its range and that every allowed value turns up.
 * The destroy tests share a small node tree and flush the scene to see what is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/ZbFunc.h"
#include "platform/base/Random.h"
#include "platform/scene/Scene.h"

using namespace pel;

namespace {

using Pieces = std::vector<std::string>;

// The tolerance is per channel, alpha included. The default suits colours read from bytes; the hue
// test passes a wider one.
void expectColor(const Color& actual, const Color& expected, float eps = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, eps);
    EXPECT_NEAR(actual.g, expected.g, eps);
    EXPECT_NEAR(actual.b, expected.b, eps);
    EXPECT_NEAR(actual.a, expected.a, eps);
}

}  // namespace

TEST(ZbFunc, StringToArraySplitsKeepingEmptyPiecesAndDropsOneTrailingDelimiter) {
    struct Case {
        std::string str;
        std::string delimiter;
        Pieces expected;
    };
    // A delimiter at the end closes the last piece instead of opening another. So "a;b;" gives two
    // pieces, while "a;b;;" gives three, the last one empty: only one trailing delimiter is
    // dropped.
    const Case cases[] = {
        {"cadi;25;25;625;1_9;1_9;Room;0;1;1;cadi,kirmizi_cicek,wed3;0;",
         ";",
         {"cadi", "25", "25", "625", "1_9", "1_9", "Room", "0", "1", "1", "cadi,kirmizi_cicek,wed3", "0"}},
        {"", ";", {}},
        {"a;b;", ";", {"a", "b"}},
        {"a;;b", ";", {"a", "", "b"}},
        {";", ";", {""}},
        {";;", ";", {"", ""}},
        {"a;b;;", ";", {"a", "b", ""}},
        {"abc", ";", {"abc"}},
        {";a", ";", {"", "a"}},
        // A delimiter of other than one character leaves the text whole.
        {"a;b;", "", {"a;b;"}},
        {"a;b;", ";;", {"a;b;"}},
        {"", "ab", {}},
    };
    for (const Case& c : cases) {
        // The quotes make an empty text or delimiter visible when a case fails.
        SCOPED_TRACE("\"" + c.str + "\" at \"" + c.delimiter + "\"");
        EXPECT_EQ(ZbFunc::stringToArray(c.str, c.delimiter), c.expected);
    }
}

// Without a delimiter argument ";" is an ordinary character and gets a piece of its own, even at
// the end.
TEST(ZbFunc, StringToArrayWithoutDelimiterGivesOnePiecePerCharacter) {
    EXPECT_EQ(ZbFunc::stringToArray("ab;"), (Pieces{"a", "b", ";"}));
    EXPECT_TRUE(ZbFunc::stringToArray("").empty());
    // Multi-byte letters stay whole.
    EXPECT_EQ(ZbFunc::stringToArray("a\xC5\x9F"
                                    "b"),
              (Pieces{"a", "\xC5\x9F", "b"}));
}

TEST(ZbFunc, NumbersParseOnlyWhenTheWholeTextIsANumber) {
    struct IntCase {
        std::string str;
        int expected;
    };
    // Spaces, a second sign, a fraction or a hex prefix make the whole text 0, and so does
    // 2147483648, one past the largest int. A result of 0 therefore does not tell "0" from a
    // malformed text.
    for (const IntCase& c : {IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+5", 5}, IntCase{"0", 0},
                             IntCase{"2147483647", INT_MAX}, IntCase{"-2147483648", INT_MIN}, IntCase{"2147483648", 0},
                             IntCase{"", 0}, IntCase{"12a", 0}, IntCase{" 3", 0}, IntCase{"3 ", 0}, IntCase{"1.5", 0},
                             IntCase{"+", 0}, IntCase{"+-5", 0}, IntCase{"-", 0}, IntCase{"0x10", 0}}) {
        SCOPED_TRACE("int \"" + c.str + "\"");
        EXPECT_EQ(ZbFunc::stringToInt(c.str), c.expected);
    }
    struct FloatCase {
        std::string str;
        float expected;
    };
    // A decimal comma is refused, as are "nan", "inf", hex floats and 1e99, which is too large for
    // a float. No result is ever infinite or not a number in these cases.
    for (const FloatCase& c :
         {FloatCase{"1.5", 1.5f}, FloatCase{"-0.25", -0.25f}, FloatCase{"+2", 2.f}, FloatCase{"7", 7.f},
          FloatCase{".5", 0.5f}, FloatCase{"1e3", 1000.f}, FloatCase{"0.1", 0.1f}, FloatCase{"1,5", 0.f},
          FloatCase{"", 0.f}, FloatCase{"1.5x", 0.f}, FloatCase{"nan", 0.f}, FloatCase{"inf", 0.f},
          FloatCase{"1e99", 0.f}, FloatCase{"0x1p3", 0.f}, FloatCase{" 1", 0.f}}) {
        SCOPED_TRACE("float \"" + c.str + "\"");
        // Compared exactly: a text such as "0.1" has to give the same float as the literal 0.1f.
        EXPECT_EQ(ZbFunc::stringToFloat(c.str), c.expected);
    }
}

TEST(ZbFunc, NumberListsReadEveryPiece) {
    EXPECT_EQ(ZbFunc::stringToIntArray("1;-2;30;", ";"), (std::vector<int>{1, -2, 30}));
    // The empty piece becomes 0 instead of being skipped, so later numbers keep their positions.
    EXPECT_EQ(ZbFunc::stringToIntArray("1;;3", ";"), (std::vector<int>{1, 0, 3}));
    EXPECT_TRUE(ZbFunc::stringToIntArray("", ";").empty());
    EXPECT_EQ(ZbFunc::stringToFloatArray("0.5,2,", ","), (std::vector<float>{0.5f, 2.f}));
}

TEST(ZbFunc, DisplayTextsOfIntegers) {
    EXPECT_EQ(ZbFunc::intToString(0), "0");
    EXPECT_EQ(ZbFunc::intToString(INT_MIN), "-2147483648");
    // Zero is shown as nothing by printUI_int, while intToString writes it as "0".
    EXPECT_EQ(ZbFunc::printUI_int(0), "");
    EXPECT_EQ(ZbFunc::printUI_int(-3), "-3");
    EXPECT_EQ(ZbFunc::printUI_int(1250), "1250");
}

TEST(ZbFunc, MoneyTextShortensFromTenThousandWithOneDecimalCutNeverRoundedUp) {
    struct Case {
        int value;
        const char* big;
    };
    // The digits after the first decimal are cut: 12399 is 12.3K, and 999999 stays 999.9K instead
    // of becoming 1000K. A decimal of 0 is left out, so 10099 is 10K. Negative amounts are cut
    // toward zero, and INT_MIN is included because its positive value does not fit in an int.
    const Case cases[] = {
        {0, "0"},           {9999, "9999"},        {10000, "10K"},         {10099, "10K"},
        {12345, "12.3K"},   {12399, "12.3K"},      {999999, "999.9K"},     {1000000, "1M"},
        {1050000, "1M"},    {3456789, "3.4M"},     {999999999, "999.9M"},  {1000000000, "1B"},
        {INT_MAX, "2.1B"},  {-9999, "-9999"},      {-12345, "-12.3K"},     {INT_MIN, "-2.1B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZbFunc::moneyText(c.value, true), c.big);
        // With the second argument false the amount is written out in full, whatever its size.
        EXPECT_EQ(ZbFunc::moneyText(c.value, false), std::to_string(c.value));
    }
}

TEST(ZbFunc, LevelValueRangeExcludesItsUpperEndAndReachesEveryOtherValue) {
    // The fixed seed gives the same draws on every run, so this test cannot fail now and then by
    // chance.
    Random rng(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = ZbFunc::zbLevelValue(rng, "1_9", -1, -1);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 8);
        seen.insert(n);
    }
    // "1_9" allows 1 to 8. With 2000 draws over eight values, one that never turns up is out of
    // reach, not unlucky.
    EXPECT_EQ(seen.size(), 8u);
}

// -1 stands for a bound not given. With 3 and 7 the draws are 3 to 6, as the upper end is excluded
// here too; with either bound missing the result is 0.
TEST(ZbFunc, LevelValueOfEmptyTextUsesTheCallersBoundsOnlyWhenBothAreGiven) {
    Random rng(5);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int n = ZbFunc::zbLevelValue(rng, "", 3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LE(n, 6);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(ZbFunc::zbLevelValue(rng, "", -1, 7), 0);
    EXPECT_EQ(ZbFunc::zbLevelValue(rng, "", 3, -1), 0);
    EXPECT_EQ(ZbFunc::zbLevelValue(rng, "", -1, -1), 0);
}

TEST(ZbFunc, LevelValueOfNumberOrListYieldsOnlyWhatIsWritten) {
    Random rng(8);
    // The bounds 3 and 7 are ignored once the text holds something: 42 comes back though it lies
    // outside them.
    EXPECT_EQ(ZbFunc::zbLevelValue(rng, "42", 3, 7), 42);
    EXPECT_EQ(ZbFunc::zbLevelValue(rng, "-5", -1, -1), -5);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(ZbFunc::zbLevelValue(rng, "2,4,8", -1, -1));
    // A list yields its own entries and nothing between them; 3 or 5 would mean it was read as a
    // range.
    EXPECT_EQ(seen, (std::set<int>{2, 4, 8}));
    // "_" is read before ",": this is a range from "1,3" (malformed, so 0) up to 7.
    seen.clear();
    for (int i = 0; i < 300; ++i) seen.insert(ZbFunc::zbLevelValue(rng, "1,3_7", -1, -1));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

// Float ranges are written with "-" where the integer ones use "_", and both ends belong to the
// range.
TEST(ZbFunc, LevelValueFloatReadsRangesListsAndNumbers) {
    Random rng(11);
    float lowest = 10.f, highest = -10.f;
    for (int i = 0; i < 2000; ++i) {
        const float x = ZbFunc::zbLevelValueFloat(rng, "0.5-1.5", -1.f, -1.f);
        ASSERT_GE(x, 0.5f);
        ASSERT_LE(x, 1.5f);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // Both limits lie within a hundredth of the ends of a range one wide. Among 2000 draws some
    // fall there unless part of the range is never drawn.
    EXPECT_LT(lowest, 0.51f);
    EXPECT_GT(highest, 1.49f);
    // A range whose ends meet yields its end, so the upper end is reachable.
    EXPECT_EQ(ZbFunc::zbLevelValueFloat(rng, "2.5-2.5", -1.f, -1.f), 2.5f);

    for (int i = 0; i < 200; ++i) {
        const float x = ZbFunc::zbLevelValueFloat(rng, "", 0.25f, 0.75f);
        ASSERT_GE(x, 0.25f);
        ASSERT_LE(x, 0.75f);
    }
    // One missing bound is enough to give 0, as with the integers.
    EXPECT_EQ(ZbFunc::zbLevelValueFloat(rng, "", -1.f, 0.75f), 0.f);
    EXPECT_EQ(ZbFunc::zbLevelValueFloat(rng, "0.75", -1.f, -1.f), 0.75f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ZbFunc::zbLevelValueFloat(rng, "1.5,2.5", -1.f, -1.f));
    EXPECT_EQ(seen, (std::set<float>{1.5f, 2.5f}));
}

TEST(ZbFunc, LevelValueDrawsAreReproducibleFromTheSeed) {
    // Two generators with the same seed, each used once per round, stay in step only if every call
    // takes the same number of draws from both.
    Random a(77), b(77);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ZbFunc::zbLevelValue(a, "1_9", -1, -1), ZbFunc::zbLevelValue(b, "1_9", -1, -1));
}

TEST(ZbFunc, PercentTruncatesASinglePrecisionQuotient) {
    struct Case {
        float value1, value2;
        int expected;
    };
    // Fractions are cut toward zero: 2 of 3 is 66 and -1 of 3 is -33. A zero divisor gives 0. A
    // result too large for an int stops at INT_MAX or INT_MIN, even when the quotient itself
    // overflows a float, as -1e30 over 1e-10 does.
    for (const Case& c : {Case{1, 3, 33}, Case{-1, 3, -33}, Case{2, 3, 66}, Case{50, 200, 25}, Case{3, 3, 100},
                          // 0.57f * 100 is 56.99999928 exactly, which rounds to 57 in single precision.
                          Case{0.57f, 1, 57},
                          // No undefined behaviour on a zero divisor or an overflowing quotient.
                          Case{1, 0, 0}, Case{0, 0, 0}, Case{1e30f, 1e-5f, INT_MAX}, Case{-1e30f, 1e-10f, INT_MIN}}) {
        SCOPED_TRACE(testing::Message() << c.value1 << " / " << c.value2);
        EXPECT_EQ(ZbFunc::percent(c.value1, c.value2), c.expected);
    }
}

TEST(ZbFunc, PlatformStringNamesTheOperatingSystem) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Android defines __linux__ as well, so the condition above leaves it out before expecting
    // this exact name.
    EXPECT_EQ(ZbFunc::platform_String(), "Linux");
#else
    EXPECT_FALSE(ZbFunc::platform_String().empty());
#endif
}

TEST(ZbFunc, IsInternetFollowsTheLastReportedReachability) {
    EXPECT_TRUE(ZbFunc::isInternet());
    ZbFunc::setInternetReachable(false);
    EXPECT_FALSE(ZbFunc::isInternet());
    // The reachability is kept between calls and not tied to an object, so it is set back to true
    // for the tests that run later in the same process.
    ZbFunc::setInternetReachable(true);
    EXPECT_TRUE(ZbFunc::isInternet());
}

TEST(ZbFunc, NewUserLocalIdIsTheSecondsThenSixRandomDigits) {
    Random rng(21);
    struct Case {
        std::int64_t seconds;
        std::string prefix;
    };
    // The seconds are cut to 32 unsigned bits: 4294967296 + 12 wraps round to 12. A time before
    // 1970, such as -5, counts as 0.
    for (const Case& c : {Case{1700000000, "1700000000"}, Case{0, "0"}, Case{-5, "0"},
                          // Past 2038 the 32 bits stay unsigned; past 2106 they wrap.
                          Case{2200000000, "2200000000"}, Case{4294967296LL + 12, "12"}}) {
        SCOPED_TRACE(c.seconds);
        for (int i = 0; i < 50; ++i) {
            const std::string id = ZbFunc::newUserLocalID(rng, c.seconds);
            // Stops here on a wrong length, because the lines below cut the text at the prefix and
            // read the rest as a number.
            ASSERT_EQ(id.size(), c.prefix.size() + 6) << id;
            EXPECT_EQ(id.substr(0, c.prefix.size()), c.prefix);
            const int suffix = std::stoi(id.substr(c.prefix.size()));
            // The random part runs from 100000 to 899999, so it has six digits without padding and
            // the prefix can be split off by length.
            EXPECT_GE(suffix, 100000);
            EXPECT_LT(suffix, 900000);
        }
    }
    const std::string now = ZbFunc::newUserLocalID(rng);
    // One digit for the seconds and six random ones are the least an id can have. The time is not
    // given here, so only the form is checked.
    EXPECT_GE(now.size(), 7u);
    EXPECT_TRUE(std::all_of(now.begin(), now.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) << now;
}

TEST(ZbFunc, StringToColorReadsHtmlColoursAndSixBareDigits) {
    struct Case {
        std::string str;
        Color expected;
    };
    // Turns a byte into a channel from 0 to 1: 0xFF becomes 1 and 0x81, which is 129, about 0.506.
    const float k = 1.f / 255.f;
    // What an unreadable text gives. Its alpha of 0 tells it apart from black, which "000000"
    // gives with an alpha of 1.
    const Color none{0, 0, 0, 0};
    const Case cases[] = {
        {"81CCFF", {0x81 * k, 0xCC * k, 0xFF * k, 1}},
        {"81ccff", {0x81 * k, 0xCC * k, 0xFF * k, 1}},
        {"#81CCFF", {0x81 * k, 0xCC * k, 0xFF * k, 1}},
        {"#11223344", {0x11 * k, 0x22 * k, 0x33 * k, 0x44 * k}},
        {"#abc", {0xAA * k, 0xBB * k, 0xCC * k, 1}},
        {"#abcd", {0xAA * k, 0xBB * k, 0xCC * k, 0xDD * k}},
        {"000000", {0, 0, 0, 1}},
        // Only a text of exactly six characters gets its "#".
        {"81CCFF80", none},
        {"abc", none},
        {"xyzxyz", none},
        {"#12345", none},
        {"", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.str + "\"");
        expectColor(ZbFunc::stringToColor(c.str), c.expected);
    }
}

TEST(ZbFunc, HsvToRgbKeepsValuesAboveOneAndWrapsTheHue) {
    struct Case {
        float h, s, v;
        Color expected;
    };
    for (const Case& c :
         {Case{0, 1, 1, {1, 0, 0, 1}}, Case{1.f / 6.f, 1, 1, {1, 1, 0, 1}}, Case{1.f / 3.f, 1, 1, {0, 1, 0, 1}},
          Case{0.5f, 1, 1, {0, 1, 1, 1}}, Case{2.f / 3.f, 1, 1, {0, 0, 1, 1}}, Case{5.f / 6.f, 1, 1, {1, 0, 1, 1}},
          Case{0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f, 1}}, Case{0.7f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
          Case{0, 1, 2, {2, 0, 0, 1}}, Case{0.5f, 0.5f, 3, {1.5f, 3, 3, 1}}, Case{1.25f, 1, 1, {0.5f, 1, 0, 1}},
          Case{1, 1, 1, {1, 0, 0, 1}}, Case{-0.25f, 1, 1, {0.5f, 0, 1, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.v);
        expectColor(ZbFunc::HSVtoRGB_Color(c.h, c.s, c.v), c.expected, 1e-5f);
    }
}

TEST(ZbFunc, RandomColorIsFullySaturatedAndOpaqueAndVariesInHue) {
    Random rng(13);
    std::set<int> hueSectors;
    for (int i = 0; i < 300; ++i) {
        const Color c = ZbFunc::randomColor(rng);
        EXPECT_EQ(c.a, 1.f);
        // Highest channel 1 and lowest 0 mean full value and full saturation, whatever the hue.
        EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.f);
        EXPECT_NEAR(std::min({c.r, c.g, c.b}), 0.f, 1e-6f);
        // Splits the hue circle into six equal parts; all six have to turn up, so the hue is not
        // stuck near one colour.
        hueSectors.insert(static_cast<int>(rgbToHsv(c).h * 6.f));
    }
    EXPECT_EQ(hueSectors.size(), 6u);
}

TEST(ZbFunc, VectorIntToFloatKeepsEveryComponent) {
    // 16777216 is 2 to the 24th, the end of the range in which a float holds every whole number
    // exactly.
    EXPECT_EQ(ZbFunc::vectorIntToFloat(glm::ivec3(1, -2, 16777216)), Vec3(1.f, -2.f, 16777216.f));
}

namespace {

// parent
//   a
//     a1
//   sample
//   b
struct DestroyTree {
    // Has to be declared first: members are initialised in order, and the nodes below are created
    // in this scene.
    Scene scene;
    SceneNode& parent = scene.createNode("parent");
    SceneNode& a = scene.createNode("a", &parent);
    SceneNode& a1 = scene.createNode("a1", &a);
    SceneNode& sample = scene.createNode("sample", &parent);
    SceneNode& b = scene.createNode("b", &parent);
    // Lies outside parent, so the tests can see that destroying reaches no further than the given
    // subtree.
    SceneNode& other = scene.createNode("other");
    // Declared last so that it counts all the nodes above; a node added below it would upset the
    // differences the tests expect.
    std::size_t liveBefore = scene.liveNodeCount();
};

}  // namespace

TEST(ZbFunc, DestroyObjectTakesTheSubtreeAtTheEndOfTheFrame) {
    DestroyTree t;
    ZbFunc::zbDestroyObject(&t.a);
    EXPECT_EQ(t.parent.childCount(), 3);  // nothing goes before the frame ends
    // Asked before the flush, since the node behind t.a is gone afterwards.
    EXPECT_TRUE(t.a.isDestroyPending());
    t.scene.flushDestroyed();
    // Two nodes fewer: a and its child a1.
    EXPECT_EQ(t.scene.liveNodeCount(), t.liveBefore - 2);
    ASSERT_EQ(t.parent.childCount(), 2);
    EXPECT_EQ(t.parent.child(0), &t.sample);
    EXPECT_EQ(t.parent.child(1), &t.b);
    // A null node is accepted and nothing happens.
    ZbFunc::zbDestroyObject(nullptr);
}

TEST(ZbFunc, DestroyAllChildrenKeepsTheNodeItself) {
    DestroyTree t;
    ZbFunc::zbDestroyAllChiledObjects(&t.parent);
    EXPECT_FALSE(t.parent.isDestroyPending());
    t.scene.flushDestroyed();
    EXPECT_EQ(t.parent.childCount(), 0);
    // Four fewer: a, a1, sample and b. The grandchild goes with its parent.
    EXPECT_EQ(t.scene.liveNodeCount(), t.liveBefore - 4);
    EXPECT_FALSE(t.other.isDestroyPending());
    ZbFunc::zbDestroyAllChiledObjects(nullptr);
}

TEST(ZbFunc, DestroyAllChildrenButTheSampleLeavesOnlyTheSample) {
    DestroyTree t;
    ZbFunc::zbDestroyAllChiledObjects_andNotDestroySample(&t.parent, &t.sample);
    t.scene.flushDestroyed();
    ASSERT_EQ(t.parent.childCount(), 1);
    EXPECT_EQ(t.parent.child(0), &t.sample);
    // Three fewer: a, a1 and b.
    EXPECT_EQ(t.scene.liveNodeCount(), t.liveBefore - 3);
    // A sample that is not a child spares nothing.
    SceneNode& c = t.scene.createNode("c", &t.parent);
    // The sample is matched among parent's own children. Since other is not one of them, sample
    // and c are both marked, and other itself is left alone.
    ZbFunc::zbDestroyAllChiledObjects_andNotDestroySample(&t.parent, &t.other);
    EXPECT_TRUE(t.sample.isDestroyPending());
    EXPECT_TRUE(c.isDestroyPending());
    EXPECT_FALSE(t.other.isDestroyPending());
}
