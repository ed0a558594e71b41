// The settings file as the driver's game meets it: marker values hidden wherever the file's other
// values show, and nothing but a regular file read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "app/ServiceSettingsFile.h"
#include "platform/engine/Engine.h"
#include "ChildProcess.h"
#include "TempDir.h"

namespace pel::test {
namespace {

using Json = nlohmann::json;

constexpr const char* kMarker1 = "24680";
constexpr const char* kMarker2 = "13579";

// The markers also hide inside the file's other values: the refused address is quoted in a
// warning, the ad unit in every ad event, the command line's address in every report.
TEST(HeadlessDriverSettings, MarkerValuesInsideOtherSettingsAreMaskedInTheLogAndEveryAnswer) {
    TempDir dir;
    std::ofstream(dir / "settings.json") << R"({"serverURL":"ftp://h.example/)" << kMarker1 << R"(/","markerValue1":")"
                                         << kMarker1 << R"(","markerValue2":")" << kMarker2
                                         << R"(","androidAdUnitId":"Unit_)" << kMarker2 << R"("})";
    GameOptions options;
    options.seed = 3;
    options.settingsPath = dir / "settings.json";
    options.developerMode = true;
    options.internetSend = true;  // no HTTP client: posts are recorded, none leaves
    options.serverURL = std::string("http://127.0.0.1:9/") + kMarker1 + "/";
    std::vector<std::string> printed;  // what the shell's sink would print on standard error
    options.logSink = [&printed](const LogLine& line) { printed.push_back(line.text); };

    HeadlessDriver driver(options);
    driver.handle(R"({"cmd":"start"})");
    driver.handle(R"({"cmd":"step","seconds":0.1})");
    const std::string answer = driver.handle(R"({"cmd":"state"})");
    const Json state = Json::parse(answer);

    for (const char* marker : {kMarker1, kMarker2}) {
        EXPECT_EQ(answer.find(marker), std::string::npos) << marker;
        for (const std::string& line : printed) EXPECT_EQ(line.find(marker), std::string::npos) << line;
    }
    bool warned = false;
    for (const std::string& line : printed) warned = warned || line.find("ftp://h.example/*****/") != std::string::npos;
    EXPECT_TRUE(warned) << "the refused address is still quoted, masked";
    ASSERT_FALSE(state["reports"].empty());
    EXPECT_EQ(state["reports"][0]["address"], "http://127.0.0.1:9/*****/add/");
    bool loaded = false;
    for (const Json& e : state["ads"]["events"]) loaded = loaded || (e["op"] == "load" && e["adUnit"] == "Unit_*****");
    EXPECT_TRUE(loaded) << state["ads"].dump();
}

// A FIFO would hold the start until some writer came; the game says so and plays with the
// defaults. The child's alarm ends a hang as a failure instead of a stuck suite.
TEST(HeadlessDriverSettings, OnlyARegularFileIsReadAndAnythingElseLeavesTheDefaultsWithAWarning) {
    TempDir dir;
    const auto fifo = dir / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.json");
    std::ofstream(dir / "file.json") << R"({"androidAdUnitId":"Unit_A"})";
    std::filesystem::create_symlink(dir / "file.json", dir / "link.json");

    struct Case {
        std::string name;
        bool missing;
        std::string warning;  // empty: none
        std::string adUnit;
    };
    const std::string defaults = ServiceSettings{}.androidAdUnitId;
    const Case cases[] = {
        {"fifo.json", false, "fifo.json is not a regular file", defaults},
        {"folder.json", false, "folder.json is not a regular file", defaults},
        {"none.json", true, "", defaults},
        {"file.json", false, "", "Unit_A"},
        {"link.json", false, "", "Unit_A"},  // a link to a regular file is that file
    };
    const std::string report = runInChild(
        [&]() {
            ChildChecks checks;
            for (const Case& c : cases) {
                const ServiceSettingsRead read = readServiceSettings(dir / c.name);
                checks.expect(read.missing == c.missing, c.name + ": missing");
                checks.expect(read.settings.androidAdUnitId == c.adUnit, c.name + ": " + read.settings.androidAdUnitId);
                checks.expect(read.warnings.size() == (c.warning.empty() ? 0u : 1u), c.name + ": warning count");
                if (!c.warning.empty() && !read.warnings.empty())
                    checks.expect(read.warnings[0].find(c.warning) != std::string::npos, read.warnings[0]);
            }
            // The game itself starts on the FIFO and logs why its settings are empty.
            GameOptions options;
            options.seed = 3;
            options.settingsPath = fifo;
            HeadlessDriver driver(options);
            const Json state = Json::parse(driver.handle(R"({"cmd":"state"})"));
            bool warned = false;
            for (const Json& line : state["log"])
                warned = warned || line.get<std::string>().find("is not a regular file") != std::string::npos;
            checks.expect(warned, "no warning in the log: " + state["log"].dump());
            return checks.failures;
        },
        [] {
            ::alarm(60);
            return std::string();
        });
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace pel::test
