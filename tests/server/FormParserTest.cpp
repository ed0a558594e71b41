/*
 * Checks that parseForm undoes encodeForm for any byte, keeps fields in order with repeated names,
 * and refuses a whole body for one bad percent escape.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/FormParser.h"

namespace pel::server {
namespace {

TEST(FormParser, EveryByteSurvivesEncodingInNameAndValue) {
    std::string all;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const FormFields sent{{all, all}, {"names[]", all}};
    const auto got = parseForm(encodeForm(sent));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, sent);
}

TEST(FormParser, ReadsWhatFormEncodersWrite) {
    struct Case {
        const char* body;
        FormFields want;
    };
    const Case cases[] = {
        {"a=1+2", {{"a", "1 2"}}},                                     // "+" is a space
        {"a=1%2B2", {{"a", "1+2"}}},                                   // an encoded "+" stays one
        {"a=%41%62%7e", {{"a", "Ab~"}}},                               // either case of hex
        {"names[]=x&values[]=&names[]=x&values[]=", {{"names[]", "x"}, {"values[]", ""}, {"names[]", "x"}, {"values[]", ""}}},
        {"a&b=", {{"a", ""}, {"b", ""}}},                              // empty values, with or without "="
        {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},                       // empty fields carry nothing
        {"a=x=y", {{"a", "x=y"}}},                                     // only the first "=" splits
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto got = parseForm(c.body);
        // An empty body is a valid form without fields, so even that case must give a result here.
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.want);
    }
}

TEST(FormParser, RefusesBrokenPercentEscapes) {
    // The last body starts with a good field and is still refused: there is no partial result.
    for (const char* body : {"a=%", "a=%4", "a=%zz", "%g1=2", "a=1&b=%4"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(parseForm(body));
    }
}

TEST(FormParser, ASixtyFourKilobyteValueReadsWhole) {
    // A percent sign has to travel as a three-character escape, so 65,536 of them make an encoded
    // body of about 196,608 bytes.
    const std::string big(64 * 1024, '%');
    const auto got = parseForm(encodeForm({{"v", big}}));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ(got->front().second, big);
}

}  // namespace
}  // namespace pel::server
