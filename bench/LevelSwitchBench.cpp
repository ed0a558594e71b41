// Leaving a played 47 x 47 level for the next one: the old level's teardown (its nodes, components,
// timers, tasks and animations) plus the construction of the next level, which is what a player
// waits for on the level-end panel's next button.
#include <benchmark/benchmark.h>

#include "BenchRig.h"

#include <chrono>
#include <memory>

#include "app/GameSession.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/anim/Animator.h"
#include "platform/base/Key.h"
#include "platform/engine/Engine.h"
#include "platform/store/RecordJson.h"
#include "puzzle/PuzzlePC.h"

using namespace pel;

namespace {

constexpr float kFrame60 = 1.f / 60.f;
// Catalogue entry 19: kirmizi_cicek, 47 x 47, Normal format, diamond pieces.
constexpr int kLevel47 = 19;
// Frames of play before each switch, with a large crew and the developer's placing keys, so the
// level going away has placed pieces, walking workers, loading machines and running animations.
constexpr int kPlayFrames = 90;

std::unique_ptr<GameSession> startSession() {
    GameOptions o;
    o.seed = 7;
    o.developerMode = true;
    auto session = std::make_unique<GameSession>(o);
    bench::storeSettingsAt(*session, kLevel47);
    session->start();
    return session;
}

void playLevel(GameSession& session) {
    bench::addFullCrew(*session.mainControl().levelControl);
    for (int f = 0; f < kPlayFrames; ++f) {
        if (f % 10 == 0) session.engine().input().pressKey(Key::Digit6);
        session.step(kFrame60);
    }
}

// Timed: newGame() builds the next level, and the frame after it destroys the played one (the
// scene frees nodes at the end of a frame). The two halves are also reported apart.
void BM_LevelSwitch47(benchmark::State& state) {
    auto session = startSession();
    LevelControl& lc = *session->mainControl().levelControl;
    double buildSeconds = 0, frameSeconds = 0;
    double nodesBefore = 0, tweensBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session->mainControl().zbPrefs->gameJson.level = kLevel47;
        playLevel(*session);
        nodesBefore = static_cast<double>(session->engine().scene().liveNodeCount());
        tweensBefore = session->engine().animator().activeTweenCount();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        lc.newGame(0);
        const auto t1 = std::chrono::steady_clock::now();
        session->step(kFrame60);
        const auto t2 = std::chrono::steady_clock::now();
        buildSeconds += std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["buildMs"] = n > 0 ? 1e3 * buildSeconds / n : 0;
    state.counters["teardownFrameMs"] = n > 0 ? 1e3 * frameSeconds / n : 0;
    state.counters["nodesBefore"] = nodesBefore;
    state.counters["tweensBefore"] = tweensBefore;
}
BENCHMARK(BM_LevelSwitch47)->Unit(benchmark::kMillisecond);

}  // namespace
