/*
 * Converts between keys and their command names through one table indexed by the key's value.
 */
#include "platform/input/Key.h"

#include <array>

namespace pel {

namespace {

// Order must match the Key enum. A missing name would still compile, shifting later names and
// leaving an empty one at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D",       "E",         "F",         "G",          "H",      "I",     "J",     "K",
    "L", "M", "N", "O",       "P",         "Q",         "R",          "S",      "T",     "U",     "V",
    "W", "X", "Y", "Z",       "0",         "1",         "2",          "3",      "4",     "5",     "6",
    "7", "8", "9", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Escape", "Space", "Enter",
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view keyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace pel
