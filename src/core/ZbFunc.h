#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Color.h"
#include "platform/math/Math.h"

namespace pel {

class Random;
class SceneNode;

// Stateless helpers shared by the whole game: the separator-delimited texts in which levels,
// palettes and layouts are written, range strings, colours, the anonymous user id, display numbers
// and clearing scene nodes. Nothing here throws: malformed input reads as a defined value, since
// the texts are built-in and a bad one should show up as odd content, not a crash.
struct ZbFunc {
    ZbFunc() = delete;

    // Splits at every `delimiter`, keeping empty pieces; one trailing delimiter is dropped first,
    // so "a;b;" gives two pieces and ";" one empty piece. An empty text gives no pieces. A delimiter
    // that is not exactly one character gives the whole text as one piece.
    static std::vector<std::string> stringToArray(std::string_view str, std::string_view delimiter);
    // One piece per character. Characters are UTF-8 code points, so Turkish letters stay whole.
    static std::vector<std::string> stringToArray(std::string_view str);
    static std::vector<int> stringToIntArray(std::string_view str, std::string_view delimiter);
    static std::vector<float> stringToFloatArray(std::string_view str, std::string_view delimiter);

    // Plain decimal, independent of the locale. The whole text must be the number (an optional
    // sign, no spaces, in range, finite for floats); anything else reads as 0.
    static int stringToInt(std::string_view str);
    // a + b, stopping at the edges of int instead of wrapping: counters and currencies read from a
    // stored record may already sit there.
    static int addClamped(int a, int b);
    static float stringToFloat(std::string_view str);
    static std::string intToString(int value);
    // Gold and prices as the player reads them. Plain digits, or with big numbers on and from
    // kBigNumberFrom up, one decimal (cut, never rounded up) and K, M or B: 12 345 is "12.3K",
    // 999 999 "999.9K", 1 000 000 "1M".
    static constexpr int kBigNumberFrom = 10000;
    static std::string moneyText(int value, bool bigNumbers);

    // Range strings: "a_b" draws a <= n < b; "a,b,c" picks one of the list; "a" is a; the empty
    // text draws minimum <= n < maximum when neither bound is -1, else 0. "_" wins over ",".
    static int zbLevelValue(Random& rng, std::string_view valueStr, int minimum, int maximum);
    // As zbLevelValue with "-" as the range mark and both ends reachable, so the float form has no
    // negative numbers.
    static float zbLevelValueFloat(Random& rng, std::string_view valueStr, float minimum, float maximum);

    // value1 * 100 / value2 in single precision, truncated toward zero. A zero divisor or a NaN
    // gives 0 and a quotient beyond int saturates, where a plain cast would be undefined.
    static int percent(float value1, float value2);
    // A counter that shows nothing at zero.
    static std::string printUI_int(int value);
    // The operating system's own name ("Linux", "Android", ...); sent with every report.
    static std::string platform_String();

    // Reachability as last reported by the network layer; true until it says otherwise.
    static bool isInternet();
    static void setInternetReachable(bool reachable);

    // Whole seconds since 1970 (low 32 bits, unsigned; a clock before 1970 counts as 0) followed by
    // six random digits from 100000 to 899999.
    static std::string newUserLocalID(Random& rng);
    static std::string newUserLocalID(Random& rng, std::int64_t secondsSince1970);

    // Six characters get a "#" in front, then the html forms #RGB, #RGBA, #RRGGBB, #RRGGBBAA are
    // read; anything else is transparent black.
    static Color stringToColor(std::string_view str);
    // A fully saturated, full-value colour of random hue.
    static Color randomColor(Random& rng);
    // Alpha 1. The hue wraps; saturation and value are used as given, so a value above 1 gives
    // over-bright channels (the platform's conversion clamps saturation, hence our own).
    static Color HSVtoRGB_Color(float H, float S, float V);
    static Vec3 vectorIntToFloat(const glm::ivec3& v);

    // Destruction takes effect at the end of the frame. A null node is ignored.
    static void zbDestroyObject(SceneNode* node);
    static void zbDestroyAllChiledObjects(SceneNode* node);
    // Keeps `sample`, the template later clones are made from.
    static void zbDestroyAllChiledObjects_andNotDestroySample(SceneNode* node, const SceneNode* sample);
};

}  // namespace pel
