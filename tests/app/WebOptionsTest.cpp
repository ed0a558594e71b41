/*
 * Checks how the web page's flags become options: parseWebOptions takes the whole argument list
 * and gives either a filled result or an empty one with the reason written to why. One test reads
 * a full and an empty list, the other a table of lists that must be refused.
 */
#include "app/WebOptions.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(WebOptions, ThePageFlagsAreReadWhole) {
    std::string why;
    const auto o = parseWebOptions({"--autoplay", "--seed", "18446744073709551615", "--level", "12", "--store",
                                    "kill-test_3", "--fill", "0.5"},
                                   &why);
    ASSERT_TRUE(o) << why;
    EXPECT_TRUE(o->autoplay);
    // 2^64 - 1, the largest seed 64 bits hold; one more is refused below rather than wrapping to
    // 0.
    EXPECT_EQ(o->seed, 18446744073709551615ull);
    EXPECT_EQ(o->level, 12);
    EXPECT_EQ(o->store, "kill-test_3");
    EXPECT_EQ(o->fill, 0.5f);
    const auto plain = parseWebOptions({}, &why);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->store, "main");
    // Flags not given stay unset, which differs from being given as 0.
    EXPECT_FALSE(plain->seed || plain->level || plain->fill);
}

TEST(WebOptions, AnythingElseIsRefusedWithTheReason) {
    const std::vector<std::vector<std::string>> refused = {
        {"--seed", "-1"},          {"--seed", "0x10"},          {"--seed", "18446744073709551616"},
        {"--level", "10000"},      {"--level", "1.5"},          {"--store", ""},
        {"--store", "../x"},       {"--store", "a b"},          {"--store", std::string(33, 'a')},
        {"--fill", "nan"},         {"--fill", "1.01"},          {"--fill", "-0.1"},
        {"--seed"},                {"--bogus"},                 {"--internet-send"},
        {"--server", "file:///etc/passwd"},
    };
    for (const auto& args : refused) {
        std::string why;
        EXPECT_FALSE(parseWebOptions(args, &why)) << args[0];
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace pel
