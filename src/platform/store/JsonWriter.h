#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pel {

// Builds one flat JSON object on a single line: "key":value pairs in call order, no spaces.
//
// Numbers: integers in decimal; floats and doubles in the shortest text that reads back to the
// same value (1.8f -> 1.8, 100.f -> 100). JSON has no NaN or infinity, so those are written as 0.
// Texts: escaped by nlohmann (quotes, backslashes, control characters); valid UTF-8 is kept as is,
// and each byte that is not part of valid UTF-8 becomes U+FFFD by the log's rule, so the output
// always parses again.
class JsonWriter {
public:
    JsonWriter() {
        text_.reserve(kInitialCapacity);
        text_.push_back('{');
    }

    void addInt(std::string_view key, int64_t value);
    void addFloat(std::string_view key, float value);
    void addDouble(std::string_view key, double value);
    void addBool(std::string_view key, bool value);
    void addText(std::string_view key, std::string_view value);
    void addIntList(std::string_view key, std::span<const int> values);
    void addFloatList(std::string_view key, std::span<const float> values);
    void addTextList(std::string_view key, std::span<const std::string> values);

    // Closes the object and hands over its text; the writer starts a new empty object.
    std::string finish();

    // Single-value pieces, for code that builds JSON text by other means.
    static void appendInt(std::string& out, int64_t value);
    static void appendFloat(std::string& out, float value);
    static void appendDouble(std::string& out, double value);
    static void appendQuoted(std::string& out, std::string_view text);

private:
    static constexpr std::size_t kInitialCapacity = 512;  // a typical record fits without regrowing

    void beginField(std::string_view key);

    std::string text_;
};

}  // namespace pel
