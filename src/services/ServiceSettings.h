#pragma once
#include <string>
#include <utility>
#include <vector>

namespace pel {

// Values shared with the server and the ad service account. They come from the settings file,
// never from code; the marker values are written to no log and shown masked everywhere.
struct ServiceSettings {
    std::string sendSiteURL;    // base address of the data endpoint, ending in "/"
    std::string markerValue1;   // first "zb[]" field: five decimal digits
    std::string markerValue2;   // second "zb[]" field
    std::string androidGameId;  // seven decimal digits
    std::string iOSGameId;
    std::string androidAdUnitId = "Interstitial_Android";
    std::string iOsAdUnitId = "Interstitial_iOS";
};

// One post as it was started, for the driver and the tests; marker values already masked.
struct ReportPost {
    std::string table;
    std::string address;
    std::vector<std::pair<std::string, std::string>> form;
    std::string outcome = "pending";  // then an HttpOutcome name
    int status = 0;
};

inline constexpr const char* kMaskedValue = "*****";

}  // namespace pel
