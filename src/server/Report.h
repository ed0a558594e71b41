#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "server/FormParser.h"

namespace pel::server {

// The four tables the game posts to; anything else is refused.
inline constexpr std::array<const char*, 4> kReportTables = {"pelmora_app_opening", "pelmora_game_playing",
                                                             "pelmora_ads_showing", "pelmora_rate_us"};
bool isReportTable(const std::string& table);

// The eight values every report closes with; the ones marked numeric are kept as integers.
struct StandardValue {
    const char* name;
    bool numeric;
};
inline constexpr std::array<StandardValue, 8> kStandardValues = {{{"vl_platform", false},
                                                                  {"vl_user_local_id", false},
                                                                  {"vl_versiyon", true},
                                                                  {"vl_user_device_date", false},
                                                                  {"vl_versiyon_ilk", true},
                                                                  {"vl_user_other", false},
                                                                  {"vl_acilis_sayisi", true},
                                                                  {"vl_language", false}}};

// One report as it is stored: the standard values in their columns (absent ones empty), the
// report's own pairs as a JSON object.
struct Report {
    std::string table;
    std::array<std::optional<std::string>, kStandardValues.size()> standard;
    std::string pairsJson;
    long long receivedMs = 0;  // wallClockMs() when it arrived
};

enum class Refusal { None, BadForm, Markers, Table, Pairs };
const char* refusalName(Refusal r);

struct ReportCheck {
    Refusal refusal = Refusal::None;
    std::string why;  // for the reply; never holds a marker
    Report report;
};

// Checks a posted form the way the game builds it: "tb", names[]/values[] paired by position,
// the two "zb[]" markers (compared in constant time).
ReportCheck checkReport(const FormFields& form, const std::string& marker1, const std::string& marker2);

bool sameSecret(const std::string& a, const std::string& b);

// Milliseconds since 1970 (UTC) by the system clock: when a report or a tuning change is stamped.
long long wallClockMs();

}  // namespace pel::server
