#include "platform/store/RecordJson.h"

#include <charconv>
#include <cmath>

namespace pel::detail {

namespace {

// Nearest float to a parsed number. Narrowing the double directly rounds twice and misses for a few
// values (7.038531e-26f comes back one step off); going through the double's shortest text reads the
// number the way it was written. Values beyond the float range (and underflows) do not fit.
bool floatFromDouble(double d, float& out) {
    if (!std::isfinite(d)) return false;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, d);
    float f = 0;
    const auto read = std::from_chars(buf, written.ptr, f);
    if (read.ec != std::errc{}) return false;
    out = f;
    return true;
}

} // namespace

int64_t readJsonInt(const JsonObjectView& view, std::string_view key, int64_t min, int64_t max) {
    int64_t v = 0;
    return view.readInt(key, v) && v >= min && v <= max ? v : 0;
}

float readJsonFloat(const JsonObjectView& view, std::string_view key) {
    double d = 0;
    float f = 0;
    return view.readDouble(key, d) && floatFromDouble(d, f) ? f : 0.f;
}

double readJsonDouble(const JsonObjectView& view, std::string_view key) {
    double d = 0;
    return view.readDouble(key, d) ? d : 0.0;
}

bool readJsonBool(const JsonObjectView& view, std::string_view key) {
    bool b = false;
    return view.readBool(key, b) && b;
}

void readJsonText(const JsonObjectView& view, std::string_view key, std::string& out) {
    if (!view.readText(key, out)) out.clear();
}

void readJsonIntList(const JsonObjectView& view, std::string_view key, std::vector<int>& out) {
    out.clear();
    std::vector<int64_t> wide;
    if (!view.readIntList(key, wide)) return;
    out.reserve(wide.size());
    for (const int64_t v : wide) out.push_back(std::in_range<int>(v) ? static_cast<int>(v) : 0);
}

void readJsonFloatList(const JsonObjectView& view, std::string_view key, std::vector<float>& out) {
    out.clear();
    std::vector<double> wide;
    if (!view.readDoubleList(key, wide)) return;
    out.reserve(wide.size());
    for (const double d : wide) {
        float f = 0;
        out.push_back(floatFromDouble(d, f) ? f : 0.f);
    }
}

void readJsonTextList(const JsonObjectView& view, std::string_view key, std::vector<std::string>& out) {
    if (!view.readTextList(key, out)) out.clear();
}

} // namespace pel::detail
