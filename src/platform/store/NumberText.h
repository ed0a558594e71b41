#pragma once
#include <charconv>
#include <cstdint>
#include <string>

namespace pel {

// Numbers as record text. The store calls to_chars and from_chars only here and in NumberText.cpp:
// a library without their floating-point forms needs a stand-in in that one place.

// Inline: a record has dozens of integers, and a call apiece shows in its write time.
inline void appendInteger(std::string& out, int64_t value) {
    char buf[24];  // "-9223372036854775808" is 20 characters
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Appends the shortest text that reads back to the same value (1.8f -> "1.8", 100.f -> "100",
// 1e20f -> "1e+20"). The value must be finite.
void appendShortestFloat(std::string& out, float value);
void appendShortestDouble(std::string& out, double value);

// The float a reader of `value`'s shortest text gets. Narrowing the double directly rounds twice
// and misses for a few values (7.038531e-26f comes back one step off). False for values beyond the
// float range, underflows to zero and non-finite values.
bool nearestFloat(double value, float& out);

}  // namespace pel
