/*
 * Checks the level catalogue, one long text in which "*" ends an entry and ";" ends a field,
 * against a table typed in by hand. The text is split with ZbFunc::stringToArray, first into
 * entries and then into fields, and the fields are compared by position. Some tests look at the
 * raw text of chosen entries, others at the split fields, so that both the layout and the values
 * are covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZbFunc.h"
#include "data/LevelCatalogue.h"

using namespace pel;

namespace {

using Fields = std::vector<std::string>;

constexpr char R = 'R';  // Room
constexpr char B = 'B';  // Background

// Every grid is square, so one size stands for both.
struct Row {
    // Not unique: "kirmizi_cicek", "pa_castle" and "pa_yeni6" each occur twice with different
    // sizes, so a row is found by position and not by name.
    const char* name;
    int size;
    char kind;
    // Compared with field 8 of the entry.
    int format;
    // Compared with field 9 of the entry.
    int shape;
};

// Row i describes catalogue entry i, so the order matters: a level added to or moved in the
// catalogue needs the same change here.
const Row kRows[] = {
    {"cadi", 25, R, 1, 1},        {"kirmizi_cicek", 26, R, 1, 2}, {"wed3", 27, R, 1, 1},
    {"pa_space", 23, B, 2, 1},    {"pa_selale2", 28, B, 1, 2},    {"pa_castle", 29, B, 1, 1},
    {"pa_canyon", 24, B, 2, 1},   {"trenyolu", 32, B, 1, 2},      {"oda", 33, B, 1, 1},
    {"boga_kaplan", 25, B, 2, 1}, {"pa_castle", 37, B, 1, 2},     {"balikci", 34, B, 1, 1},
    {"tiger", 40, B, 2, 1},       {"pa_selale", 38, B, 1, 2},     {"kiz", 42, B, 1, 1},
    {"pa_yeni3", 27, B, 2, 1},    {"arkeoloji", 44, B, 1, 2},     {"pa_yeni4", 39, B, 1, 1},
    {"col_evleri", 28, B, 2, 1},  {"kirmizi_cicek", 47, B, 1, 2}, {"pa_karela", 29, B, 2, 1},
    {"hipopotam", 45, B, 1, 2},   {"neon_evler", 44, B, 1, 1},    {"yilbasi", 30, B, 2, 1},
    {"pa_spring", 34, B, 1, 2},   {"christmas4", 37, B, 1, 1},    {"pa_yeni6", 31, B, 2, 1},
    {"pa_yeni1", 46, B, 1, 2},    {"siyah_kedi", 33, B, 1, 1},    {"gece2", 32, B, 2, 1},
    {"geyik", 33, B, 1, 2},       {"pa_yeni6", 34, B, 1, 1},      {"bulutlar", 29, B, 2, 1},
    {"pa_yeni8", 30, B, 1, 2},    {"gece", 33, B, 1, 1},          {"pa_yeni7", 31, B, 2, 1},
    {"fantastik", 37, B, 1, 2},   {"christmas3", 39, B, 1, 1},    {"pa_yeni9", 32, B, 2, 1},
    {"cayir", 41, B, 1, 2},       {"fox", 42, B, 1, 1},           {"kamp", 43, B, 2, 1},
    {"pa_yeni5", 44, B, 1, 2},    {"denizalti2", 45, B, 1, 1},    {"evler3", 32, B, 2, 1},
    {"astronot", 42, B, 1, 2},    {"kirmizi", 43, B, 1, 1},       {"dere", 44, B, 2, 1},
    {"ev3", 40, B, 1, 2},
};

// Splits twice, entries first. The separator at the very end adds no empty last element, while
// empty fields in the middle are kept, which is what makes fixed field positions possible.
std::vector<Fields> entries() {
    std::vector<Fields> out;
    for (const std::string& entry : ZbFunc::stringToArray(LevelCatalogue::text(), "*"))
        out.push_back(ZbFunc::stringToArray(entry, ";"));
    return out;
}

}  // namespace

TEST(LevelCatalogue, HasFortyNineEntriesOfTwelveFieldsEach) {
    const std::string_view text = LevelCatalogue::text();
    // Must stop the test here, since back() on an empty view is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '*');
    const std::vector<std::string> raw = ZbFunc::stringToArray(text, "*");
    ASSERT_EQ(raw.size(), 49u);
    // The literal 49 and the constant are checked separately, so changing the constant along with
    // the text still fails until the test is updated.
    ASSERT_EQ(static_cast<int>(raw.size()), LevelCatalogue::kEntryCount);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(raw[i].back(), ';');
        EXPECT_EQ(ZbFunc::stringToArray(raw[i], ";").size(), static_cast<std::size_t>(LevelCatalogue::kFieldCount));
    }
}

// Picks the first entry, the first one without a room, and the last. In "pa_space" nothing stands
// between the separators of fields 7, 10 and 11, and those empty fields still count towards the
// twelve.
TEST(LevelCatalogue, RoomBackgroundAndLastEntriesKeepTheirWholeText) {
    const std::vector<std::string> raw = ZbFunc::stringToArray(LevelCatalogue::text(), "*");
    ASSERT_EQ(raw.size(), 49u);
    EXPECT_EQ(raw[0], "cadi;25;25;625;1_9;1_9;Room;0;1;1;cadi,kirmizi_cicek,wed3;0;");
    EXPECT_EQ(raw[3], "pa_space;23;23;529;1_9;1_9;Background;;2;1;;;");
    EXPECT_EQ(raw[48], "ev3;40;40;1600;1_9;1_9;Background;;1;2;;;");
}

TEST(LevelCatalogue, TheFirstThreeEntriesShareTheRoomAndFillOnePanelEach) {
    const std::vector<Fields> all = entries();
    ASSERT_EQ(all.size(), 49u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i][6], "Room");
        EXPECT_EQ(all[i][7], "0");
        EXPECT_EQ(ZbFunc::stringToArray(all[i][10], ","), (Fields{"cadi", "kirmizi_cicek", "wed3"}));
        // Field 11 is the panel number, so the three pictures listed in field 10 take panels 0, 1
        // and 2 in entry order.
        EXPECT_EQ(all[i][11], std::to_string(i));
    }
}

TEST(LevelCatalogue, EveryEntryMatchesItsRowOfTheLevelTable) {
    const std::vector<Fields> all = entries();
    // Keeps kRows[i] within the table in the loop below.
    ASSERT_EQ(all.size(), std::size(kRows));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row& row = kRows[i];
        const Fields& f = all[i];
        SCOPED_TRACE(testing::Message() << i << " " << row.name);
        // Fatal, because the checks that follow index up to f[11].
        ASSERT_EQ(f.size(), 12u);
        EXPECT_EQ(f[0], row.name);
        EXPECT_EQ(ZbFunc::stringToInt(f[1]), row.size);
        EXPECT_EQ(ZbFunc::stringToInt(f[2]), row.size);
        // The piece count is derived from the two sides: 25 by 25 gives 625 for the first entry.
        EXPECT_EQ(ZbFunc::stringToInt(f[3]), ZbFunc::stringToInt(f[1]) * ZbFunc::stringToInt(f[2]));
        // 23 and 47 are the smallest and largest sizes in the table, both of them in use.
        EXPECT_GE(ZbFunc::stringToInt(f[1]), 23);
        EXPECT_LE(ZbFunc::stringToInt(f[1]), 47);
        EXPECT_EQ(f[4], "1_9");
        EXPECT_EQ(f[5], "1_9");
        EXPECT_EQ(f[6], row.kind == R ? "Room" : "Background");
        EXPECT_EQ(ZbFunc::stringToInt(f[8]), row.format);
        EXPECT_EQ(ZbFunc::stringToInt(f[9]), row.shape);
        if (row.kind == B) {
            // Background levels have no room: its fields are left empty.
            EXPECT_EQ(f[7], "");
            EXPECT_EQ(f[10], "");
            EXPECT_EQ(f[11], "");
        }
    }
}
