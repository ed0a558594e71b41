// Floating-point to_chars/from_chars on the C library, for a C++ library that lacks them. The
// functions live in their own namespace so a native test can hold them against the standard ones;
// they enter std only where the library has none (libc++ before 14).
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace pel_charconv {

inline float parseC(const char* text, char** end, float*) { return std::strtof(text, end); }
inline double parseC(const char* text, char** end, double*) { return std::strtod(text, end); }

// The shortest text that reads back to `value`, as the standard's to_chars(first, last, value).
template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    std::string out;
    if (std::signbit(value)) out += '-';
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += "inf";
    } else if (value == 0) {
        out += '0';
    } else {
        const T magnitude = std::fabs(value);
        char sci[64] = {};
        // Correctly rounded to P digits is the nearest P-digit decimal; the first P that reads
        // back is the shortest, and it has no trailing zero (P - 1 digits would read back too).
        for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(magnitude));
            if (parseC(sci, nullptr, static_cast<T*>(nullptr)) == magnitude) break;
        }
        std::string mantissa;
        const char* p = sci;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') mantissa += *p;
        const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
        const int count = static_cast<int>(mantissa.size());

        std::string scientific(1, mantissa[0]);
        if (count > 1) scientific += "." + mantissa.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += exp;

        std::string fixed;
        if (exponent >= 0) {
            if (count <= exponent + 1) {
                // A whole number in fixed form is written exactly, as the standard libraries do,
                // not padded with zeros after its shortest digits (240823472, not 240823470).
                char whole[400];
                std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
                fixed = whole;
            } else {
                fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                        mantissa.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        }
        out += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (static_cast<std::ptrdiff_t>(out.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc{}};
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last) return false;
        const char c = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (c != *word) return false;
    }
    return true;
}

// The standard's from_chars(first, last, value, fmt) for fixed, scientific and general.
template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value, std::chars_format fmt) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (startsWithWord(p, last, "inf")) {
        p += 3;
        if (startsWithWord(p, last, "inity")) p += 5;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc{}};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc{}};
    }
    int digits = 0;
    while (p != last && isDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && isDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    const bool mayScientific = (fmt & std::chars_format::scientific) != std::chars_format{};
    const bool mayFixed = (fmt & std::chars_format::fixed) != std::chars_format{};
    bool exponent = false;
    if (mayScientific && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
            exponent = true;
        }
    }
    if (mayScientific && !mayFixed && !exponent) return {first, std::errc::invalid_argument};
    const std::string text(first, p);
    errno = 0;
    const T read = parseC(text.c_str(), nullptr, static_cast<T*>(nullptr));
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc{}};
}

}  // namespace pel_charconv

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return pel_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return pel_charconv::shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return pel_charconv::parse(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return pel_charconv::parse(first, last, value, fmt);
}
}  // namespace std
#endif
