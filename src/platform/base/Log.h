#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/LogLine.h"

namespace pel {

// `text` with valid UTF-8 kept byte for byte and every other byte replaced by U+FFFD, one for each
// bad byte (overlong forms, surrogates and code points past U+10FFFF count as bad). The log and the
// stored records share this rule, so a text reads the same wherever it ends up.
std::string sanitizedUtf8(std::string_view text);

// Outside text quoted in a log line (a server's reply, a stored name) is cut to a few hundred bytes,
// so a megabyte of it makes a short line. A reply body keeps more than a name or other text.
inline constexpr std::size_t kMaxQuotedBodyBytes = 300;
inline constexpr std::size_t kMaxQuotedTextBytes = 200;
// `text` whole when it has at most `maxBytes` bytes, else its first bytes up to there (never
// splitting a character) and "...[cut, N bytes in all]".
std::string cutText(std::string_view text, std::size_t maxBytes);

// The game's diagnostic lines, kept in order for tests and the headless driver, and echoed to an
// optional sink. Only the newest capacity() lines are kept so a long soak stays bounded. Texts are
// stored byte for byte when they are valid UTF-8; invalid bytes become U+FFFD so the lines can
// always be written out as JSON. Every control character, none excepted (line breaks and tabs
// too), is stored as a visible escape ("\n", "\r", "\t", "\x1b", "\u009b"): a line is always one
// line, and text quoted from outside cannot move a terminal's cursor, retitle it or fake a line of
// its own. Backslashes stay as they are. Not thread-safe: write from the main thread.
class Log {
public:
    static constexpr std::size_t kDefaultCapacity = 10000;
    using Sink = std::function<void(const LogLine&)>;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warn(std::string_view text) { write(LogLevel::Warn, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // The kept lines, oldest first.
    const std::deque<LogLine>& lines() const { return lines_; }
    // The kept lines written since the previous call, oldest first. Lines that fell off the cap
    // before being taken are gone; droppedCount() tells how many lines were ever dropped.
    std::vector<LogLine> takeNew();

    // Called with every line after it is stored. Lines the sink itself writes are stored but not
    // passed back to it, so a sink that logs cannot recurse without end.
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // Every later line has each occurrence of `secret` replaced by "*****" before it is kept or
    // reaches the sink, so a value shared with a server never shows in a log. Empty: ignored.
    void addSecret(std::string secret);
    // `text` with every secret masked as a line would have it, for answers that quote outside text.
    std::string masked(std::string_view text) const;

    // 0 keeps no lines (the sink still sees them). Shrinking drops the oldest lines at once.
    void setCapacity(std::size_t maxLines);
    std::size_t capacity() const { return capacity_; }
    std::uint64_t droppedCount() const { return dropped_; }

private:
    void trim();

    std::deque<LogLine> lines_;
    std::size_t capacity_ = kDefaultCapacity;
    std::uint64_t written_ = 0;  // lines ever written; the next line's sequence number
    std::uint64_t taken_ = 0;    // sequence number up to which takeNew() has handed lines out
    std::uint64_t dropped_ = 0;
    Sink sink_;
    std::vector<std::string> secrets_;
    bool inSink_ = false;
};

}  // namespace pel
