#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "RunCommand.h"
#include "platform/base/Color.h"
#include "platform/resource/ImageCodec.h"
#include "platform/resource/Texture.h"
#include "TempDir.h"
#include "platform/ui/UiTypes.h"

// Runs the real game in a window as a child process and reads back what it drew.
namespace pel::test {

inline constexpr int kShotWidth = 540;
inline constexpr int kShotHeight = 960;

struct Rgb {
    int r, g, b;
};

inline Rgb rgbOf(const Color& c) {
    const auto to8 = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    return Rgb{to8(c.r), to8(c.g), to8(c.b)};
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Share of the points of `rect` (a grid of 12 x 12) for which `test` holds.
template <class Test>
double shareWhere(const Texture& image, const UiRect& rect, Test test) {
    int hits = 0, total = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            const int x = static_cast<int>(rect.min.x + rect.size.x * (static_cast<float>(i) + 0.5f) / 12.f);
            const int y = static_cast<int>(rect.min.y + rect.size.y * (static_cast<float>(j) + 0.5f) / 12.f);
            hits += test(rgbOf(image.getPixel(x, y))) ? 1 : 0;
            ++total;
        }
    return static_cast<double>(hits) / total;
}

// Share of the points of `rect` whose colour is within `tolerance` of `want`.
inline double shareOf(const Texture& image, const UiRect& rect, const Rgb& want, int tolerance) {
    return shareWhere(image, rect, [&](const Rgb& got) { return near(got, want, tolerance); });
}

// How the child gets its GL context: SDL's offscreen driver (Mesa's EGL, no display server), or a
// private X server started by xvfb-run.
enum class Display { Offscreen, Xvfb };

inline std::string displayParamName(const testing::TestParamInfo<Display>& param) {
    return param.param == Display::Offscreen ? "Offscreen" : "Xvfb";
}

struct Run {
    Display display = Display::Offscreen;
    int status = -1;
    std::string output;  // stdout and stderr
    std::optional<Texture> shot;
    std::string readError;
};

// How the screenshot line names the video driver that drew.
inline const char* driverNamed(Display d) { return d == Display::Xvfb ? ", x11)" : ", offscreen)"; }

// Why a display cannot be had here, or empty.
inline std::string missingDisplay(Display d) {
    if (d == Display::Xvfb && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        return "xvfb-run is not installed (package xvfb)";
    return {};
}

// `pelmora --screenshot <dir>/<name>.png --prefs <dir>/prefs.db <args>` with HOME in `dir`; the
// dummy audio driver stands for a machine without sound. Mesa unloads its driver with
// allocations still held, which the leak checker cannot even name, so the child runs without it
// (address and UB checks stay on).
inline Run runWindow(Display display, const TempDir& dir, const std::string& name, const std::string& args,
                     const std::string& prefs = "") {
    const std::string png = (dir / (name + ".png")).string();
    const std::string store = prefs.empty() ? (dir / (name + ".db")).string() : prefs;
    const std::string env = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 HOME='" +
                            dir.path().string() + "' XDG_DATA_HOME= ";
    const std::string game =
        std::string("'") + PELMORA_BINARY + "' --screenshot '" + png + "' --prefs '" + store + "' " + args + " 2>&1";
    const std::string command = display == Display::Offscreen ? "env SDL_VIDEODRIVER=offscreen " + env + game
                                                              : "xvfb-run -a env -u SDL_VIDEODRIVER " + env + game;
    Run run;
    run.display = display;
    run.output = runCapturing(command, &run.status);
    if (run.status == 0) run.shot = readImageFile(png, name, &run.readError);
    return run;
}

// The run's picture, or a failure; a machine that has no GL context skips. A window that fails
// on the X server falls back to offscreen, so the run must name the driver asked for.
#define PEL_REQUIRE_SHOT(run)                                                                                     \
    do {                                                                                                          \
        if ((run).output.find("without a GL context") != std::string::npos)                                       \
            GTEST_SKIP() << "no GL context on this machine: " << (run).output;                                    \
        ASSERT_EQ((run).status, 0) << (run).output;                                                               \
        ASSERT_NE((run).output.find(::pel::test::driverNamed((run).display)), std::string::npos) << (run).output; \
        ASSERT_TRUE((run).shot) << (run).readError;                                                               \
        ASSERT_EQ((run).shot->width(), ::pel::test::kShotWidth);                                                  \
        ASSERT_EQ((run).shot->height(), ::pel::test::kShotHeight);                                                \
    } while (false)

}  // namespace pel::test
