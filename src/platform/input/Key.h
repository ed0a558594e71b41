#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pel {

// The keys the game reads. Values are dense from 0 so they can index tables.
enum class Key : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Escape,
    Space,
    Enter,
};

inline constexpr int kKeyCount = static_cast<int>(Key::Enter) + 1;

// Names as the headless driver's commands spell them: "A".."Z", "0".."9", "UpArrow", "DownArrow",
// "LeftArrow", "RightArrow", "Escape", "Space", "Enter". Matching is exact (case-sensitive), so a
// name round-trips through keyName.
std::optional<Key> keyFromName(std::string_view name);
// "" for a value outside the enum.
std::string_view keyName(Key key);

}  // namespace pel
