/*
 * Turns floating-point numbers into their shortest round-trip text, and narrows a double to a
 * float by way of that same text.
 */
#include "platform/store/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pel {

namespace {

template <class T>
void appendShortest(std::string& out, T value) {
    char buf[32];  // the longest shortest double, "-2.2250738585072014e-308", is 24 characters
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

}  // namespace

void appendShortestFloat(std::string& out, float value) { appendShortest(out, value); }

void appendShortestDouble(std::string& out, double value) { appendShortest(out, value); }

bool nearestFloat(double value, float& out) {
    if (!std::isfinite(value)) return false;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    // Parsed into a local so that a failure leaves out untouched: 1e39 prints as "1e+39", which
    // from_chars reports as out of range for a float.
    float f = 0;
    const auto read = std::from_chars(buf, written.ptr, f);
    if (read.ec != std::errc{}) return false;
    out = f;
    return true;
}

}  // namespace pel
