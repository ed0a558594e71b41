/*
 * Checks the text JsonWriter produces, first the quoting of single strings and then whole objects
 * built member by member. Expected results are exact bytes, so escapes, member order and number
 * format all count.
 */
#include <gtest/gtest.h>

#include "platform/store/JsonObjectView.h"
#include "platform/store/JsonWriter.h"

using namespace pel;

TEST(JsonWriter, EscapesTextAndReplacesBytesThatAreNotUtf8) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string quoted;
    };
    // Quotes, backslashes and control characters below 0x20 are escaped, while 0x7f and the slash
    // pass through. Broken UTF-8 gives one replacement per bad byte, so the three-byte surrogate
    // becomes three.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
        {"\x7f/", "\"\x7f/\""},
        {"\xC4\x9F\xF0\x9F\x98\x80", "\"\xC4\x9F\xF0\x9F\x98\x80\""},  // kept as is
        {"a\xff", "\"a" + kReplacement + "\""},
        {"\xC3", "\"" + kReplacement + "\""},                                        // cut short
        {"\xE4\xB8x", "\"" + kReplacement + kReplacement + "x\""},                   // one per byte
        {"\xC0\xAF", "\"" + kReplacement + kReplacement + "\""},                     // overlong
        {"\xED\xA0\x80", "\"" + kReplacement + kReplacement + kReplacement + "\""},  // surrogate
        {"\xF4\x90\x80\x80x", "\"" + kReplacement + kReplacement + kReplacement + kReplacement + "x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        std::string out;
        JsonWriter::appendQuoted(out, c.text);
        EXPECT_EQ(out, c.quoted);
        // The quoted text must also be accepted as a member value by the parser.
        EXPECT_TRUE(JsonObjectView::parse("{\"k\":" + out + "}").ok());
    }
}

TEST(JsonWriter, BuildsOneObjectPerFinish) {
    JsonWriter w;
    EXPECT_EQ(w.finish(), "{}");
    w.addText("cmd", "tap");
    w.addIntList("at", std::vector<int>{3, 4});
    w.addDouble("t", 0.5);
    EXPECT_EQ(w.finish(), "{\"cmd\":\"tap\",\"at\":[3,4],\"t\":0.5}");
    // finish() starts a new object, so the earlier members do not reappear.
    w.addBool("ok", true);
    EXPECT_EQ(w.finish(), "{\"ok\":true}");
}
