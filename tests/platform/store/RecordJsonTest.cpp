/*
 * Checks toJson and fromJson on records that list their stored members in jsonFields(). Writing
 * goes field by field in the listed order; reading sets every listed field, to the value found or
 * to zero, and leaves unlisted members alone. The tests separate two kinds of bad input: a text
 * that is not one valid JSON object fails and changes nothing, while a wrong value inside a valid
 * object reads as zero and the call still succeeds.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/store/RecordJson.h"

using namespace pel;

namespace {

enum class Format { Classic = 0, Timed = 2, Zen = 7 };
// The uint8_t base sets the range a read accepts, 0 to 255. No enumerator is 0, so a zeroed Tier
// has a value without a name.
enum class Tier : uint8_t { Bronze = 1, Gold = 3 };

// Construction defaults are all non-zero, so a read that fell back to them would show.
struct SampleRecord {
    int version = 5;
    std::string userLocalID = "guest";
    bool isSound = true;
    float x = 1.5f;
    double ratio = 0.25;
    int64_t bigGold = 7;
    std::vector<int> list{1};
    std::vector<float> speeds{2.f};
    std::vector<std::string> names{"n"};
    Format format = Format::Timed;
    Tier tier = Tier::Gold;
    int notStored = 11;  // not in jsonFields(): never written nor read

    // The order here sets the key order toJson writes, and the member names serve as the keys.
    static constexpr auto jsonFields() {
        return pel::jsonFields(
            PEL_FIELD(SampleRecord, version), PEL_FIELD(SampleRecord, userLocalID), PEL_FIELD(SampleRecord, isSound),
            PEL_FIELD(SampleRecord, x), PEL_FIELD(SampleRecord, ratio), PEL_FIELD(SampleRecord, bigGold),
            PEL_FIELD(SampleRecord, list), PEL_FIELD(SampleRecord, speeds), PEL_FIELD(SampleRecord, names),
            PEL_FIELD(SampleRecord, format), PEL_FIELD(SampleRecord, tier));
    }
};

struct FloatRecord {
    float x = 0;
    static constexpr auto jsonFields() { return pel::jsonFields(PEL_FIELD(FloatRecord, x)); }
};

void expectAllZero(const SampleRecord& r) {
    EXPECT_EQ(r.version, 0);
    EXPECT_EQ(r.userLocalID, "");
    EXPECT_FALSE(r.isSound);
    EXPECT_EQ(r.x, 0.f);
    EXPECT_EQ(r.ratio, 0.0);
    EXPECT_EQ(r.bigGold, 0);
    EXPECT_TRUE(r.list.empty());
    EXPECT_TRUE(r.speeds.empty());
    EXPECT_TRUE(r.names.empty());
    EXPECT_EQ(r.format, Format::Classic);
    EXPECT_EQ(static_cast<int>(r.tier), 0);
}

}  // namespace

TEST(RecordJson, WritesFieldsInDeclarationOrderOnOneLine) {
    SampleRecord r;
    r.version = 3;
    r.userLocalID = "a\"b\\c\nd";
    r.isSound = false;
    r.x = 1.8f;
    r.ratio = 0.1;
    r.bigGold = 9007199254740993;  // not representable as a double
    r.list = {1, -2, 3};
    r.speeds = {0.1f, 2.5f};
    r.names = {"\xC4\x9F", ""};
    r.format = Format::Zen;
    r.tier = Tier::Bronze;
    EXPECT_EQ(toJson(r),
              "{\"version\":3,\"userLocalID\":\"a\\\"b\\\\c\\nd\",\"isSound\":false,\"x\":1.8,"
              "\"ratio\":0.1,\"bigGold\":9007199254740993,\"list\":[1,-2,3],\"speeds\":[0.1,2.5],"
              "\"names\":[\"\xC4\x9F\",\"\"],\"format\":7,\"tier\":1}");
}

TEST(RecordJson, WritesFloatsInShortestFormAndNonFiniteAsZero) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means the fewest digits that still read back as the same float: 1.8f gives 1.8,
    // where printing it as a double would give 1.7999999523162842. NaN and infinity have no JSON
    // form, so they are written as 0.
    const Case cases[] = {
        {1.8f, "1.8"},
        {0.1f, "0.1"},
        {100.f, "100"},
        {-2.5f, "-2.5"},
        {1e20f, "1e+20"},
        {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
        {-std::numeric_limits<float>::infinity(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toJson(FloatRecord{c.value}), std::string("{\"x\":") + c.text + "}");
    }
}

TEST(RecordJson, FloatsReadBackExactly) {
    // 7.038531e-26f is one that a plain double-to-float narrowing gets wrong.
    SampleRecord r;
    r.speeds = {7.038531e-26f, -7.038531e-26f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1.8f, 0.f};
    // The fixed seed gives the same numbers on every run, so a failing index can be reproduced.
    std::mt19937 rng(42);
    while (r.speeds.size() < 20000) {
        // Any 32 bits form a float, so random bits reach tiny and huge exponents alike. NaN and
        // infinity are skipped because they are written as 0 and could not compare equal.
        const uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) r.speeds.push_back(f);
    }
    r.x = 7.038531e-26f;
    SampleRecord back;
    ASSERT_TRUE(fromJson(toJson(r), back).ok);
    EXPECT_EQ(back.x, r.x);
    ASSERT_EQ(back.speeds.size(), r.speeds.size());
    for (std::size_t i = 0; i < r.speeds.size(); ++i) ASSERT_EQ(back.speeds[i], r.speeds[i]) << "index " << i;
}

TEST(RecordJson, MissingKeysReadAsZeroValuesNotDefaults) {
    SampleRecord r;
    const JsonReadResult result = fromJson("{}", r);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.error.empty());
    expectAllZero(r);
    EXPECT_EQ(r.notStored, 11);

    // One present key does not protect the others: they are still reset to zero.
    SampleRecord partial;
    ASSERT_TRUE(fromJson("{\"userLocalID\":\"u1\"}", partial).ok);
    EXPECT_EQ(partial.userLocalID, "u1");
    EXPECT_EQ(partial.version, 0);
    EXPECT_FALSE(partial.isSound);
}

TEST(RecordJson, IgnoresKeysTheRecordDoesNotHave) {
    SampleRecord r;
    ASSERT_TRUE(fromJson("{\"Version\":9,\"extra\":{\"deep\":[1,{}]},\"version\":2,\"notStored\":5}", r).ok);
    EXPECT_EQ(r.version, 2);  // keys match exactly, case included
    EXPECT_EQ(r.notStored, 11);
}

TEST(RecordJson, ValuesOfTheWrongTypeReadAsZero) {
    SampleRecord r;
    // Kinds are not converted into each other: the text "3" is no number, 1 is no bool and true is
    // no number.
    ASSERT_TRUE(fromJson("{\"version\":\"3\",\"userLocalID\":5,\"isSound\":1,\"x\":\"1.5\",\"ratio\":true,"
                         "\"bigGold\":[1],\"list\":{\"a\":1},\"speeds\":\"fast\",\"names\":\"n\","
                         "\"format\":\"Zen\",\"tier\":null}",
                         r)
                    .ok);
    expectAllZero(r);
}

TEST(RecordJson, NumbersThatDoNotFitTheFieldReadAsZero) {
    struct Case {
        const char* json;
        int version;
        int64_t bigGold;
        float x;
        int tier;
    };
    // A row lists the expected value of four fields, and a field whose key is absent expects 0.
    // The limits are those of the field's own type: 2147483647 fits version, but one more gives 0,
    // not a clamped or wrapped value. For x, 3.4028235e38 rounds to FLT_MAX, 1e39 is too large,
    // and 1e-50 lies below the smallest float.
    const Case cases[] = {
        {"{\"version\":3.0}", 3, 0, 0, 0},
        {"{\"version\":3.5}", 0, 0, 0, 0},
        {"{\"version\":2147483647,\"bigGold\":-9223372036854775808}", INT_MAX, INT64_MIN, 0, 0},
        {"{\"version\":-2147483648}", INT_MIN, 0, 0, 0},
        {"{\"version\":2147483648}", 0, 0, 0, 0},
        {"{\"version\":1e20}", 0, 0, 0, 0},
        {"{\"bigGold\":9223372036854775807}", 0, INT64_MAX, 0, 0},
        {"{\"bigGold\":9223372036854775808}", 0, 0, 0, 0},
        {"{\"bigGold\":1e19}", 0, 0, 0, 0},
        {"{\"x\":7}", 0, 0, 7.f, 0},
        {"{\"x\":3.4028235e38}", 0, 0, FLT_MAX, 0},
        {"{\"x\":1e39}", 0, 0, 0, 0},
        {"{\"x\":1e-50}", 0, 0, 0, 0},
        {"{\"tier\":255}", 0, 0, 0, 255},
        {"{\"tier\":256}", 0, 0, 0, 0},
        {"{\"tier\":-1}", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SampleRecord r;
        ASSERT_TRUE(fromJson(c.json, r).ok);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.bigGold, c.bigGold);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(static_cast<int>(r.tier), c.tier);
    }
}

TEST(RecordJson, ListElementsThatDoNotConvertReadAsZeroInPlace) {
    SampleRecord r;
    ASSERT_TRUE(fromJson("{\"list\":[1,\"x\",3.5,2147483648,4,null,2.0],\"speeds\":[1.5,\"a\",null,1e39],"
                         "\"names\":[\"a\",1,\"b\",null]}",
                         r)
                    .ok);
    // Seven elements in give seven out: a bad one becomes 0 or empty text at its own index, so
    // later elements keep their places.
    EXPECT_EQ(r.list, (std::vector<int>{1, 0, 0, 0, 4, 0, 2}));
    EXPECT_EQ(r.speeds, (std::vector<float>{1.5f, 0, 0, 0}));
    EXPECT_EQ(r.names, (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(RecordJson, TextThatIsNotAnObjectFailsAndLeavesTheRecordAlone) {
    // A complete object followed by more text fails too, as does invalid UTF-8. 1e400 overflows
    // even a double and fails the whole text, unlike 1e39 for a float field, which only zeroes
    // that field.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "{\"version\":",
        "{\"version\":3",
        "garbage",
        "[1,2]",
        "42",
        "\"text\"",
        "null",
        "{\"version\":1} trailing",
        "{\"userLocalID\":\"\xff\"}",
        "{\"version\":1e400}",
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        SampleRecord r;
        // 42 is neither the default 5 nor zero, so both a reset and a zeroing would show.
        r.version = 42;
        const std::string before = toJson(r);
        const JsonReadResult result = fromJson(text, r);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(toJson(r), before);
    }
}

TEST(RecordJson, UnicodeAndEscapedTextsRoundTrip) {
    SampleRecord r;
    r.userLocalID = "\xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB1\xC3\xB6\xC3\xA7 \xF0\x9F\x98\x80";  // ğüşıöç and an emoji
    // The explicit length of 8 keeps the nul inside the text; without it the string would end
    // after "nul".
    r.names = {"tab\there", std::string("nul\0byte", 8), "\"quoted\" \\ slash", "\x01\x1f\x7f", "/"};
    SampleRecord back;
    ASSERT_TRUE(fromJson(toJson(r), back).ok);
    EXPECT_EQ(back.userLocalID, r.userLocalID);
    EXPECT_EQ(back.names, r.names);
    EXPECT_EQ(toJson(back), toJson(r));
}
