// Eight hours away played out: the biggest board (47 x 47) with the one worker a level starts
// with, so the crew is still at work when the eight hours are over and every frame of them runs.
// The figure to hold: at most a second on one core, since the player waits for it at the start.
// The store is a real SQLite file, as in the game (its commits are part of the cost).
#include <benchmark/benchmark.h>

#include "BenchRig.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AwayTime.h"
#include "app/GameSession.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "level/AwayCredit.h"
#include "level/LevelControl.h"
#include "puzzle/PuzzlePC.h"

using namespace pel;

namespace {

constexpr int kBigLevel = 19;  // kirmizi_cicek, 47 x 47 diamonds, Normal format

void BM_AwayEightHours(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pelmora-bench-away-" + std::to_string(::getpid()) + ".db");
    AwayReport report;
    for (auto _ : state) {
        state.PauseTiming();
        GameOptions o;
        o.seed = 7;
        o.prefsPath = file;
        for (const char* tail : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(file.string() + tail);
        auto session = std::make_unique<GameSession>(o);
        bench::storeSettingsAt(*session, kBigLevel);
        session->start();
        LevelControl& lc = *session->mainControl().levelControl;
        lc.currentLevel->createPropertiesButton(0, 1, true);  // the free first worker
        const AwayCredit credit = AwayCredit::of(1798977600 - AwayCredit::kCapSeconds, 1798977600, true);
        state.ResumeTiming();
        report = AwayTime::play(*session, credit);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    for (const char* tail : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(file.string() + tail);
    state.counters["playedSeconds"] = static_cast<double>(report.playedSeconds);
    state.counters["pieces"] = report.piecesPlaced;
    state.counters["finished"] = report.levelFinished;
}
BENCHMARK(BM_AwayEightHours)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
