// A long session in one process: the bot plays level after level (the developer's placing key
// finishes each one fast) and the resident memory is printed every 50 levels. Memory that grows with
// the levels played, rather than with the biggest level, shows here and nowhere else.
//
// Each line: levels played, resident memory, malloc's bytes in use, the small pool's bytes in use, and
// the mean level switch (next level built, old one freed) over those 50 levels.
// The default run is short (100 levels); PELMORA_SOAK_LEVELS=500 plays the long one.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "platform/base/Key.h"
#include "platform/base/SmallPool.h"
#include "platform/engine/Engine.h"

using namespace pel;

namespace {

constexpr float kFrame60 = 1.f / 60.f;
constexpr int kReportEvery = 50;
constexpr int kDefaultLevels = 100;
constexpr int kMaxLevels = 100000;
// A level that is not over after this many frames means the bot is stuck: stop rather than spin.
constexpr long long kMaxFramesPerLevel = 60LL * 60 * 30;

int soakLevels() {
    const char* text = std::getenv("PELMORA_SOAK_LEVELS");
    if (!text || !*text) return kDefaultLevels;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > kMaxLevels) {
        std::fprintf(stderr, "PELMORA_SOAK_LEVELS must be 1 to %d; playing %d\n", kMaxLevels, kDefaultLevels);
        return kDefaultLevels;
    }
    return static_cast<int>(value);
}

double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

double mallocInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_AutoplaySoak(benchmark::State& state) {
    const int levels = soakLevels();
    for (auto _ : state) {
        GameOptions o;
        o.seed = 11;
        o.developerMode = true;
        GameSession session(o);
        session.start();
        Autoplay bot(session);
        double switchSeconds = 0, blockSwitchSeconds = 0;
        long long frames = 0, framesThisLevel = 0;
        int reported = 0;
        std::printf("%8s %10s %12s %12s %14s\n", "levels", "RSS MiB", "malloc MiB", "pool MiB", "switch ms");
        while (bot.levelsFinished() < levels) {
            if (frames % 10 == 0) session.engine().input().pressKey(Key::Digit6);
            session.step(kFrame60);
            const int before = bot.levelsFinished();
            const auto t0 = std::chrono::steady_clock::now();
            bot.afterFrame();
            if (bot.levelsFinished() != before) {
                // The level switch itself: the next level built here, the old one freed in the next frame.
                session.step(kFrame60);
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                switchSeconds += took;
                blockSwitchSeconds += took;
                framesThisLevel = 0;
            }
            ++frames;
            if (++framesThisLevel > kMaxFramesPerLevel) {
                state.SkipWithError("a level did not end");
                return;
            }
            if (bot.levelsFinished() >= reported + kReportEvery) {
                reported = bot.levelsFinished() / kReportEvery * kReportEvery;
                std::printf("%8d %10.1f %12.1f %12.1f %14.2f\n", reported, residentMiB(), mallocInUseMiB(),
                            static_cast<double>(smallpool::bytesInUse()) / (1024.0 * 1024.0),
                            1e3 * blockSwitchSeconds / kReportEvery);
                std::fflush(stdout);
                blockSwitchSeconds = 0;
            }
        }
        state.counters["levels"] = bot.levelsFinished();
        state.counters["rssMiB"] = residentMiB();
        state.counters["mallocMiB"] = mallocInUseMiB();
        state.counters["switchMs"] = 1e3 * switchSeconds / bot.levelsFinished();
        state.counters["gameLevel"] = session.mainControl().zbPrefs->gameJson.level;
    }
}
BENCHMARK(BM_AutoplaySoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
