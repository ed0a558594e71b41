#pragma once
#include <string>

namespace pel {

// The built-in palette table: one row per picture, rows ending with "*" and fields separated by
// ";". Field 0 is the picture name, field 4 its five-colour palette ("#RRGGBB" five times); the
// fields between are earlier palettes and tags, kept but not read. A name may occur twice.
struct PaletteTable {
    PaletteTable() = delete;

    static constexpr int kRowCount = 90;
    static constexpr int kFieldCount = 5;

    static const std::string& text();
};

}  // namespace pel
