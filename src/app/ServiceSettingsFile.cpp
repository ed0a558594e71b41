/*
 * Reads the server and ad settings from a small JSON file, treating the file as something that may
 * be absent, odd or broken. readServiceSettings() checks the path, reads a bounded amount and
 * hands the text to parseServiceSettings(), which tests each known key on its own. Problems end up
 * as warnings beside the settings, so one bad value does not cost the others, while an unreadable
 * file or unusable document leaves them all at their defaults.
 */
#include "app/ServiceSettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/store/JsonDepth.h"
#include "services/ZBInternetSend.h"

namespace pel {

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Compares with '0' to '9' directly, so neither the locale nor a sign or space can let another
// character in.
bool allDigits(const std::string& s, std::size_t count) {
    if (s.size() != count) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

ServiceSettingsRead parseServiceSettings(const std::string& text) {
    ServiceSettingsRead out;
    bool tooDeep = false;
    const nlohmann::json doc = parseJsonWithinDepth<nlohmann::json>(text, tooDeep);
    // Tested before the document is looked at, so that nesting too deep gets its own warning and
    // not the one about a missing object.
    if (tooDeep) {
        out.warnings.push_back("settings: " + jsonTooDeepError() + "; server and ad settings left empty");
        return out;
    }
    if (!doc.is_object()) {
        out.warnings.push_back("settings: not a JSON object; server and ad settings left empty");
        return out;
    }
    // Copies one key into its setting if it is a string that passes `valid`. An absent key is
    // silent; a wrong one adds a warning and leaves `into` as it was.
    auto text_ = [&](const char* key, std::string& into, auto&& valid, const char* what, bool secret) {
        const auto it = doc.find(key);
        if (it == doc.end()) return;
        // The type test must come first: get<std::string>() throws on a value that is not a
        // string.
        if (!it->is_string() || !valid(it->get<std::string>())) {
            std::string line = std::string("settings: \"") + key + "\" must be " + what;
            // Secret values are left out of the warning, which then gives just the expected form.
            // Others are quoted up to 80 bytes.
            if (!secret && it->is_string()) line += ", got \"" + it->get<std::string>().substr(0, 80) + "\"";
            out.warnings.push_back(line + "; left empty");
            return;
        }
        into = it->get<std::string>();
    };
    ServiceSettings& s = out.settings;
    const auto any = [](const std::string& v) { return !v.empty() && v.size() <= 200; };
    text_("serverURL", s.sendSiteURL, isReportBaseAddress, "an http:// or https:// address ending in /", false);
    text_(
        "markerValue1", s.markerValue1, [](const std::string& v) { return allDigits(v, 5); }, "five decimal digits",
        true);
    text_(
        "markerValue2", s.markerValue2, [](const std::string& v) { return allDigits(v, 5); }, "five decimal digits",
        true);
    text_(
        "androidGameId", s.androidGameId, [](const std::string& v) { return allDigits(v, 7); }, "seven decimal digits",
        false);
    text_(
        "iOSGameId", s.iOSGameId, [](const std::string& v) { return allDigits(v, 7); }, "seven decimal digits", false);
    text_("androidAdUnitId", s.androidAdUnitId, any, "a name of 1 to 200 characters", false);
    text_("iOsAdUnitId", s.iOsAdUnitId, any, "a name of 1 to 200 characters", false);
    return out;
}

ServiceSettingsRead readServiceSettings(const std::filesystem::path& path) {
    ServiceSettingsRead out;
    const auto refuse = [&](const std::string& why) {
        out.warnings.push_back("settings: " + path.string() + " " + why + "; server and ad settings left empty");
        return out;
    };
    // Only a regular file is read: opening a FIFO would wait for a writer that may never come, and
    // opening a device can have effects of its own. The type is checked again on what was opened,
    // in case the path changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Both codes mean there is no such file, the second because a part of the path is not a
        // directory. This sets `missing` without a warning.
        if (errno == ENOENT || errno == ENOTDIR) {
            out.missing = true;
            return out;
        }
        return refuse(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    // O_NONBLOCK matters if the path became a FIFO since the check above: the open then returns
    // instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    std::string text;
    std::string error;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "is not a regular file";
    } else {
        // One byte more than allowed tells a full file from an oversized one: 65536 bytes are
        // accepted, while a larger file fills all 65537 and is refused without reading the rest.
        text.resize(kMaxSettingsBytes + 1);
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A signal that interrupts the read is no failure, and a short read just goes round
            // again until end of file.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = std::string("cannot be read: ") + std::strerror(errno);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    if (!error.empty()) return refuse(error);
    if (text.size() > kMaxSettingsBytes) return refuse("is larger than 64 KiB");
    return parseServiceSettings(text);
}

}  // namespace pel
