/*
 * Checks JsonObjectView from the outside: a JSON text is parsed, then members are read by key
 * through typed readers that return a bool and fill an out parameter. Two rules run through the
 * tests: a failed read leaves its out parameter as it was, and a failed parse or lookup yields a
 * view whose ok() is false. The later tests push nesting to its fixed limit and feed in several
 * megabytes of flat content, which must still parse.
 */
#include <gtest/gtest.h>

#include "platform/store/JsonObjectView.h"

using namespace pel;

namespace {

// An object with `levels` objects nested inside the top one: {"a":{"a":...{}...}}.
std::string nestedObjects(int levels) {
    std::string s;
    // Two levels give {"a":{"a":{}}}: each pass adds one five-character opener, and the closing
    // braces added at the end match the openers.
    for (int i = 0; i < levels; ++i) s += "{\"a\":";
    s += "{}";
    s.append(static_cast<std::size_t>(levels), '}');
    return s;
}

}  // namespace

TEST(JsonObjectView, ReadsTypedMembersAndNestedObjects) {
    const auto v = JsonObjectView::parse(
        "{\"cmd\":\"tap\",\"x\":3,\"y\":2.5,\"on\":true,\"nil\":null,\"args\":{\"n\":[1,2],\"s\":[\"a\"]}}");
    ASSERT_TRUE(v.ok()) << v.error();
    // keys() comes back in alphabetical order, not in the order of the text, where cmd stands
    // first.
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"args", "cmd", "nil", "on", "x", "y"}));
    EXPECT_EQ(v.typeOf("x"), JsonObjectView::Type::Integer);
    EXPECT_EQ(v.typeOf("y"), JsonObjectView::Type::Float);
    EXPECT_EQ(v.typeOf("nil"), JsonObjectView::Type::Null);
    EXPECT_EQ(v.typeOf("args"), JsonObjectView::Type::Object);
    EXPECT_FALSE(v.has("missing"));

    int64_t i = -1;
    double d = -1;
    std::string text = "untouched";
    bool b = false;
    EXPECT_TRUE(v.readInt("x", i));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(v.readDouble("x", d));  // an integer is a number too
    EXPECT_EQ(d, 3.0);
    EXPECT_FALSE(v.readInt("y", i));  // 2.5 is no integer; out stays as it was
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(v.readText("x", text));
    EXPECT_EQ(text, "untouched");
    EXPECT_TRUE(v.readText("cmd", text));
    EXPECT_EQ(text, "tap");
    EXPECT_TRUE(v.readBool("on", b));
    EXPECT_TRUE(b);

    const JsonObjectView args = v.object("args");
    ASSERT_TRUE(args.ok());
    std::vector<int64_t> n;
    std::vector<std::string> s;
    EXPECT_TRUE(args.readIntList("n", n));
    EXPECT_EQ(n, (std::vector<int64_t>{1, 2}));
    EXPECT_TRUE(args.readTextList("s", s));
    EXPECT_EQ(s, (std::vector<std::string>{"a"}));

    const JsonObjectView notObject = v.object("cmd");
    EXPECT_FALSE(notObject.ok());
    EXPECT_NE(notObject.error().find("cmd"), std::string::npos);
    EXPECT_FALSE(v.object("missing").ok());
}

TEST(JsonObjectView, AFailedParseHasNoKeysAndFailsEveryRead) {
    const auto v = JsonObjectView::parse("[1,2,3]");
    ASSERT_FALSE(v.ok());
    EXPECT_NE(v.error().find("array"), std::string::npos);
    EXPECT_TRUE(v.keys().empty());
    int64_t i = 5;
    EXPECT_FALSE(v.readInt("0", i));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(v.object("a").ok());
    EXPECT_FALSE(JsonObjectView().ok());
}

TEST(JsonObjectView, RejectsNestingBeyondTheLimitWithoutCrashing) {
    constexpr int kMax = JsonObjectView::kMaxDepth;
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // kMaxDepth counts the objects below the top one, so kMax passes and kMax + 1 fails. The last
    // text keeps just the 200000 openers of five characters each, so the parser must give up while
    // it is still descending.
    const Case cases[] = {
        {"at the limit", nestedObjects(kMax), true},
        {"one past the limit", nestedObjects(kMax + 1), false},
        {"deep arrays in an object", "{\"a\":" + std::string(300000, '[') + std::string(300000, ']') + "}", false},
        {"deep objects, unterminated", nestedObjects(200000).substr(0, 200000 * 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = JsonObjectView::parse(c.text);
        EXPECT_EQ(v.ok(), c.ok) << v.error();
    }
    JsonObjectView v = JsonObjectView::parse(nestedObjects(kMax));
    // Each step overwrites the view with its own child, so a child must stay usable once its
    // parent view is gone. After kMax steps v is the innermost, empty object.
    for (int level = 0; level < kMax; ++level) v = v.object("a");
    EXPECT_TRUE(v.ok());
    EXPECT_TRUE(v.keys().empty());
}

TEST(JsonObjectView, ParsesHugeInput) {
    const std::string big(4 << 20, 'g');
    std::string list = "[";
    for (int i = 0; i < 100000; ++i) list += std::to_string(i) + ",";
    // The loop leaves a trailing comma, which becomes the closing bracket.
    list.back() = ']';
    const auto v = JsonObjectView::parse("{\"big\":\"" + big + "\",\"list\":" + list + "}");
    ASSERT_TRUE(v.ok()) << v.error();
    std::string text;
    std::vector<int64_t> values;
    ASSERT_TRUE(v.readText("big", text));
    EXPECT_EQ(text.size(), big.size());
    ASSERT_TRUE(v.readIntList("list", values));
    ASSERT_EQ(values.size(), 100000u);
    EXPECT_EQ(values.back(), 99999);
}
