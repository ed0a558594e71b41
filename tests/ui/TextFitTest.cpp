/*
 * Checks two text helpers, one that shortens a string and one that breaks it into lines, against
 * tables of input, limit and exact result. Each result is also measured with textfit::charCount,
 * so limits count characters, not bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/TextFit.h"

namespace pel::test {
namespace {

TEST(TextFit, ShortenedCutsWholeCharactersAndEndsInAnEllipsis) {
    struct Case {
        const char* text;
        std::size_t max;
        const char* expected;
    };
    // A limit of 14 keeps 13 characters plus the ellipsis. The last literal is in two pieces
    // because "\x80cdef" would read as one long hex escape.
    for (const Case& c : {Case{"my_photo", 14, "my_photo"}, Case{"exactly_14_chr", 14, "exactly_14_chr"},
                          Case{"a_very_long_player_photo", 14, "a_very_long_p\u2026"},
                          // Two-byte characters are never split.
                          Case{"\u00e7\u00f6l_evleri_\u00e7ok_uzun", 6, "\u00e7\u00f6l_e\u2026"},
                          Case{"abc", 0, ""}, Case{"", 3, ""},
                          // A stray continuation byte stays with the character before it.
                          Case{"ab\x80\x80" "cdef", 3, "ab\x80\x80\u2026"}}) {
        SCOPED_TRACE(c.text);
        const std::string out = textfit::shortened(c.text, c.max);
        EXPECT_EQ(out, c.expected);
        EXPECT_LE(textfit::charCount(out), c.max);
    }
}

TEST(TextFit, WrappedBreaksAtSpacesAndInsideWordsLongerThanALine) {
    struct Case {
        const char* text;
        std::size_t max;
        const char* expected;
    };
    // After abcde and fghij the rest, kl, shares its line with xy: five characters with the space.
    for (const Case& c : {Case{"short", 10, "short"}, Case{"not a PNG or JPEG picture", 10, "not a PNG\nor JPEG\npicture"},
                          Case{"abcdefghijkl xy", 5, "abcde\nfghij\nkl xy"}, Case{"one\ntwo three", 9, "one\ntwo three"},
                          Case{"", 5, ""}}) {
        SCOPED_TRACE(c.text);
        const std::string out = textfit::wrapped(c.text, c.max);
        EXPECT_EQ(out, c.expected);
        std::size_t start = 0;
        // The <= gives an empty text one pass too. Without the min, npos + 1 would wrap start to 0
        // and loop forever.
        while (start <= out.size()) {
            const std::size_t end = std::min(out.find('\n', start), out.size());
            EXPECT_LE(textfit::charCount(std::string_view(out).substr(start, end - start)), c.max);
            start = end + 1;
        }
    }
}

}  // namespace
}  // namespace pel::test
