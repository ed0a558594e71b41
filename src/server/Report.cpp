#include "server/Report.h"

#include <sodium.h>

#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>

namespace pel::server {

bool isReportTable(const std::string& table) {
    for (const char* t : kReportTables)
        if (table == t) return true;
    return false;
}

const char* refusalName(Refusal r) {
    switch (r) {
    case Refusal::None: return "none";
    case Refusal::BadForm: return "bad_form";
    case Refusal::Markers: return "markers";
    case Refusal::Table: return "table";
    case Refusal::Pairs: return "pairs";
    }
    return "none";
}

// Hashing both sides first makes the comparison take the same time whatever the lengths.
bool sameSecret(const std::string& a, const std::string& b) {
    unsigned char ha[crypto_generichash_BYTES], hb[crypto_generichash_BYTES];
    crypto_generichash(ha, sizeof ha, reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(hb, sizeof hb, reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    return sodium_memcmp(ha, hb, sizeof ha) == 0;
}

namespace {

bool isWholeNumber(const std::string& text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    return !text.empty() && ec == std::errc() && p == end;
}

ReportCheck refuse(Refusal r, std::string why) {
    ReportCheck c;
    c.refusal = r;
    c.why = std::move(why);
    return c;
}

}  // namespace

ReportCheck checkReport(const FormFields& form, const std::string& marker1, const std::string& marker2) {
    std::vector<const std::string*> markers, names, values;
    const std::string* table = nullptr;
    int tables = 0;
    for (const auto& [name, value] : form) {
        if (name == "zb[]") markers.push_back(&value);
        else if (name == "names[]") names.push_back(&value);
        else if (name == "values[]") values.push_back(&value);
        else if (name == "tb") table = &value, ++tables;
    }
    // Both markers are compared whatever the first gives, so the time says nothing of which failed.
    const bool m1 = markers.size() == 2 && sameSecret(*markers[0], marker1);
    const bool m2 = markers.size() == 2 && sameSecret(*markers[1], marker2);
    if (!(m1 & m2)) return refuse(Refusal::Markers, "wrong markers");
    if (tables != 1 || !isReportTable(*table)) return refuse(Refusal::Table, "unknown table");
    // The game sends each value right after its name; anything else would pair by guesswork.
    bool wantValue = false;
    for (const auto& field : form) {
        const bool isName = field.first == "names[]", isValue = field.first == "values[]";
        if (wantValue ? !isValue : isValue) return refuse(Refusal::Pairs, "names and values do not pair");
        if (isName) wantValue = true;
        if (isValue) wantValue = false;
    }
    if (wantValue) return refuse(Refusal::Pairs, "names and values do not pair");

    ReportCheck c;
    c.report.table = *table;
    nlohmann::json pairs = nlohmann::json::object();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = *names[i];
        const std::string& value = *values[i];
        bool standard = false;
        for (std::size_t k = 0; k < kStandardValues.size(); ++k) {
            if (name != kStandardValues[k].name) continue;
            standard = true;
            if (c.report.standard[k]) return refuse(Refusal::Pairs, "repeated name " + name);
            if (kStandardValues[k].numeric && !isWholeNumber(value))
                return refuse(Refusal::Pairs, name + " is not a whole number");
            c.report.standard[k] = value;
        }
        if (standard) continue;
        if (pairs.contains(name)) return refuse(Refusal::Pairs, "repeated name");
        pairs[name] = value;
    }
    // Values the game sends are not always UTF-8 (a device name may be anything); such bytes are
    // kept as replacement characters in the JSON rather than refusing the report.
    c.report.pairsJson = pairs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return c;
}

long long wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace pel::server
