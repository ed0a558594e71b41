#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "WindowRun.h"
#include "backend/store/SqlitePrefsStore.h"

namespace {

// The README's screenshot example, as it stands there.
std::string readmeExample() {
    std::ifstream in(PELMORA_README);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t start = text.find("`--dev --press 6@");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find('`', start + 1);
    return end == std::string::npos ? std::string() : text.substr(start + 1, end - start - 1);
}

}  // namespace

// The example finishes a fresh game's first level whatever the seed: as written (seeded from the
// clock) and with seeds that leave pieces in the machine for the worker to carry.
TEST(ReadmeExample, TheScreenshotExampleFinishesTheFirstLevel) {
    const std::string example = readmeExample();
    ASSERT_FALSE(example.empty()) << "no example in " << PELMORA_README;
    for (const std::string seed : {"", " --seed 9", " --seed 25", " --seed 1"}) {
        SCOPED_TRACE(example + seed);
        pel::test::TempDir dir;
        const pel::test::Run run = pel::test::runWindow(pel::test::Display::Offscreen, dir, "example", example + seed);
        PEL_REQUIRE_SHOT(run);
        const pel::SqlitePrefsStore store(dir / "example.db");
        const nlohmann::json game = nlohmann::json::parse(store.getText("gameStr"), nullptr, false);
        ASSERT_TRUE(game.is_object()) << run.output;
        EXPECT_EQ(game.value("level", -1), 1) << run.output;  // the level after the first
    }
}
