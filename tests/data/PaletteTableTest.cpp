/*
 * Checks the palette table, a text with "*" after each row and ";" between the fields of a row: a
 * picture name, three optional columns and a palette that must be present. Two small predicates
 * define what a column may hold, and the tests apply them to the split rows. Names are compared in
 * order, selected rows as whole text, and the level catalogue is cross-checked so that no picture
 * in it lacks a row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"
#include "data/PaletteTable.h"

namespace pel::test {
namespace {

// Splits the text again on every call and returns its own copies, so the fields taken from a row
// do not depend on a shared list.
std::vector<std::string> rows() { return ZbFunc::stringToArray(PaletteTable::text(), "*"); }

// Five colours, each "#" and six upper-case hexadecimal digits.
bool isPalette(const std::string& s) {
    // Five colours of seven characters each make 35. Checking the length first also means that the
    // loop sees exactly five groups.
    if (s.size() != 35) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        // Positions 0, 7, 14, 21 and 28 must hold "#". Both digit ranges belong to the second
        // branch of the conditional, so lower-case letters are rejected.
        const bool ok = i % 7 == 0 ? ch == '#' : (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
        if (!ok) return false;
    }
    return true;
}

// Empty, "x" or a two-digit tag from 89 to 98.
bool isTag(const std::string& s) {
    // An empty column is valid, as rows may leave any of the three optional columns out.
    if (s.empty() || s == "x") return true;
    // The comparison is by character, not by number, so the digits need their own test: "8:" sorts
    // between "89" and "98" and would pass on range alone.
    return s.size() == 2 && s >= "89" && s <= "98" && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

TEST(PaletteTable, RowsComeInTheirOrderWithFiveWellFormedFields) {
    // Not sorted ("dinazor2" comes before "dinazor", and the "christmas" rows follow "yol"), and
    // "wed3" is listed twice, so the names are compared as a sequence and not as a set.
    const std::vector<std::string> expected = {
        "araba1",        "araba2",       "arkeoloji",     "astronot",   "bahcedeki_kiz", "bal_kabagi",
        "balikci",       "boga_kaplan",  "bulutlar",      "buyuk_agac", "cadi",          "cayir",
        "col_evleri",    "dag",          "denizalti",     "denizalti2", "dere",          "dinazor2",
        "dinazor",       "ev",           "ev2",           "ev3",        "evler",         "evler2",
        "evler3",        "fantastik",    "gece",          "gece2",      "geyik",         "gezegen",
        "gezegen2",      "goktasi",      "gunbatimi",     "hipopotam",  "kaktus",        "kamp",
        "kirmizi_cicek", "kirmizi_kule", "kirmizi",       "kiz",        "lemur",         "kumsal",
        "mantarlar",     "misir",        "neon_evler",    "oda",        "piramit",       "sari_insanlar",
        "sari_kedi",     "seker",        "siyah_kedi",    "trenyolu",   "uzay_araci",    "uzay",
        "vadi_gecit",    "vadi_yol",     "yel_degirmeni", "yilbasi",    "yol",           "christmas1",
        "christmas2",    "christmas3",   "christmas4",    "christmas5", "christmas6",    "mushrooms",
        "tiger",         "rainforest",   "fox",           "pa_canyon",  "pa_castle",     "pa_karela",
        "pa_selale",     "pa_selale2",   "pa_space",      "pa_spring",  "pa_valentine",  "pa_wednesday",
        "pa_yeni1",      "pa_yeni2",     "pa_yeni3",      "pa_yeni4",   "pa_yeni5",      "pa_yeni6",
        "pa_yeni7",      "pa_yeni8",     "pa_yeni9",      "wed3",       "wed2",          "wed3"};
    const std::vector<std::string> all = rows();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(PaletteTable::kRowCount));
    std::vector<std::string> names;
    for (const std::string& row : all) {
        SCOPED_TRACE(row);
        const auto fields = ZbFunc::stringToArray(row, ";");
        // Fatal, since the palette is read from fields[4] next.
        ASSERT_EQ(fields.size(), static_cast<std::size_t>(PaletteTable::kFieldCount));
        names.push_back(fields[0]);
        EXPECT_TRUE(isPalette(fields[4]));
        // Each of the three middle columns is judged alone: one may hold a palette while its
        // neighbour holds a tag or nothing.
        for (int j = 1; j <= 3; ++j) EXPECT_TRUE(isTag(fields[j]) || isPalette(fields[j])) << "field " << j;
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(all[87], all[89]);  // wed3 twice, the same row
}

TEST(PaletteTable, RowsWithEmptyColumnsAndOddValuesKeepTheirWholeText) {
    const std::vector<std::string> all = rows();
    // Only the presence of the rows matters here; their order is covered by the test above.
    const std::set<std::string> present(all.begin(), all.end());
    // The samples cover two empty columns, a two-digit tag after two palettes, three empty columns
    // in a row, and the tag "x". The "balikci" row is two adjacent literals that the compiler
    // joins into one string.
    for (const char* row : {
             "araba1;#8C4F77#F2E3B6#F2C36B#BF6A4B#F2A099;;;#F2C36B#F2E3B6#8C4F77#F2A099#BF6A4B",
             "balikci;#1E91D9#66E4F2#49F2B4#F2F0D5#D95E32;#1E91D9#49F2B4#F28444#D95E32#A6372D;92;"
             "#66E4F2#1E91D9#49F2B4#F2F0D5#D95E32",
             "pa_canyon;;;;#D962A3#F2AD85#F27979#F27294#3A1C59",
             "wed3;#6B8DF2#A2BDF2#DFF2F0#BFA004#F29F05;;x;#6B8DF2#A2BDF2#F29F05#DFF2F0#BFA004",
         })
        EXPECT_TRUE(present.count(row)) << row;
}

// Works in one direction only: a row such as "araba1" may exist without a catalogue entry, but a
// catalogue picture without a row fails.
TEST(PaletteTable, EveryCataloguePictureHasARow) {
    std::set<std::string> names;
    // at(0) throws on an empty split, which fails the test instead of reading past the end.
    for (const std::string& row : rows()) names.insert(ZbFunc::stringToArray(row, ";").at(0));
    for (const std::string& entry : ZbFunc::stringToArray(LevelCatalogue::text(), "*")) {
        const std::string picture = ZbFunc::stringToArray(entry, ";").at(0);
        EXPECT_TRUE(names.count(picture)) << picture;
    }
}

}  // namespace
}  // namespace pel::test
