// A long session in one process: the bot plays level after level (the developer's placing key
// finishes each one fast) and the resident memory is printed every 20 levels. Memory that grows with
// the levels played, rather than with the biggest level, shows here and nowhere else.
//
// Each line: levels played, resident memory, malloc's bytes in use, the small pool's bytes in use, and
// the mean level switch (next level built, old one freed) over those levels.
// The default run plays 200 levels; PELMORA_SOAK_LEVELS sets another count and PELMORA_SOAK_EVERY
// another report interval. The last line is the verdict scripts/soak.sh reads: "soak: ok ..." when
// every level ended and the memory after the first report grew by no more than a generous bound,
// "soak: FAILED ..." with the reason otherwise.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ProcessMemory.h"
#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "platform/input/Key.h"
#include "platform/base/SmallPool.h"
#include "platform/engine/Engine.h"

using namespace pel;

namespace {

constexpr float kFrame60 = 1.f / 60.f;
constexpr int kDefaultEvery = 20;
constexpr int kDefaultLevels = 200;
constexpr int kMaxLevels = 100000;
// Growth of the resident memory allowed after the first report (the warm-up): a soft bound, far
// above the noise of the allocator keeping freed pages, far below a level's worth leaking each time.
constexpr double kGrowthMiB = 64.0;
constexpr double kGrowthShare = 0.5;
// A level that is not over after this many frames means the bot is stuck: stop rather than spin.
constexpr long long kMaxFramesPerLevel = 60LL * 60 * 30;

int countFromEnv(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > kMaxLevels) {
        std::fprintf(stderr, "%s must be 1 to %d; using %d\n", name, kMaxLevels, fallback);
        return fallback;
    }
    return static_cast<int>(value);
}

double residentMiB(const char* key = "VmRSS:") { return bench::processMiB(key); }

double mallocInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_AutoplaySoak(benchmark::State& state) {
    const int levels = countFromEnv("PELMORA_SOAK_LEVELS", kDefaultLevels);
    const int every = countFromEnv("PELMORA_SOAK_EVERY", kDefaultEvery);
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
        double warmRss = -1.0, peakRss = 0.0;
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
                std::printf("soak: FAILED: level %d did not end in %lld frames\n", bot.levelsFinished() + 1,
                            kMaxFramesPerLevel);
                std::fflush(stdout);
                state.SkipWithError("a level did not end");
                return;
            }
            if (bot.levelsFinished() >= reported + every) {
                const int block = bot.levelsFinished() - reported;
                reported = bot.levelsFinished() / every * every;
                const double rss = residentMiB();
                if (warmRss < 0) warmRss = rss;
                peakRss = std::max(peakRss, rss);
                std::printf("%8d %10.1f %12.1f %12.1f %14.2f\n", reported, rss, mallocInUseMiB(),
                            static_cast<double>(smallpool::bytesInUse()) / (1024.0 * 1024.0),
                            1e3 * blockSwitchSeconds / block);
                std::fflush(stdout);
                blockSwitchSeconds = 0;
            }
        }
        const double bound = warmRss + std::max(kGrowthMiB, kGrowthShare * warmRss);
        if (warmRss >= 0 && peakRss > bound) {
            std::printf("soak: FAILED: resident memory rose to %.1f MiB after %.1f MiB at the first report "
                        "(bound %.1f MiB)\n", peakRss, warmRss, bound);
            state.SkipWithError("memory grew with the levels played");
        } else if (warmRss < 0) {
            std::printf("soak: ok: %d levels, every one ended; too few to judge the memory (a report every %d)\n",
                        bot.levelsFinished(), every);
        } else {
            std::printf("soak: ok: %d levels, every one ended; resident memory %.1f MiB at the first report, "
                        "at most %.1f MiB after (bound %.1f MiB)\n",
                        bot.levelsFinished(), warmRss, peakRss, bound);
        }
        std::fflush(stdout);
        state.counters["levels"] = bot.levelsFinished();
        state.counters["rssMiB"] = residentMiB();
        state.counters["mallocMiB"] = mallocInUseMiB();
        state.counters["switchMs"] = 1e3 * switchSeconds / bot.levelsFinished();
        state.counters["gameLevel"] = session.mainControl().zbPrefs->gameJson.level;
    }
}
BENCHMARK(BM_AutoplaySoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
