#include "platform/store/JsonWriter.h"

#include <cmath>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/store/NumberText.h"

namespace pel {

namespace {

// Printable ASCII without quote or backslash: a text that is its own JSON string body.
bool isPlainText(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    }
    return true;
}

template <class T>
void appendShortestOrZero(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out.push_back('0');
        return;
    }
    if constexpr (std::is_same_v<T, float>)
        appendShortestFloat(out, value);
    else
        appendShortestDouble(out, value);
}

template <class T, class Append>
void appendList(std::string& out, std::span<const T> values, Append append) {
    out.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out.push_back(',');
        append(out, values[i]);
    }
    out.push_back(']');
}

}  // namespace

void JsonWriter::appendInt(std::string& out, int64_t value) { appendInteger(out, value); }

void JsonWriter::appendFloat(std::string& out, float value) { appendShortestOrZero(out, value); }

void JsonWriter::appendDouble(std::string& out, double value) { appendShortestOrZero(out, value); }

void JsonWriter::appendQuoted(std::string& out, std::string_view text) {
    // Keys and nearly every stored text take this path; it spares the library's set-up per call,
    // which would make a record several times slower to write.
    if (isPlainText(text)) {
        out.reserve(out.size() + text.size() + 2);
        out.push_back('"');
        out.append(text);
        out.push_back('"');
        return;
    }
    // Bad bytes are replaced first, one U+FFFD each as stored records always had them; the
    // library's own replacement folds a cut-short sequence into a single U+FFFD.
    out += nlohmann::json(sanitizedUtf8(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    appendList(text_, values, [](std::string& out, int v) { appendInt(out, v); });
}

void JsonWriter::addFloatList(std::string_view key, std::span<const float> values) {
    beginField(key);
    appendList(text_, values, appendFloat);
}

void JsonWriter::addTextList(std::string_view key, std::span<const std::string> values) {
    beginField(key);
    appendList(text_, values, [](std::string& out, const std::string& v) { appendQuoted(out, v); });
}

std::string JsonWriter::finish() {
    text_.push_back('}');
    std::string out = std::move(text_);
    text_.clear();
    text_.reserve(kInitialCapacity);
    text_.push_back('{');
    return out;
}

}  // namespace pel
