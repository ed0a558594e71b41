#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "services/ServiceSettings.h"

namespace pel {

// Reads the settings file (one JSON object; see the README). A missing file leaves the defaults
// and says so; a value of the wrong form is left out with a warning that never quotes a marker.
struct ServiceSettingsRead {
    ServiceSettings settings;
    std::vector<std::string> warnings;
    bool missing = false;  // no file: the usual case for a player, not worth a warning
};
ServiceSettingsRead readServiceSettings(const std::filesystem::path& path);
ServiceSettingsRead parseServiceSettings(const std::string& text);

}  // namespace pel
