#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/store/SqlitePrefsStore.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/base/Log.h"
#include "StoredSettings.h"
#include "WindowRun.h"

namespace {

using pel::test::Display;

constexpr int kSeed = 7;

// The frame's board in the first view of every level (the frame is 20 units across at every
// grid), well inside its rim so the pile and the crew beside it never reach in.
const pel::UiRect kBoard{pel::Vec2(160.f, 405.f), pel::Vec2(240.f, 185.f)};

struct Level {
    const char* name;
    int level;
    double agreeing;  // share of the picture's points that must agree
};

class WindowResume : public testing::TestWithParam<Level> {};

// A player places pieces, quits, and plays on: the picture on the board after the relaunch is the
// picture before it (placed pieces face up, gems showing their patch of the picture).
TEST_P(WindowResume, TheBoardAfterARelaunchIsTheBoardBeforeIt) {
    if (const std::string why = pel::test::missingDisplay(Display::Offscreen); !why.empty()) GTEST_SKIP() << why;
    const Level& c = GetParam();
    pel::test::TempDir dir;
    const std::string store = (dir / "prefs.db").string();
    {
        pel::SqlitePrefsStore prefs(store);
        pel::test::storeSettingsRecord(prefs, c.level);
    }
    const std::string seed = " --seed " + std::to_string(kSeed);
    const pel::test::Run before =
        pel::test::runWindow(Display::Offscreen, dir, "before", "--dev --tap 470,255@0.5 --press 8@1-2.5 --after 9" + seed, store);
    PEL_REQUIRE_SHOT(before);
    {
        pel::SqlitePrefsStore prefs(store);
        pel::Log log;
        const auto saved = pel::JsonLevelPuzzleSave::getJson(prefs, log);
        ASSERT_TRUE(saved) << before.output;
        ASSERT_GT(saved->sv_completed_picies.size(), 30u) << before.output;
    }
    const pel::test::Run after = pel::test::runWindow(Display::Offscreen, dir, "after", "--tap 470,255@0.5 --after 2" + seed, store);
    PEL_REQUIRE_SHOT(after);
    if (const char* keep = std::getenv("PELMORA_TEST_SHOTS")) {
        const std::filesystem::path to(keep);
        std::filesystem::copy_file(dir / "before.png", to / (std::string(c.name) + "_before.png"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(dir / "after.png", to / (std::string(c.name) + "_after.png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The picture is what the placed pieces show; the rest of the board is the grey checker of the
    // slots and, in a Double level, of the pieces lying face down, whose places are dealt anew at
    // every level start. So the points compared are those where either shot shows colour.
    const pel::Texture& a = *before.shot;
    const pel::Texture& b = *after.shot;
    const auto colourful = [](const pel::test::Rgb& p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 40;
    };
    int same = 0, either = 0;
    for (int y = static_cast<int>(kBoard.min.y); y < static_cast<int>(kBoard.min.y + kBoard.size.y); y += 2)
        for (int x = static_cast<int>(kBoard.min.x); x < static_cast<int>(kBoard.min.x + kBoard.size.x); x += 2) {
            const pel::test::Rgb pa = pel::test::rgbOf(a.getPixel(x, y)), pb = pel::test::rgbOf(b.getPixel(x, y));
            if (!colourful(pa) && !colourful(pb)) continue;
            ++either;
            same += pel::test::near(pa, pb, 16) ? 1 : 0;
        }
    ASSERT_GT(either, 400) << "the placed pieces show no picture";
    EXPECT_GE(static_cast<double>(same) / either, c.agreeing) << same << " of " << either << " picture points agree";
}

INSTANTIATE_TEST_SUITE_P(Levels, WindowResume, testing::Values(Level{"Gems", 1, 0.97},
                                         // Face-down pieces dealt to other places cover other edges
                                         // of the placed ones; a face-down resume agrees on none.
                                         Level{"Double", 3, 0.75}),
                         [](const testing::TestParamInfo<Level>& p) { return std::string(p.param.name); });

}  // namespace
