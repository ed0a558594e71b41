/*
 * Asks the operating system afresh at each call and keeps nothing between calls, so the methods
 * can run in any order. A failed query comes back as a fixed word or an empty string, not as an
 * error.
 */
#include "backend/device/HostDeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

namespace pel {

std::string HostDeviceInfo::deviceName() const {
    char name[256] = {};
    // The last byte stays out of reach and zero, since gethostname need not terminate a name it
    // cuts short.
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "unknown";
    return name;
}

std::string HostDeviceInfo::deviceModel() const {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.machine;
}

std::string HostDeviceInfo::systemLanguage() const {
    const char* lang = std::getenv("LC_ALL");
    if (!lang || !*lang) lang = std::getenv("LANG");
    // Two letters decide: "tr_TR.UTF-8" gives "tr" and so Turkish, while "C" matches no row and
    // ends as "Unknown".
    const std::string_view code = lang ? std::string_view(lang).substr(0, 2) : std::string_view();
    struct Name {
        std::string_view code, name;
    };
    static constexpr Name kNames[] = {{"en", "English"},  {"tr", "Turkish"}, {"de", "German"},     {"fr", "French"},
                                      {"es", "Spanish"},  {"it", "Italian"}, {"pt", "Portuguese"}, {"ru", "Russian"},
                                      {"ja", "Japanese"}, {"zh", "Chinese"}, {"ko", "Korean"},     {"ar", "Arabic"}};
    for (const Name& n : kNames)
        if (n.code == code) return std::string(n.name);
    return "Unknown";
}

std::string HostDeviceInfo::localDateTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return "";
    char text[64] = {};
    // The invariant culture's short date and long time: month/day/year hours:minutes:seconds.
    if (std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local) == 0) return "";
    return text;
}

}  // namespace pel
