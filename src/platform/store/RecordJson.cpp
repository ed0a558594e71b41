/*
 * Reads single fields for fromJson(): each function asks the view for a key in its widest type,
 * then narrows the result to the field's type. A failed read or a value that does not fit gives
 * zero, false or empty, so one bad field never stops the others from loading.
 */
#include "platform/store/RecordJson.h"

#include "platform/store/NumberText.h"

namespace pel::detail {

int64_t readJsonInt(const JsonObjectView& view, std::string_view key, int64_t min, int64_t max) {
    // Out-of-range numbers are not clamped: with limits -128 to 127, 300 reads as 0 and not as
    // 127.
    int64_t v = 0;
    return view.readInt(key, v) && v >= min && v <= max ? v : 0;
}

float readJsonFloat(const JsonObjectView& view, std::string_view key) {
    double d = 0;
    float f = 0;
    return view.readDouble(key, d) && nearestFloat(d, f) ? f : 0.f;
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
    // Clearing matters when a record is reused, as its earlier text would otherwise survive a
    // missing key.
    if (!view.readText(key, out)) out.clear();
}

void readJsonIntList(const JsonObjectView& view, std::string_view key, std::vector<int>& out) {
    out.clear();
    std::vector<int64_t> wide;
    if (!view.readIntList(key, wide)) return;
    out.reserve(wide.size());
    // A zero takes the place of an element that does not fit, so later elements keep their index:
    // 7, 5000000000, 9 reads as 7, 0, 9.
    for (const int64_t v : wide) out.push_back(std::in_range<int>(v) ? static_cast<int>(v) : 0);
}

void readJsonFloatList(const JsonObjectView& view, std::string_view key, std::vector<float>& out) {
    out.clear();
    std::vector<double> wide;
    if (!view.readDoubleList(key, wide)) return;
    out.reserve(wide.size());
    for (const double d : wide) {
        float f = 0;
        out.push_back(nearestFloat(d, f) ? f : 0.f);
    }
}

void readJsonTextList(const JsonObjectView& view, std::string_view key, std::vector<std::string>& out) {
    if (!view.readTextList(key, out)) out.clear();
}

}  // namespace pel::detail
