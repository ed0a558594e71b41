#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "ChildGame.h"
#include "TempDir.h"

namespace {

// A window game whose terminal goes away (SIGHUP) leaves as a closed window does: paused, quit and
// saved. The run also has whatever sound the machine has, and a machine without a sound card
// says so in our one line, not in the sound library's own.
TEST(WindowSignal, AHangUpSavesTheWindowGameAndNoSoundSaysSoInOneLine) {
    pel::test::TempDir dir;
    const std::filesystem::path prefs = dir / "p.db";
    pel::test::ChildGame game(
        PELMORA_BINARY, {"--prefs", prefs.string(), "--seed", "2", "--autoplay"}, dir / "err.txt",
        {"SDL_VIDEODRIVER=offscreen", "HOME=" + dir.path().string(), "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
        {"XDG_DATA_HOME", "SDL_AUDIODRIVER"});
    ASSERT_TRUE(game.waitForLine([](const std::string& l) {
        return l.rfind("pelmora: playing in a window", 0) == 0 || l.rfind("pelmora: no display", 0) == 0;
    })) << game.err();
    if (game.lines().back().rfind("pelmora: no display", 0) == 0) GTEST_SKIP() << "no GL context: " << game.err();
    ASSERT_TRUE(game.signal(SIGHUP));
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << game.err();
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
    EXPECT_EQ(game.lines().back(), "pelmora: paused and quit; the level is saved") << game.err();
    // (What the store then holds is the headless play's test: the signal may come while the loading
    // cover is still up, before the first level exists.)
    EXPECT_NE(game.err().find("SIGHUP: pausing and quitting"), std::string::npos) << game.err();

    const std::string err = game.err();
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    std::size_t silent = 0;
    for (std::size_t at = 0; (at = err.find("the game runs silent", at)) != std::string::npos; ++at) ++silent;
    EXPECT_LE(silent, 1u) << err;
}

}  // namespace
