/*
 * Checks how readWholeNumber sorts a parsed JSON value into Fits, OutOfRange or NotWhole. Every
 * table row is parsed twice, as an ordered and as a plain nlohmann document, and both must give
 * the same result and the same out value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/store/JsonWholeNumber.h"

using namespace pel;

TEST(JsonWholeNumber, SortsNumbersIntoFitsOutOfRangeAndNotWhole) {
    struct Case {
        const char* json;
        WholeNumber result;
        int64_t value;  // when it fits
    };
    // Being whole depends on the value, not the spelling: 3.0 and 1e3 parse as floats yet fit.
    // INT64_MAX is 2^63 - 1, so 2^63 is the first value out of range, whether it is parsed as
    // unsigned or as a float.
    const Case cases[] = {
        {"3", WholeNumber::Fits, 3},
        {"-2", WholeNumber::Fits, -2},
        {"3.0", WholeNumber::Fits, 3},
        {"-0.0", WholeNumber::Fits, 0},
        {"1e3", WholeNumber::Fits, 1000},
        {"9223372036854775807", WholeNumber::Fits, INT64_MAX},
        {"-9223372036854775808", WholeNumber::Fits, INT64_MIN},
        {"9223372036854775808", WholeNumber::OutOfRange, 0},  // unsigned, one past
        {"18446744073709551615", WholeNumber::OutOfRange, 0},
        {"9223372036854775808.0", WholeNumber::OutOfRange, 0},  // 2^63 as a float
        {"-1e19", WholeNumber::OutOfRange, 0},
        {"1e300", WholeNumber::OutOfRange, 0},
        {"3.5", WholeNumber::NotWhole, 0},
        {"-0.25", WholeNumber::NotWhole, 0},
        {"\"3\"", WholeNumber::NotWhole, 0},
        {"true", WholeNumber::NotWhole, 0},
        {"null", WholeNumber::NotWhole, 0},
        {"[3]", WholeNumber::NotWhole, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The driver reads ordered documents, the store plain ones: both must agree.
        const auto ordered = nlohmann::ordered_json::parse(c.json);
        const auto plain = nlohmann::json::parse(c.json);
        // 77 is the value of no row, so an out value written on failure would show.
        int64_t fromOrdered = 77, fromPlain = 77;
        EXPECT_EQ(readWholeNumber(ordered, fromOrdered), c.result);
        EXPECT_EQ(readWholeNumber(plain, fromPlain), c.result);
        const int64_t expected = c.result == WholeNumber::Fits ? c.value : 77;  // untouched otherwise
        EXPECT_EQ(fromOrdered, expected);
        EXPECT_EQ(fromPlain, expected);
    }
}
