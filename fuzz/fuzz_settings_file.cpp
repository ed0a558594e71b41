// The settings file's text (server address, marker values, ad account).
#include <string>

#include "FuzzSession.h"
#include "app/ServiceSettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pel::parseServiceSettings(std::string(pel::fuzz::asText(data, size)));
    return 0;
}
