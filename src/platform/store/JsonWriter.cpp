#include "platform/store/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace pel {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 if the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF are rejected, as JSON parsers do).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 == 0xE0) { len = 3; lo = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) len = 3;
    else if (b0 == 0xED) { len = 3; hi = 0x9F; }
    else if (b0 >= 0xEE && b0 <= 0xEF) len = 3;
    else if (b0 == 0xF0) { len = 4; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) len = 4;
    else if (b0 == 0xF4) { len = 4; hi = 0x8F; }
    else return 0;
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

template <class T>
void appendShortest(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out.push_back('0');
        return;
    }
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

} // namespace

void JsonWriter::appendInt(std::string& out, int64_t value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void JsonWriter::appendFloat(std::string& out, float value) { appendShortest(out, value); }

void JsonWriter::appendDouble(std::string& out, double value) { appendShortest(out, value); }

void JsonWriter::appendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        // Copy the run of bytes that need no care in one go.
        std::size_t end = i;
        while (end < text.size()) {
            const auto c = static_cast<unsigned char>(text[end]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
            ++end;
        }
        out.append(text.data() + i, end - i);
        i = end;
        if (i == text.size()) break;

        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t len = utf8SequenceLength(text, i);
            if (len == 0) {
                out.append("\xEF\xBF\xBD");  // U+FFFD for a stray byte
                ++i;
            } else {
                out.append(text.data() + i, len);
                i += len;
            }
            continue;
        }
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
        ++i;
    }
    out.push_back('"');
}

void JsonWriter::beginField(std::string_view key) {
    if (text_.size() > 1) text_.push_back(',');
    appendQuoted(text_, key);
    text_.push_back(':');
}

void JsonWriter::addInt(std::string_view key, int64_t value) {
    beginField(key);
    appendInt(text_, value);
}

void JsonWriter::addFloat(std::string_view key, float value) {
    beginField(key);
    appendFloat(text_, value);
}

void JsonWriter::addDouble(std::string_view key, double value) {
    beginField(key);
    appendDouble(text_, value);
}

void JsonWriter::addBool(std::string_view key, bool value) {
    beginField(key);
    text_.append(value ? "true" : "false");
}

void JsonWriter::addText(std::string_view key, std::string_view value) {
    beginField(key);
    appendQuoted(text_, value);
}

void JsonWriter::addIntList(std::string_view key, std::span<const int> values) {
    beginField(key);
    text_.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text_.push_back(',');
        appendInt(text_, values[i]);
    }
    text_.push_back(']');
}

void JsonWriter::addFloatList(std::string_view key, std::span<const float> values) {
    beginField(key);
    text_.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text_.push_back(',');
        appendFloat(text_, values[i]);
    }
    text_.push_back(']');
}

void JsonWriter::addTextList(std::string_view key, std::span<const std::string> values) {
    beginField(key);
    text_.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text_.push_back(',');
        appendQuoted(text_, values[i]);
    }
    text_.push_back(']');
}

std::string JsonWriter::finish() {
    text_.push_back('}');
    std::string out = std::move(text_);
    text_.clear();
    text_.reserve(kInitialCapacity);
    text_.push_back('{');
    return out;
}

} // namespace pel
