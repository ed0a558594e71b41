#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/JsonDepth.h"

namespace pel {

// A parsed JSON object with typed, non-throwing getters, for code that reads JSON without seeing the
// parser. Copies are cheap and share the parsed document.
//
// parse() never throws: empty, truncated or invalid text, a top-level value that is not an object,
// and nesting deeper than kMaxDepth all give a view with ok() == false and a readable error().
// Such a view has no keys and every read fails.
//
// Each read*() returns false, leaving `out` untouched, if the key is missing or holds another type:
// - readInt accepts integers in the int64 range and whole-valued floats (3.0 -> 3), not 3.5;
// - readDouble accepts any number;
// - read*List accepts an array and converts each element as the single read would; an element
//   that does not convert reads as 0 (or empty text), so positions in the list are kept.
class JsonObjectView {
public:
    enum class Type { Missing, Null, Bool, Integer, Float, Text, Array, Object };

    static constexpr int kMaxDepth = kMaxJsonDepth;

    static JsonObjectView parse(std::string_view text);

    JsonObjectView();
    JsonObjectView(const JsonObjectView&);
    JsonObjectView(JsonObjectView&&) noexcept;
    JsonObjectView& operator=(const JsonObjectView&);
    JsonObjectView& operator=(JsonObjectView&&) noexcept;
    ~JsonObjectView();

    bool ok() const { return impl_ != nullptr; }
    const std::string& error() const { return error_; }

    bool has(std::string_view key) const { return typeOf(key) != Type::Missing; }
    Type typeOf(std::string_view key) const;
    // Member names in sorted order.
    std::vector<std::string> keys() const;

    bool readInt(std::string_view key, int64_t& out) const;
    bool readDouble(std::string_view key, double& out) const;
    bool readBool(std::string_view key, bool& out) const;
    bool readText(std::string_view key, std::string& out) const;
    bool readIntList(std::string_view key, std::vector<int64_t>& out) const;
    bool readDoubleList(std::string_view key, std::vector<double>& out) const;
    bool readTextList(std::string_view key, std::vector<std::string>& out) const;
    // The nested object under `key`; not ok() if it is missing or not an object.
    JsonObjectView object(std::string_view key) const;

private:
    struct Impl;

    std::shared_ptr<const Impl> impl_;
    std::string error_;
};

}  // namespace pel
