/*
 * Turns the game's compact texts into numbers, lists, colours and random draws, and formats values
 * for display. The list and range readers all split with stringToArray and convert each piece with
 * stringToInt or stringToFloat, so their rule that malformed text reads as 0 carries through to
 * level values. Randomness comes from the caller's Random, and the one piece of shared state is
 * the reachability flag. The node helpers at the end only request destruction.
 */
#include "core/ZbFunc.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/base/Random.h"
#include "platform/scene/SceneNode.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace pel {

namespace {

// Atomic, so one thread may report while another reads. Relaxed order is enough because no other
// data is published through the flag.
std::atomic<bool> internetReachable{true};

// from_chars takes no leading '+'; accept one in front of the digits, not in front of a sign.
std::string_view withoutPlus(std::string_view str) {
    // "+5" becomes "5", while "+-5" and a lone "+" keep their plus and are then refused by
    // from_chars, reading as 0. The size test also guards the access to str[1].
    if (str.size() > 1 && str.front() == '+' && str[1] != '-' && str[1] != '+') str.remove_prefix(1);
    return str;
}

template <class T>
std::vector<T> parsePieces(std::string_view str, std::string_view delimiter, T (*parse)(std::string_view)) {
    std::vector<T> out;
    // Empty pieces are parsed too and give 0, so later values keep their positions: "1;;3" yields
    // 1, 0, 3.
    for (const std::string& piece : ZbFunc::stringToArray(str, delimiter)) out.push_back(parse(piece));
    return out;
}

}  // namespace

std::vector<std::string> ZbFunc::stringToArray(std::string_view str, std::string_view delimiter) {
    std::vector<std::string> out;
    if (str.empty()) return out;
    if (delimiter.size() != 1) {
        out.emplace_back(str);
        return out;
    }
    const char mark = delimiter.front();
    // Drops one mark only: "a;;" becomes "a;" and still gives "a" and an empty piece.
    if (str.back() == mark) str.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = str.find(mark, start);
        if (at == std::string_view::npos) {
            out.emplace_back(str.substr(start));
            return out;
        }
        out.emplace_back(str.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> ZbFunc::stringToArray(std::string_view str) {
    std::vector<std::string> out;
    for (const char ch : str) {
        // UTF-8 continuation bytes have the form 10xxxxxx and join the piece begun by their lead
        // byte. A text that starts with such a byte still opens a piece, so back() below is never
        // called on an empty vector.
        const bool continuation = (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
        if (out.empty() || !continuation) out.emplace_back();
        out.back() += ch;
    }
    return out;
}

std::vector<int> ZbFunc::stringToIntArray(std::string_view str, std::string_view delimiter) {
    return parsePieces<int>(str, delimiter, &ZbFunc::stringToInt);
}

std::vector<float> ZbFunc::stringToFloatArray(std::string_view str, std::string_view delimiter) {
    return parsePieces<float>(str, delimiter, &ZbFunc::stringToFloat);
}

int ZbFunc::addClamped(int a, int b) {
    // Summed in 64 bits, where two ints cannot overflow: the largest int plus 1 is clamped back to
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ZbFunc::stringToInt(std::string_view str) {
    str = withoutPlus(str);
    int value = 0;
    const auto [end, ec] = std::from_chars(str.data(), str.data() + str.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end check is what
    // refuses "12a". Empty and out-of-range texts come back as an error code.
    if (ec != std::errc() || end != str.data() + str.size()) return 0;
    return value;
}

float ZbFunc::stringToFloat(std::string_view str) {
    str = withoutPlus(str);
    float value = 0.f;
    const auto [end, ec] = std::from_chars(str.data(), str.data() + str.size(), value,
                                           std::chars_format::fixed | std::chars_format::scientific);
    // from_chars also accepts "inf" and "nan", hence the finite check.
    if (ec != std::errc() || end != str.data() + str.size() || !std::isfinite(value)) return 0.f;
    return value;
}

std::string ZbFunc::intToString(int value) { return std::to_string(value); }

// Works on the magnitude and puts the sign back at the end. For -2050000 the unit is M, tenths is
// 2050000 / 100000 = 20, and as its last digit is 0 the text is "-2M" with no decimal.
std::string ZbFunc::moneyText(int value, bool bigNumbers) {
    // Widened first, so the size of the smallest int has a positive form.
    const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    if (!bigNumbers || magnitude < kBigNumberFrom) return std::to_string(value);
    struct Unit {
        std::int64_t size;
        char mark;
    };
    constexpr Unit kUnits[] = {{1000000000, 'B'}, {1000000, 'M'}, {1000, 'K'}};
    Unit unit = kUnits[2];
    // Largest unit first; otherwise 1000000 would match K and read "1000K".
    for (const Unit& u : kUnits)
        if (magnitude >= u.size) {
            unit = u;
            break;
        }
    const std::int64_t tenths = magnitude / (unit.size / 10);
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
    text += unit.mark;
    return text;
}

// Tries the range form, then the list, then a single number. "3_7" draws 3 to 6, and pieces after
// the second are ignored. "5_" loses its trailing mark, counts as one piece, and then reads as 0
// because the whole text is not a number.
int ZbFunc::zbLevelValue(Random& rng, std::string_view valueStr, int minimum, int maximum) {
    const std::vector<std::string> range = stringToArray(valueStr, "_");
    if (range.size() > 1) return rng.range(stringToInt(range[0]), stringToInt(range[1]));
    const std::vector<std::string> list = stringToArray(valueStr, ",");
    if (list.size() < 2) {
        if (valueStr.empty()) return (minimum != -1 && maximum != -1) ? rng.range(minimum, maximum) : 0;
        return stringToInt(valueStr);
    }
    // The upper bound of the int draw is exclusive, so the list size itself is never drawn as an
    // index.
    return stringToInt(list[static_cast<std::size_t>(rng.range(0, static_cast<int>(list.size())))]);
}

float ZbFunc::zbLevelValueFloat(Random& rng, std::string_view valueStr, float minimum, float maximum) {
    // A minus sign is always taken as the range mark: "-2" splits into an empty piece and "2", and
    // so draws between 0 and 2.
    const std::vector<std::string> range = stringToArray(valueStr, "-");
    if (range.size() > 1) return rng.range(stringToFloat(range[0]), stringToFloat(range[1]));
    const std::vector<std::string> list = stringToArray(valueStr, ",");
    if (list.size() < 2) {
        if (valueStr.empty()) return (minimum != -1.f && maximum != -1.f) ? rng.range(minimum, maximum) : 0.f;
        return stringToFloat(valueStr);
    }
    return stringToFloat(list[static_cast<std::size_t>(rng.range(0, static_cast<int>(list.size())))]);
}

int ZbFunc::percent(float value1, float value2) {
    if (value2 == 0.f) return 0;
    const float quotient = value1 * 100.f / value2;
    // Tested before the bounds, since a NaN fails both comparisons and would reach the cast.
    if (std::isnan(quotient)) return 0;
    // 2^31 is exact in float; INT_MAX is not.
    if (quotient >= 2147483648.f) return INT_MAX;
    // Strictly less, because -2^31 itself fits in an int.
    if (quotient < -2147483648.f) return INT_MIN;
    return static_cast<int>(quotient);
}

std::string ZbFunc::printUI_int(int value) { return value == 0 ? std::string() : std::to_string(value); }

// Chosen at compile time. Android is tested ahead of Linux because its compilers define __linux__
// as well.
std::string ZbFunc::platform_String() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

bool ZbFunc::isInternet() { return internetReachable.load(std::memory_order_relaxed); }

void ZbFunc::setInternetReachable(bool reachable) { internetReachable.store(reachable, std::memory_order_relaxed); }

std::string ZbFunc::newUserLocalID(Random& rng) {
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    return newUserLocalID(rng, std::chrono::duration_cast<std::chrono::seconds>(since1970).count());
}

std::string ZbFunc::newUserLocalID(Random& rng, std::int64_t secondsSince1970) {
    // Unsigned so that the id never carries a sign, even past 2038.
    const auto seconds = static_cast<std::uint32_t>(secondsSince1970 < 0 ? 0 : secondsSince1970);
    // The upper bound is exclusive, so the suffix always has six digits: 100 seconds and a draw of
    // 123456 give "100123456".
    return std::to_string(seconds) + std::to_string(rng.range(100000, 900000));
}

Color ZbFunc::stringToColor(std::string_view str) {
    std::string text(str);
    if (text.size() == 6) text.insert(text.begin(), '#');
    return parseHtmlColor(text).value_or(Color{0.f, 0.f, 0.f, 0.f});
}

Color ZbFunc::randomColor(Random& rng) { return HSVtoRGB_Color(rng.range(0.f, 1.f), 1.f, 1.f); }

Color ZbFunc::HSVtoRGB_Color(float H, float S, float V) {
    // Keeps the fractional part, so -0.25 becomes 0.75; an infinite or NaN hue counts as 0.
    const float hue = std::isfinite(H) ? H - std::floor(H) : 0.f;
    const float scaled = hue * 6.f;
    int sector = static_cast<int>(scaled);
    // Taken before the sector wraps: if scaled rounds up to 6, f is 0 and the result is the colour
    // of hue 0, not a jump.
    const float f = scaled - static_cast<float>(sector);
    sector %= 6;  // a hue just below 1 can round up to 6
    const float p = V * (1.f - S);
    const float q = V * (1.f - S * f);
    const float t = V * (1.f - S * (1.f - f));
    switch (sector) {
    case 0: return Color{V, t, p, 1.f};
    case 1: return Color{q, V, p, 1.f};
    case 2: return Color{p, V, t, 1.f};
    case 3: return Color{p, q, V, 1.f};
    case 4: return Color{t, p, V, 1.f};
    default: return Color{V, p, q, 1.f};
    }
}

Vec3 ZbFunc::vectorIntToFloat(const glm::ivec3& v) { return Vec3(v); }

void ZbFunc::zbDestroyObject(SceneNode* node) {
    if (node) node->destroy();
}

void ZbFunc::zbDestroyAllChiledObjects(SceneNode* node) {
    // No child equals a null sample, so none is spared.
    zbDestroyAllChiledObjects_andNotDestroySample(node, nullptr);
}

void ZbFunc::zbDestroyAllChiledObjects_andNotDestroySample(SceneNode* node, const SceneNode* sample) {
    if (!node) return;
    // destroy() only marks, so the child list stays intact while we walk it.
    for (SceneNode* child : node->children())
        if (child != sample) child->destroy();
}

}  // namespace pel
