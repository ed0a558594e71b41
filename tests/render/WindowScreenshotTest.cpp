#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "platform/resource/ImageCodec.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/TempDir.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace {

constexpr std::uint64_t kSeed = 3;
constexpr int kFrames = 180;  // three seconds at the screenshot's fixed 1/60 s
const pel::Vec2 kScreen(540.f, 960.f);

struct Rgb {
    int r, g, b;
};

Rgb rgbOf(const pel::Color& c) {
    const auto to8 = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    return Rgb{to8(c.r), to8(c.g), to8(c.b)};
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// What the same seeded game shows headless after the same frames: the window must not change
// what the game does, so these are the places and colours the screenshot has to show.
struct Expected {
    Rgb background{};
    pel::UiRect upgradeButton;
    pel::UiRect counterText;
    std::string counter;
};

Expected expectedAfterFrames() {
    pel::GameOptions options;
    options.seed = kSeed;
    pel::GameSession session(options);
    session.setScreenSize(kScreen);
    session.start();
    session.setScreenSize(kScreen);
    pel::Autoplay bot(session);
    for (int f = 0; f < kFrames; ++f) {
        session.step(1.f / 60.f);
        bot.afterFrame();
    }
    Expected e;
    pel::MainControl& mc = session.mainControl();
    e.background = rgbOf(mc.zBCamera->cam->backgroundColor);
    session.canvas().forEachElement([&](pel::UiElement& el, const std::string&) {
        if (el.clickHandler == "PanelGame.buttonPropertis_ClickedIndex" && el.clickIndex == 0 &&
            el.node().activeInHierarchy())
            e.upgradeButton = session.canvas().screenRect(el);
    });
    const pel::UiElement* counter = mc.pm->panelGame->completionText;
    e.counterText = session.canvas().screenRect(*counter);
    e.counter = counter->text;
    return e;
}

struct Shot {
    int status = -1;
    std::string output;
};

Shot takeScreenshot(const pel::test::TempDir& dir, const std::string& png) {
    // The offscreen driver needs no display server; the dummy audio driver stands for a machine
    // without sound. Mesa unloads its driver with allocations still held, which the leak checker
    // cannot even name, so the child runs without it (address and UB checks stay on).
    const std::string command = std::string(
                                    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ") +
                                "HOME='" + dir.path().string() + "' XDG_DATA_HOME= '" + PELMORA_BINARY +
                                "' --screenshot '" + png + "' --after 3 --autoplay --seed " + std::to_string(kSeed) +
                                " --prefs '" + (dir / "prefs.db").string() + "' 2>&1";
    Shot shot;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return shot;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) shot.output.append(buf, n);
    shot.status = ::pclose(pipe);
    return shot;
}

// Share of the points of `rect` (a grid of 12 x 12) whose colour is within `tolerance` of `want`.
double shareOf(const pel::Texture& image, const pel::UiRect& rect, const Rgb& want, int tolerance) {
    int hits = 0, total = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            const int x = static_cast<int>(rect.min.x + rect.size.x * (static_cast<float>(i) + 0.5f) / 12.f);
            const int y = static_cast<int>(rect.min.y + rect.size.y * (static_cast<float>(j) + 0.5f) / 12.f);
            hits += near(rgbOf(image.getPixel(x, y)), want, tolerance) ? 1 : 0;
            ++total;
        }
    return static_cast<double>(hits) / total;
}

}  // namespace

TEST(WindowScreenshot, ShowsTheBackgroundTheUpgradeButtonAndTheCounterWhereTheGameHasThem) {
    pel::test::TempDir dir;
    const std::string png = (dir / "shot.png").string();
    const Shot shot = takeScreenshot(dir, png);
    if (shot.output.find("without a GL context") != std::string::npos)
        GTEST_SKIP() << "no GL context on this machine: " << shot.output;
    ASSERT_EQ(shot.status, 0) << shot.output;
    std::string error;
    const auto image = pel::readImageFile(png, "shot", &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width(), 540);
    ASSERT_EQ(image->height(), 960);

    const Expected want = expectedAfterFrames();
    ASSERT_GT(want.upgradeButton.size.x, 0.f) << "the worker button is not shown";

    // The frame's edges, clear of the interface: the picture's palette background.
    const pel::UiRect edges[] = {{pel::Vec2(0.f, 300.f), pel::Vec2(3.f, 360.f)},
                                 {pel::Vec2(537.f, 300.f), pel::Vec2(3.f, 360.f)},
                                 {pel::Vec2(220.f, 957.f), pel::Vec2(100.f, 3.f)},
                                 {pel::Vec2(220.f, 0.f), pel::Vec2(100.f, 3.f)}};
    for (const pel::UiRect& edge : edges) {
        SCOPED_TRACE(testing::Message() << "edge at " << edge.min.x << ", " << edge.min.y);
        EXPECT_GE(shareOf(*image, edge, want.background, 2), 0.95);
    }

    // The worker button's light face, "81CCFF", fills a good part of it (the rest is its header,
    // icon and price).
    EXPECT_GE(shareOf(*image, want.upgradeButton, Rgb{0x81, 0xCC, 0xFF}, 3), 0.25);
    EXPECT_LT(shareOf(*image, want.upgradeButton, want.background, 2), 0.2) << "the button is not drawn";

    // The completion counter reads e.g. "1/625": white glyphs on its dark strip.
    ASSERT_FALSE(want.counter.empty());
    EXPECT_GE(shareOf(*image, want.counterText, Rgb{255, 255, 255}, 60), 0.03) << "no text in " << want.counter;
}
