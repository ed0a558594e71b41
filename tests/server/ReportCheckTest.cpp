/*
 * Feeds checkReport forms made by gameForm, whole or with one thing damaged. A whole form must
 * come back as a table name, the standard values by position and the remaining pairs as JSON text.
 * A damaged one must come back with the kind of refusal that fits the damage. The comparison of
 * secrets is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "server/Report.h"

namespace pel::server {
namespace {

using test::gameForm;
using test::kMarker1;
using test::kMarker2;

// Fixes the expected markers to the fixture's, so a test varies the form alone.
ReportCheck check(const FormFields& form) { return checkReport(form, kMarker1, kMarker2); }

TEST(ReportCheck, TheGamesLevelReportKeepsTypedStandardValuesAndItsPairsAsJson) {
    const ReportCheck c = check(gameForm("pelmora_game_playing", test::levelPairs(4, 1, 37), "p-9"));
    ASSERT_EQ(c.refusal, Refusal::None) << c.why;
    EXPECT_EQ(c.report.table, "pelmora_game_playing");
    // Positions follow the order of the standard values in gameForm, counted from 0: 1 is
    // vl_user_local_id and 2 is vl_versiyon.
    EXPECT_EQ(c.report.standard[1], "p-9");
    EXPECT_EQ(c.report.standard[2], "3");
    const auto pairs = nlohmann::json::parse(c.report.pairsJson);
    // Numbers stay strings in the JSON, and the empty level_other is kept rather than dropped.
    EXPECT_EQ(pairs, (nlohmann::json{{"puzzle_name", "cat"},
                                     {"puzzle_count", "16"},
                                     {"level_no", "4"},
                                     {"level_other", ""},
                                     {"level_status", "1"},
                                     {"level_time", "37"}}));
}

TEST(ReportCheck, TheOpeningHasNoPairsOfItsOwn) {
    const ReportCheck c = check(gameForm("pelmora_app_opening", {}));
    ASSERT_EQ(c.refusal, Refusal::None) << c.why;
    EXPECT_EQ(c.report.pairsJson, "{}");
}

TEST(ReportCheck, RefusesWhatTheGameWouldNotSend) {
    const FormFields good = gameForm("pelmora_rate_us", {{"star_count", "4"}});
    struct Case {
        const char* what;
        FormFields form;
        Refusal want;
    };
    // Each copy gets a single edit. In the good form index 0 is "tb", 1 is the name star_count and
    // 2 is its value "4"; the two markers come last.
    FormFields oneMarker = good, threeMarkers = good, noTable = good, twoTables = good, valueFirst = good,
               extraName = good, wordVersion = good, twice = good;
    oneMarker.pop_back();
    threeMarkers.emplace_back("zb[]", kMarker2);
    noTable.erase(noTable.begin());
    twoTables.emplace_back("tb", "pelmora_rate_us");
    // Puts the value "4" ahead of its name.
    std::swap(valueFirst[1], valueFirst[2]);
    extraName.insert(extraName.begin() + 1, {"names[]", "orphan"});
    // A value sits right after its name, so i + 1 is the version's value; the loop bound keeps
    // that index inside the form.
    for (std::size_t i = 0; i + 1 < wordVersion.size(); ++i)
        if (wordVersion[i].second == "vl_versiyon") wordVersion[i + 1].second = "three";
    // Both star_count pairs are well formed, one with 5 and one with 4; the repeated name alone
    // must cause the refusal.
    twice.insert(twice.begin() + 1, {{"names[]", "star_count"}, {"values[]", "5"}});
    const Case cases[] = {
        {"swapped markers", gameForm("pelmora_rate_us", {}, "p", kMarker2, kMarker1), Refusal::Markers},
        {"a marker one digit off", gameForm("pelmora_rate_us", {}, "p", "24681", kMarker2), Refusal::Markers},
        {"an empty marker", gameForm("pelmora_rate_us", {}, "p", "", kMarker2), Refusal::Markers},
        {"one marker", oneMarker, Refusal::Markers},
        {"three markers", threeMarkers, Refusal::Markers},
        {"an unknown table", gameForm("pelmora_cheats", {}), Refusal::Table},
        {"the blank table", gameForm("blank", {}), Refusal::Table},
        {"no table", noTable, Refusal::Table},
        {"two tables", twoTables, Refusal::Table},
        {"a value before its name", valueFirst, Refusal::Pairs},
        {"a name without a value", extraName, Refusal::Pairs},
        {"a version in words", wordVersion, Refusal::Pairs},
        {"a pair named twice", twice, Refusal::Pairs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReportCheck got = check(c.form);
        EXPECT_EQ(got.refusal, c.want) << got.why;
        // The explanation must not give away the expected marker.
        EXPECT_EQ(got.why.find(kMarker1), std::string::npos);
    }
    // The unedited form passes, so the refusals above come from the edits.
    EXPECT_EQ(check(good).refusal, Refusal::None);
}

TEST(ReportCheck, MarkersComparedWhole) {
    EXPECT_TRUE(sameSecret("24680", "24680"));
    EXPECT_FALSE(sameSecret("24680", "2468"));
    // The explicit length of 6 keeps the NUL in the string. A comparison that stops at NUL would
    // take the two for equal.
    EXPECT_FALSE(sameSecret("24680", std::string("24680\0", 6)));
    EXPECT_FALSE(sameSecret("", "24680"));
}

}  // namespace
}  // namespace pel::server
