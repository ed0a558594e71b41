/*
 * Turns raw text into log lines that are valid UTF-8 with no control characters, and keeps the
 * newest of them in a bounded queue. A line is repaired, masked and escaped in that order, then
 * stored, and last passed to the sink if one is set. Running counts of lines written and taken
 * give each line a sequence number, from which takeNew() works out what its caller has not yet
 * received.
 */
#include "platform/base/Log.h"

#include <algorithm>

namespace pel {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 if there is none.
std::size_t validSequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
    // 0x80..0xBF cannot start a character, and 0xC0 and 0xC1 could only start overlong forms, so
    // they all fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// Control characters as visible escapes: \n, \r and \t by name, the other C0 codes and DEL as \xHH,
// the C1 codes (U+0080..U+009F, which some terminals obey as well) as \u00HH. `text` is valid UTF-8.
std::string escapedControls(std::string text) {
    const auto isControl = [&](std::size_t i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // In valid UTF-8 0xC2 occurs only as a lead byte, so this test cannot match in the middle
        // of another character.
        return c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    };
    std::size_t first = 0;
    while (first < text.size() && !isControl(first)) ++first;
    if (first == text.size()) return text;

    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(text, 0, first);
    out.reserve(text.size() + 16);
    for (std::size_t i = first; i < text.size(); ++i) {
        if (!isControl(i)) {
            out += text[i];
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == 0xC2) {
            const auto code = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string sanitizedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = validSequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so the next may still start a character: E2 82 41 gives
            // two replacements and then "A".
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

std::string cutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte left out. With "abcé" (5 bytes) and a limit of 4 it is the
    // second byte of é, so the cut moves back to 3.
    std::size_t end = maxBytes;
    // Back off over continuation bytes to the start of the character the cut falls in (at most three).
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k) --end;
    return std::string(text.substr(0, end)) + "...[cut, " + std::to_string(text.size()) + " bytes in all]";
}

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::addSecret(std::string secret) {
    // An empty secret would match at every position, and the loop in masked() would never end.
    if (!secret.empty() && std::find(secrets_.begin(), secrets_.end(), secret) == secrets_.end())
        secrets_.push_back(std::move(secret));
}

std::string Log::masked(std::string_view text) const {
    std::string out(text);
    for (const std::string& secret : secrets_) {
        // The search resumes after the five asterisks, so a secret such as "*" does not match its
        // own mask again.
        for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 5))
            out.replace(at, secret.size(), "*****");
    }
    return out;
}

void Log::write(LogLevel level, std::string_view text) {
    // Masking comes before escaping because a secret holding a line break or tab would no longer
    // match once that is escaped.
    LogLine line{level, escapedControls(masked(sanitizedUtf8(text)))};
    ++written_;
    if (!sink_ || inSink_) {
        lines_.push_back(std::move(line));
        trim();
        return;
    }
    // The queue gets a copy: trim() may drop it at once when the capacity is 0, and lines the sink
    // writes may push it out, while `line` stays valid for the sink.
    lines_.push_back(line);
    trim();
    // Reset even if the sink throws, so later lines still reach it.
    struct SinkScope {
        bool& flag;
        explicit SinkScope(bool& f) : flag(f) { flag = true; }
        ~SinkScope() { flag = false; }
    } scope(inSink_);
    sink_(line);
}

std::vector<LogLine> Log::takeNew() {
    // Sequence number of the oldest kept line. With 12 written, 10 kept and 9 taken it is 2, so
    // copying starts at index 7 and returns the last three.
    const std::uint64_t firstKept = written_ - lines_.size();
    const std::uint64_t from = std::max(taken_, firstKept);
    std::vector<LogLine> out(lines_.begin() + static_cast<std::ptrdiff_t>(from - firstKept), lines_.end());
    taken_ = written_;
    return out;
}

void Log::setCapacity(std::size_t maxLines) {
    capacity_ = maxLines;
    trim();
}

void Log::trim() {
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

}  // namespace pel
