// A seeded script plays the first levels with the bot and the state is reduced to one digest line
// at every "state" command. The digest is committed: any change of what the game does shows up as a
// changed line, and a deliberate change rewrites the file (PELMORA_UPDATE_GOLDEN=1) in its own
// commit, with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "app/driver/GameStateJson.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string kGoldenDir = std::string(PELMORA_TEST_SOURCE_DIR) + "/app/golden/";

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Floats are cut to six significant digits so that the digest does not hang on the last bit of a
// position, which the compiler's choices may move; everything else is compared as it is.
void roundFloats(Json& j) {
    if (j.is_number_float()) {
        const double v = j.get<double>();
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", v == 0.0 ? 0.0 : v);
        j = std::string(text);
    } else if (j.is_structured()) {
        for (auto& child : j) roundFloats(child);
    }
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The sections that describe the game, read as the driver's state answer reads them; the log, the
// raw store and the user identifier (made from the clock) stay out.
std::string digestLine(int index, pel::GameSession& session) {
    namespace state = pel::gamestate;
    Json kept{{"gameJson", state::gameJson(session)},
              {"lastPuzzle", state::lastPuzzle(session)},
              {"levelControl", state::levelControl(session)},
              {"levelProperties", state::levelProperties(session)},
              {"puzzle", state::puzzle(session)},
              {"level", state::level(session)},
              {"machines", state::machines(session)},
              {"workers", state::workers(session)},
              {"gold", state::gold(session)}};
    const Json game = kept["gameJson"];
    const Json puzzle = kept["puzzle"];
    const std::size_t workers = kept["workers"].size(), machines = kept["machines"].size();
    if (kept["gameJson"].is_object()) kept["gameJson"].erase("userLocalID");
    roundFloats(kept);
    char head[160];
    std::snprintf(head, sizeof head, "%03d level %d placed %d gold %d gems %d workers %zu machines %zu digest %016llx",
                  index, game.is_object() ? game.value("level", -1) : -1,
                  puzzle.is_object() ? puzzle.value("completedPiciesCount", -1) : -1,
                  game.is_object() ? game.value("goldChain", -1) : -1,
                  game.is_object() ? game.value("gemCount", -1) : -1, workers, machines,
                  static_cast<unsigned long long>(fnv1a(kept.dump())));
    return head;
}

TEST(GoldenRun, TheBotPlaysTheFirstFourLevelsAsRecorded) {
    const std::vector<std::string> script = readLines(kGoldenDir + "levels0to3.jsonl");
    ASSERT_FALSE(script.empty()) << "no script at " << kGoldenDir;

    pel::GameOptions options;
    options.seed = 20261224;
    pel::HeadlessDriver driver(options);
    std::vector<std::string> digest;
    for (const std::string& line : script) {
        const Json answer = Json::parse(driver.handle(line), nullptr, false);
        ASSERT_TRUE(answer.is_object() && answer.value("ok", false)) << line << " -> " << answer.dump();
        if (line.find("\"state\"") != std::string::npos)
            digest.push_back(digestLine(static_cast<int>(digest.size()), driver.session()));
    }
    ASSERT_FALSE(digest.empty());
    // The run must really get through the first four levels, or the digest guards little.
    const Json last = Json::parse(driver.handle(R"({"cmd":"state"})"));
    EXPECT_GE(last["gameJson"].value("level", 0), 4);

    const std::string goldenPath = kGoldenDir + "levels0to3.digest";
    const char* update = std::getenv("PELMORA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream out(goldenPath, std::ios::trunc);
        for (const std::string& l : digest) out << l << '\n';
        GTEST_SKIP() << "rewrote " << goldenPath;
    }
    const std::vector<std::string> golden = readLines(goldenPath);
    ASSERT_EQ(golden.size(), digest.size()) << "the script and " << goldenPath << " disagree on the moments";
    for (std::size_t i = 0; i < golden.size(); ++i) {
        ASSERT_EQ(digest[i], golden[i]) << "the game no longer plays as recorded from moment " << i
                                        << "; if the change is meant, rerun with PELMORA_UPDATE_GOLDEN=1 and "
                                           "commit the new digest with the reason";
    }
}

}  // namespace
