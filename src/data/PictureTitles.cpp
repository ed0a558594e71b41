/*
 * Maps a built-in picture's file name to the English title shown for it, from one constant table
 * fixed at compile time. Lookup by name is a binary search, while a sweep takes the row count and
 * then asks for the names by index, feeding each name back into the lookup if it wants the title.
 * Nothing is allocated or changed, and the returned views point at string literals, so they stay
 * valid for the whole run.
 */
#include "data/PictureTitles.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pel {

namespace {

// Sorted by file name, for the binary search.
constexpr std::array<std::pair<std::string_view, std::string_view>, 89> kTitles{{
    {"araba1", "Car"},
    {"araba2", "Car II"},
    {"arkeoloji", "Archaeology"},
    {"astronot", "Astronaut"},
    {"bahcedeki_kiz", "Garden Girl"},
    {"bal_kabagi", "Pumpkin"},
    {"balikci", "Fisherman"},
    {"boga_kaplan", "Bull and Tiger"},
    {"bulutlar", "Clouds"},
    {"buyuk_agac", "Big Tree"},
    {"cadi", "Witch"},
    {"cayir", "Meadow"},
    {"christmas1", "Christmas"},
    {"christmas2", "Christmas II"},
    {"christmas3", "Christmas III"},
    {"christmas4", "Christmas IV"},
    {"christmas5", "Christmas V"},
    {"christmas6", "Christmas VI"},
    {"col_evleri", "Desert Houses"},
    {"dag", "Mountain"},
    {"denizalti", "Submarine"},
    {"denizalti2", "Submarine II"},
    {"dere", "Stream"},
    {"dinazor", "Dinosaur"},
    {"dinazor2", "Dinosaur II"},
    {"ev", "House"},
    {"ev2", "House II"},
    {"ev3", "House III"},
    {"evler", "Houses"},
    {"evler2", "Houses II"},
    {"evler3", "Houses III"},
    {"fantastik", "Fantasy"},
    {"fox", "Fox"},
    {"gece", "Night"},
    {"gece2", "Night II"},
    {"geyik", "Deer"},
    {"gezegen", "Planet"},
    {"gezegen2", "Planet II"},
    {"goktasi", "Meteor"},
    {"gunbatimi", "Sunset"},
    {"hipopotam", "Hippo"},
    {"kaktus", "Cactus"},
    {"kamp", "Camp"},
    {"kirmizi", "Red"},
    {"kirmizi_cicek", "Red Flower"},
    {"kirmizi_kule", "Red Tower"},
    {"kiz", "Girl"},
    {"kumsal", "Beach"},
    {"lemur", "Lemur"},
    {"mantarlar", "Mushrooms"},
    {"misir", "Corn"},
    {"mushrooms", "Toadstools"},
    {"neon_evler", "Neon Houses"},
    {"oda", "Room"},
    {"pa_canyon", "Canyon"},
    {"pa_castle", "Castle"},
    {"pa_karela", "Karelia"},
    {"pa_selale", "Waterfall"},
    {"pa_selale2", "Waterfall II"},
    {"pa_space", "Outer Space"},
    {"pa_spring", "Spring"},
    {"pa_valentine", "Valentine"},
    {"pa_wednesday", "Wednesday"},
    {"pa_yeni1", "New Scene 1"},
    {"pa_yeni2", "New Scene 2"},
    {"pa_yeni3", "New Scene 3"},
    {"pa_yeni4", "New Scene 4"},
    {"pa_yeni5", "New Scene 5"},
    {"pa_yeni6", "New Scene 6"},
    {"pa_yeni7", "New Scene 7"},
    {"pa_yeni8", "New Scene 8"},
    {"pa_yeni9", "New Scene 9"},
    {"piramit", "Pyramid"},
    {"rainforest", "Rainforest"},
    {"sari_insanlar", "Yellow People"},
    {"sari_kedi", "Yellow Cat"},
    {"seker", "Candy"},
    {"siyah_kedi", "Black Cat"},
    {"tiger", "Tiger"},
    {"trenyolu", "Railway"},
    {"uzay", "Space"},
    {"uzay_araci", "Spaceship"},
    {"vadi_gecit", "Valley Pass"},
    {"vadi_yol", "Valley Road"},
    {"wed2", "Wednesday II"},
    {"wed3", "Wednesday III"},
    {"yel_degirmeni", "Windmill"},
    {"yilbasi", "New Year"},
    {"yol", "Road"},
}};

}  // namespace

// The match is exact and case-sensitive: "fox" gives "Fox", while "Fox" or "fox.png" gives an
// empty view.
std::string_view PictureTitles::titleOf(std::string_view name) {
    // The comparison is by character code, so a digit sorts before "_" and "_" before lowercase
    // letters: "bal_kabagi" precedes "balikci". A row added out of that order can make the search
    // miss it or its neighbours.
    const auto it = std::lower_bound(kTitles.begin(), kTitles.end(), name,
                                     [](const auto& row, std::string_view key) { return row.first < key; });
    // The search stops at the first row not below the name, which need not be equal: "ev4" lands
    // on "evler" and must be rejected. A name after "yol" reaches the end, which must be tested
    // before it is dereferenced.
    return it != kTitles.end() && it->first == name ? it->second : std::string_view{};
}

// This is the array's declared length, so that number must change with the rows; set too high, it
// would add empty rows at the end and break the sort order.
std::size_t PictureTitles::count() { return kTitles.size(); }

std::string_view PictureTitles::nameAt(std::size_t index) {
    // With 89 rows, index 88 gives "yol" and 89 or more gives an empty view.
    return index < kTitles.size() ? kTitles[index].first : std::string_view{};
}

}  // namespace pel
