/*
 * Checks the in-memory Log: which lines it keeps, which it hands out as new, what it passes to a
 * sink, and how it cleans text. A logged line is made printable, stored under a capacity that
 * discards the oldest lines, and given to the sink if one is set. Reading with takeNew() moves a
 * position forward but removes nothing, so the capacity and that position have to stay consistent
 * with each other. The last test covers cutText(), which shortens long text without splitting a
 * character.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"

using namespace pel;

namespace {

std::vector<std::string> texts(const std::vector<LogLine>& lines) {
    std::vector<std::string> out;
    for (const LogLine& l : lines) out.push_back(l.text);
    return out;
}

// lines() yields a deque and takeNew() a vector; this overload lets both be compared with the same
// expected list.
std::vector<std::string> texts(const std::deque<LogLine>& lines) {
    return texts(std::vector<LogLine>(lines.begin(), lines.end()));
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(Log, KeepsLinesInOrderWithTheirLevels) {
    Log log;
    log.info("start");
    log.warn("slow frame");
    log.error("save failed");
    const std::vector<LogLine> expected = {
        {LogLevel::Info, "start"}, {LogLevel::Warn, "slow frame"}, {LogLevel::Error, "save failed"}};
    EXPECT_EQ(std::vector<LogLine>(log.lines().begin(), log.lines().end()), expected);
    EXPECT_EQ(logLevelName(LogLevel::Warn), "warn");
}

TEST(Log, TakeNewReturnsOnlyLinesSinceThePreviousTake) {
    Log log;
    EXPECT_TRUE(log.takeNew().empty());
    log.info("a");
    log.info("b");
    EXPECT_EQ(texts(log.takeNew()), (Texts{"a", "b"}));
    EXPECT_TRUE(log.takeNew().empty());
    log.warn("c");
    EXPECT_EQ(texts(log.takeNew()), (Texts{"c"}));
    EXPECT_EQ(texts(log.lines()), (Texts{"a", "b", "c"}));  // taking does not remove
}

TEST(Log, CapKeepsTheNewestLinesAndCountsDropped) {
    Log log;
    log.setCapacity(3);
    log.info("1");
    log.info("2");
    EXPECT_EQ(texts(log.takeNew()), (Texts{"1", "2"}));
    // With 1 and 2 already taken, five more lines at a capacity of 3 push out 1 to 4. The dropped
    // count includes lines that had been taken.
    for (const char* t : {"3", "4", "5", "6", "7"}) log.info(t);
    EXPECT_EQ(texts(log.lines()), (Texts{"5", "6", "7"}));
    EXPECT_EQ(log.droppedCount(), 4u);
    // 3 and 4 were never taken and are gone; the rest of the untaken lines come out once.
    EXPECT_EQ(texts(log.takeNew()), (Texts{"5", "6", "7"}));
    log.info("8");
    EXPECT_EQ(texts(log.takeNew()), (Texts{"8"}));
    EXPECT_EQ(log.droppedCount(), 5u);

    log.setCapacity(1);
    EXPECT_EQ(texts(log.lines()), (Texts{"8"}));
    EXPECT_EQ(log.droppedCount(), 7u);
    log.setCapacity(0);
    log.info("9");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(log.takeNew().empty());
    EXPECT_EQ(log.droppedCount(), 9u);
}

TEST(Log, SinkSeesEveryLineAndCannotRecurse) {
    Log log;
    log.setCapacity(2);
    std::vector<LogLine> echoed;
    // The nested warn() is what could recurse. It is stored as a fifth line, so with a capacity of
    // 2 three lines are dropped, although the sink saw only four.
    log.setSink([&](const LogLine& line) {
        echoed.push_back(line);
        if (line.text == "loop") log.warn("sink noticed");  // stored, not echoed again
    });
    log.info("one");
    log.error("loop");
    log.info("two");
    log.info("three");
    EXPECT_EQ(texts(echoed), (Texts{"one", "loop", "two", "three"}));  // the cap does not limit the sink
    EXPECT_EQ(echoed[1].level, LogLevel::Error);
    EXPECT_EQ(log.droppedCount(), 3u);
}

TEST(Log, SinkThatThrowsLeavesTheLogWorking) {
    Log log;
    int calls = 0;
    log.setSink([&](const LogLine& line) {
        ++calls;
        if (line.text == "bad") throw std::runtime_error("stderr closed");
    });
    // The exception reaches the caller, but the line is already kept. The second call below shows
    // that the guard against recursion does not stay set after a throw.
    EXPECT_THROW(log.info("bad"), std::runtime_error);
    log.info("after");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(texts(log.lines()), (Texts{"bad", "after"}));
}

TEST(Log, KeepsUtf8ByteForByteAndReplacesInvalidBytes) {
    Log log;
    const std::string turkish =
        "Ayar Numar\xC4\xB1s\xC4\xB1 : \xC3\x87\xC4\x9F\xC5\x9E\xC3\x96\xC3\x9C\xC4\xB0 \xF0\x9F\x98\x80";
    log.info(turkish);
    EXPECT_EQ(log.lines().back().text, turkish);

    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string kBad = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
    };
    // Each invalid byte gets its own replacement, so a sequence cut after two bytes yields two and
    // not one.
    const Case cases[] = {
        {"a\xFFz", "a" + kBad + "z"},
        {"cut \xC4", "cut " + kBad},                      // truncated sequence at the end
        {"\xC0\x80", kBad + kBad},                        // overlong NUL
        {"\xED\xA0\x80", kBad + kBad + kBad},             // UTF-16 surrogate
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},  // above U+10FFFF
        {"\xE2\x82", kBad + kBad},
        {std::string("nul\0ok", 6), "nul\\x00ok"},  // a control character: escaped, see below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        log.warn(c.in);
        EXPECT_EQ(log.lines().back().text, c.out);
    }
}

// Text from a server or a stored record may carry terminal controls: every line is one line of
// plain characters, for the sink as for the kept lines.
TEST(Log, EveryControlCharacterIsAVisibleEscape) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"500\r\nfake: the level is saved", "500\\r\\nfake: the level is saved"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"tab\there", "tab\\there"},
        {"del\x7f", "del\\x7f"},
        {std::string("c1 \xC2\x9B") + "31m and \xC2\x85", "c1 \\u009b31m and \\u0085"},
        {"nbsp\xC2\xA0 \xC3\xA7 stay", "nbsp\xC2\xA0 \xC3\xA7 stay"},
        {"back\\slash \\n", "back\\slash \\n"},  // backslashes stay as they are
        {"bad \xFF\x1b", "bad \xEF\xBF\xBD\\x1b"},
    };
    Log log;
    std::vector<std::string> sunk;
    log.setSink([&](const LogLine& line) { sunk.push_back(line.text); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        log.warn(c.in);
        EXPECT_EQ(log.lines().back().text, c.out);
        EXPECT_EQ(sunk.back(), c.out);
    }
}

TEST(Log, CutTextKeepsShortTextAndCutsLongTextAtACharacter) {
    struct Case {
        std::string in;
        std::size_t maxBytes;
        std::string out;
    };
    const std::string mb(1 << 20, 'x');
    // The limit covers the kept text only, not the note added after it, so a result can be longer
    // than its input. In the third case byte 3 would fall inside a two-byte character, so the cut
    // moves back to 2.
    const Case cases[] = {
        {"short", 5, "short"},
        {"longer", 5, "longe...[cut, 6 bytes in all]"},
        {std::string("ab\xC3\xA7") + "d", 3, "ab...[cut, 5 bytes in all]"},  // not inside the two bytes of a character
        {"a\xF0\x9F\x98\x80", 4, "a...[cut, 5 bytes in all]"},
        {mb, 300, std::string(300, 'x') + "...[cut, 1048576 bytes in all]"},
    };
    for (const Case& c : cases) {
        // The trace is shortened so that the case with 300 kept bytes does not flood a failure
        // message.
        SCOPED_TRACE(c.out.substr(0, 40));
        EXPECT_EQ(cutText(c.in, c.maxBytes), c.out);
    }
}
