// The window game left to the bot for a long while: a real window (an X server such as Xvfb, or
// SDL's offscreen driver without one), frames paced at 60 a second as the window game paces them,
// the bot buying upgrades and moving on at level ends. Every minute of wall time prints the frame
// time (step, bot, draw and swap; the pacing sleep left out) as median and 99th percentile, with
// the levels finished and the resident memory, so a frame that slows down as the hours pass shows.
//
// Registered only when PELMORA_WINDOW_SOAK_MINUTES (1 to 1440) is set: scripts/soak.sh --long sets it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProcessMemory.h"
#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/SessionView.h"
#include "backend/window/SdlWindow.h"
#include "core/MainControl.h"
#include "platform/engine/Engine.h"

using namespace pel;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kMaxMinutes = 1440;

int soakMinutes() {
    const char* text = std::getenv("PELMORA_WINDOW_SOAK_MINUTES");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > kMaxMinutes) {
        std::fprintf(stderr, "PELMORA_WINDOW_SOAK_MINUTES must be 1 to %d; the window soak is left out\n", kMaxMinutes);
        return 0;
    }
    return static_cast<int>(value);
}

double residentMiB(const char* key = "VmRSS:") { return bench::processMiB(key); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

void windowSoak(benchmark::State& state, int minutes) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlWindow::Options options;
    options.title = "Pelmora window soak";
    options.vsync = false;  // paced below, as the window game paces a display without vsync
    std::string why;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(options, &why);
    std::unique_ptr<SessionView> view = window ? SessionView::inWindow(std::move(window), &why) : nullptr;
    if (!view) {
        state.SkipWithError(("no window, window soak skipped: " + why).c_str());
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) {
        GameOptions o;
        o.seed = 13;
        GameSession session(o);
        session.setScreenSize(view->window().drawableSize());
        session.start();
        session.setScreenSize(view->window().drawableSize());  // the camera is known only after start-up
        Autoplay bot(session);
        const auto tapOffer = [&session](Vec2 pixels) { return session.tapInterface(pixels).taken(); };
        std::printf("%7s %8s %12s %12s %8s %10s\n", "minute", "frames", "median ms", "p99 ms", "levels", "RSS MiB");
        std::vector<double> frameMs, all;
        double worstMedian = 0.0, worstP99 = 0.0;
        const auto begin = Clock::now();
        auto minuteEnd = begin + std::chrono::minutes(1);
        auto due = begin;
        for (int minute = 1; minute <= minutes;) {
            const auto t0 = Clock::now();
            WindowEvents events;
            view->window().pollEvents(session.engine().input(), tapOffer, events);
            session.step(static_cast<float>(kFrameSeconds));
            bot.afterFrame();
            view->draw(session);
            view->window().present();
            const auto t1 = Clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (t1 >= minuteEnd) {
                const double median = percentile(frameMs, 0.5), p99 = percentile(frameMs, 0.99);
                // The first minute holds start-up and the first tiny levels: not a figure to compare.
                if (minute > 1) worstMedian = std::max(worstMedian, median), worstP99 = std::max(worstP99, p99);
                std::printf("%7d %8zu %12.2f %12.2f %8d %10.1f\n", minute, frameMs.size(), median, p99,
                            bot.levelsFinished(), residentMiB());
                std::fflush(stdout);
                all.insert(all.end(), frameMs.begin(), frameMs.end());
                frameMs.clear();
                ++minute;
                minuteEnd += std::chrono::minutes(1);
            }
            due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
            if (due < t1) due = t1;  // a slow frame is not made up for by a burst of unpaced ones
            std::this_thread::sleep_until(due);
        }
        std::printf("window soak: %d minutes, %d levels finished; frame median %.2f ms, p99 %.2f ms over the run; "
                    "worst minute after the first: median %.2f ms, p99 %.2f ms\n",
                    minutes, bot.levelsFinished(), percentile(all, 0.5), percentile(all, 0.99), worstMedian,
                    worstP99);
        std::fflush(stdout);
        state.counters["minutes"] = minutes;
        state.counters["levels"] = bot.levelsFinished();
        state.counters["frame_median_ms"] = percentile(all, 0.5);
        state.counters["frame_p99_ms"] = percentile(all, 0.99);
        state.counters["rssMiB"] = residentMiB();
    }
}

const bool registered = [] {
    if (const int minutes = soakMinutes(); minutes > 0)
        benchmark::RegisterBenchmark("BM_WindowAutoplaySoak",
                                     [minutes](benchmark::State& state) { windowSoak(state, minutes); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace
