// Leaving a played 47 x 47 level for the next one: the old level's teardown (its nodes, components,
// timers, tasks and animations) plus the construction of the next level, which is what a player
// waits for on the level-end panel's next button.
#include <benchmark/benchmark.h>

#include "BenchRig.h"

#include <chrono>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/anim/Animator.h"
#include "platform/input/Key.h"
#include "platform/engine/Engine.h"
#include "platform/store/RecordJson.h"
#include "puzzle/PuzzlePC.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

using namespace pel;

namespace {

constexpr float kFrame60 = 1.f / 60.f;
// Catalogue entry 19: kirmizi_cicek, 47 x 47, Normal format, diamond pieces.
constexpr int kLevel47 = 19;
// Frames of play before each switch, with a large crew and the developer's placing keys, so the
// level going away has placed pieces, walking workers, loading machines and running animations.
constexpr int kPlayFrames = 90;
// Half a second more: the first placed pieces have landed and their coins fly (about 900 of them).
constexpr int kRewardFrames = 120;

// Coins flying from placed pieces: copies of the panel's coin template beside the reward layer.
int rewardsInFlight(GameSession& session) {
    const PanelMain* pm = session.mainControl().pm;
    const PanelGame* game = pm ? pm->panelGame : nullptr;
    if (!game || !game->sampleCoinTrf || !pm->parentGameGround || !pm->parentGameGround->parent()) return 0;
    const std::string& name = game->sampleCoinTrf->node().name();
    int count = 0;
    for (const SceneNode* c : pm->parentGameGround->parent()->children())
        if (c != &game->sampleCoinTrf->node() && c->name() == name && c->activeSelf()) ++count;
    return count;
}

std::unique_ptr<GameSession> startSession() {
    GameOptions o;
    o.seed = 7;
    o.developerMode = true;
    auto session = std::make_unique<GameSession>(o);
    bench::storeSettingsAt(*session, kLevel47);
    session->start();
    return session;
}

void playLevel(GameSession& session, int frames = kPlayFrames) {
    bench::addFullCrew(*session.mainControl().levelControl);
    for (int f = 0; f < frames; ++f) {
        if (f % 10 == 0) session.engine().input().pressKey(Key::Digit6);
        session.step(kFrame60);
    }
}

// Not inlined, so a profiler can be told to look at the switch alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*switchLevel*').
[[gnu::noinline]] void switchLevel(GameSession& session, LevelControl& lc, double& buildSeconds, double& frameSeconds) {
    const auto t0 = std::chrono::steady_clock::now();
    lc.newGame(0);
    const auto t1 = std::chrono::steady_clock::now();
    session.step(kFrame60);
    const auto t2 = std::chrono::steady_clock::now();
    buildSeconds += std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += std::chrono::duration<double>(t2 - t1).count();
}

// Timed: newGame() builds the next level, and the frame after it destroys the played one (the
// scene frees nodes at the end of a frame). The two halves are also reported apart.
void levelSwitch(benchmark::State& state, int playFrames) {
    auto session = startSession();
    LevelControl& lc = *session->mainControl().levelControl;
    double buildSeconds = 0, frameSeconds = 0;
    double nodesBefore = 0, tweensBefore = 0, sequencesBefore = 0, rewardsBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session->mainControl().zbPrefs->gameJson.level = kLevel47;
        playLevel(*session, playFrames);
        nodesBefore = static_cast<double>(session->engine().scene().liveNodeCount());
        tweensBefore = session->engine().animator().activeTweenCount();
        sequencesBefore = session->engine().animator().activeSequenceCount();
        rewardsBefore = rewardsInFlight(*session);
        state.ResumeTiming();
        switchLevel(*session, lc, buildSeconds, frameSeconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["buildMs"] = n > 0 ? 1e3 * buildSeconds / n : 0;
    state.counters["teardownFrameMs"] = n > 0 ? 1e3 * frameSeconds / n : 0;
    state.counters["nodesBefore"] = nodesBefore;
    state.counters["tweensBefore"] = tweensBefore;
    state.counters["sequencesBefore"] = sequencesBefore;
    state.counters["rewardsBefore"] = rewardsBefore;
}

void BM_LevelSwitch47(benchmark::State& state) { levelSwitch(state, kPlayFrames); }
BENCHMARK(BM_LevelSwitch47)->Unit(benchmark::kMillisecond);

// The same switch while the played level's coin rewards are in flight.
void BM_LevelSwitch47WithRewards(benchmark::State& state) { levelSwitch(state, kRewardFrames); }
BENCHMARK(BM_LevelSwitch47WithRewards)->Unit(benchmark::kMillisecond);

}  // namespace
