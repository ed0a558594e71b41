#pragma once
#include <string>

namespace pel {

// Floating-point numbers as record text. The only file of the store that formats or parses them:
// a library without floating-point to_chars/from_chars needs a stand-in here and nowhere else.

// Appends the shortest text that reads back to the same value (1.8f -> "1.8", 100.f -> "100",
// 1e20f -> "1e+20"). The value must be finite.
void appendShortestFloat(std::string& out, float value);
void appendShortestDouble(std::string& out, double value);

// The float a reader of `value`'s shortest text gets. Narrowing the double directly rounds twice
// and misses for a few values (7.038531e-26f comes back one step off). False for values beyond the
// float range, underflows to zero and non-finite values.
bool nearestFloat(double value, float& out);

} // namespace pel
