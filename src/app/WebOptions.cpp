/*
 * Turns an argument list into WebOptions, or into nothing plus a reason at the first argument that
 * fails. Plain switches are handled first, then flags that take the following argument as their
 * value. A repeated flag overwrites the earlier value, and rules between options are checked after
 * the loop.
 */
#include "app/WebOptions.h"

#include <charconv>
#include <cmath>

namespace pel {

namespace {

// The whole text must be digits that fit T: 2^64 for a 64-bit seed is out of range and refused.
// The test for '-' is there for signed types, where from_chars would take "-0".
template <class T>
bool whole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && text.front() != '-' && ec == std::errc() && stop == end;
}

// Letters are ASCII ranges, so bytes of accented characters are refused.
bool storeName(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace

std::optional<WebOptions> parseWebOptions(const std::vector<std::string>& args, std::string* why) {
    WebOptions o;
    const auto fail = [why](const std::string& reason) -> std::optional<WebOptions> {
        if (why) *why = reason;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (flag == "--dev") {
            o.developerMode = true;
            continue;
        }
        if (flag == "--internet-send") {
            o.internetSend = true;
            continue;
        }
        // Unknown flags stop here, before a value is asked for. This list must match the branches
        // below, because the last one takes whatever remains as --server.
        if (flag != "--seed" && flag != "--level" && flag != "--store" && flag != "--fill" && flag != "--server")
            return fail("unknown option " + flag);
        if (i + 1 >= args.size()) return fail(flag + " needs a value");
        // Skips the value for the loop as well. It is taken as it stands, so "--store --dev" names
        // the store "--dev".
        const std::string& value = args[++i];
        if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!whole(value, seed)) return fail("--seed must be a whole number from 0 to 2^64-1, got " + value);
            o.seed = seed;
        } else if (flag == "--level") {
            int level = 0;
            if (!whole(value, level) || level > 9999) return fail("--level must be a whole number from 0 to 9999, got " + value);
            o.level = level;
        } else if (flag == "--store") {
            if (!storeName(value)) return fail("--store must be 1 to 32 letters, digits, '-' or '_', got " + value);
            o.store = value;
        } else if (flag == "--fill") {
            float fill = 0.f;
            const char* end = value.data() + value.size();
            const auto [stop, ec] = std::from_chars(value.data(), end, fill);
            // isfinite is needed because from_chars reads "nan", and both range comparisons are
            // false for it.
            if (value.empty() || ec != std::errc() || stop != end || !std::isfinite(fill) || fill < 0.f || fill > 1.f)
                return fail("--fill must be a number from 0 to 1, got " + value);
            o.fill = fill;
        } else {
            if (!value.starts_with("http://") && !value.starts_with("https://"))
                return fail("--server must be an http:// or https:// address, got " + value);
            o.serverURL = value;
        }
    }
    // Checked at the end so that the two flags may come in either order.
    if (o.internetSend && !o.developerMode) return fail("--internet-send needs --dev");
    return o;
}

}  // namespace pel
