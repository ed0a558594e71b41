#pragma once
#include <string_view>

namespace pel {

// The built-in list of levels, one entry per level in play order. Entries end with "*" and fields
// with ";": picture name; pieces per row; pieces per column; total pieces; dispatch order and
// table texture (range strings); "Room" or "Background"; room index; EnumGameplayingFormat;
// EnumPiciesShapeType; the room's wall pictures ("," separated); the wall panel of this puzzle.
// Empty fields are written as nothing between the separators.
struct LevelCatalogue {
    LevelCatalogue() = delete;

    static constexpr int kEntryCount = 49;
    static constexpr int kFieldCount = 12;

    static std::string_view text();
};

}  // namespace pel
