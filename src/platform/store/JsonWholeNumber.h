#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace pel {

enum class WholeNumber {
    Fits,        // read into out
    OutOfRange,  // a whole number beyond the int64 range
    NotWhole,    // a fraction (3.5), or no number at all
};

// A parsed JSON value read as a whole number: integers, and whole-valued floats (3.0 -> 3), as some
// writers put every number that way. `Json` is any nlohmann::basic_json (the store reads plain
// documents, the driver ordered ones); as a template this header needs no parser include.
template <class Json>
WholeNumber readWholeNumber(const Json& v, int64_t& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.template get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return WholeNumber::OutOfRange;
        out = static_cast<int64_t>(u);
        return WholeNumber::Fits;
    }
    if (v.is_number_integer()) {
        out = v.template get<int64_t>();
        return WholeNumber::Fits;
    }
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return WholeNumber::NotWhole;
        // 2^63 is exact in a double; the int64 range is [-2^63, 2^63).
        constexpr double kLimit = 9223372036854775808.0;
        if (d < -kLimit || d >= kLimit) return WholeNumber::OutOfRange;
        out = static_cast<int64_t>(d);
        return WholeNumber::Fits;
    }
    return WholeNumber::NotWhole;
}

}  // namespace pel
