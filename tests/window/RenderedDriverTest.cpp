/*
 * Runs the game binary headless but with its renderer on, feeds it a script of JSON commands on
 * standard input, and reads one JSON answer per output line. The test stores a big level, starts
 * it, places many pieces, and judges the renderer's own counts in the last answer, that of the
 * state command.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunCommand.h"
#include "core/GameJson.h"
#include "platform/store/RecordJson.h"
#include "TempDir.h"

namespace {

using Json = nlohmann::json;

// Runs the driver with the real renderer on `script` and gives its answers.
std::vector<Json> driveRendered(const pel::test::TempDir& dir, const std::vector<Json>& script, std::string* output) {
    const auto input = dir / "script.jsonl";
    {
        // The inner scope closes the stream, so the script is fully on disk before the command
        // reads it.
        std::ofstream out(input);
        for (const Json& line : script) out << line.dump() << "\n";
    }
    // Standard error goes to its own file so that log lines don't mix with the answers. The quotes
    // keep paths with spaces whole.
    const std::string command = std::string(
                                    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '") +
                                PELMORA_BINARY + "' --headless --render --dev --seed 7 < '" + input.string() + "' 2>'" +
                                (dir / "stderr.txt").string() + "'";
    std::vector<Json> answers;
    const std::string text = pel::test::runCapturing(command);
    std::ifstream err(dir / "stderr.txt");
    *output = std::string((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // With exceptions off, a line that isn't JSON becomes a discarded value and still counts
        // as an answer. On a last line without a newline, substr clips the huge length, and the
        // break stops end + 1 from wrapping to 0.
        answers.push_back(Json::parse(text.substr(start, end - start), nullptr, false));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return answers;
}

// A 47 x 47 diamond level with ten more workers' worth of pieces placed by the developer's key:
// the board is mostly cards, and the whole frame stays within a few dozen draw calls.
TEST(RenderedDriver, ABigLevelHalfPlacedDrawsInAFewDozenCallsWithItsPlacedPiecesAsCards) {
    pel::test::TempDir dir;
    pel::GameJson g;
    g.firstSettings();
    g.level = 19;  // kirmizi_cicek, 47 x 47 gems
    // The level record is stored before start, so the game finds it when it loads.
    std::vector<Json> script = {
        {{"cmd", "prefs"}, {"op", "setInt"}, {"key", "isMyPrefs"}, {"value", 1}},
        {{"cmd", "prefs"}, {"op", "setText"}, {"key", "gameStr"}, {"value", pel::toJson(g)}},
        {{"cmd", "start"}},
        {{"cmd", "click"}, {"handler", "PanelGame.buttonClickedIndex_ExtraWorker"}, {"index", 0}},
    };
    for (int round = 0; round < 10; ++round) {
        script.push_back({{"cmd", "key"}, {"key", "6"}, {"mode", "press"}});
        script.push_back({{"cmd", "step"}, {"seconds", 1.0}});
    }
    script.push_back({{"cmd", "step"}, {"seconds", 20.0}});
    script.push_back({{"cmd", "state"}});
    std::string output;
    const std::vector<Json> answers = driveRendered(dir, script, &output);
    if (output.find("no GL context") != std::string::npos) GTEST_SKIP() << output;
    // One answer per command: 4 + 10 * 2 + 2 = 26. An early exit shows here, before back() is
    // used.
    ASSERT_EQ(answers.size(), script.size()) << output;
    const Json& state = answers.back();
    ASSERT_TRUE(state.contains("renderer")) << state.dump().substr(0, 400);
    const Json& r = state["renderer"];
    ASSERT_TRUE(r.is_object()) << output;
    const int placed = state["puzzle"]["completedPiciesCount"].get<int>();
    // The lower bound gives the triangle limit its force: 900 gems at 30 triangles each would
    // already make 27000, over the 20000 allowed. The upper bound of 2209 keeps the level
    // unfinished.
    EXPECT_GT(placed, 900);
    EXPECT_LT(placed, 47 * 47);
    EXPECT_GE(r["cards"].get<int>(), placed) << "every placed gem lies flat";
    EXPECT_LT(r["drawCalls"].get<int>(), 64);
    // The placed gems as full meshes would be over 30 triangles each.
    EXPECT_LT(r["triangles"].get<long long>(), 20000);
}

}  // namespace
