// Whole-game figures on a 47 x 47 level inside a full game session: one frame of a busy factory,
// building a level from its record, and a level played from start to end by the autoplay bot.
#include <benchmark/benchmark.h>

#include "BenchRig.h"

#include <chrono>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "factory/WorkerPC.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelControl.h"
#include "platform/input/Key.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/store/RecordJson.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

using namespace pel;

namespace {

constexpr float kFrame60 = 1.f / 60.f;
constexpr float kFrame30 = 1.f / 30.f;
// Catalogue entry 19: kirmizi_cicek, 47 x 47, Normal format, diamond pieces.
constexpr int kDiamondLevel = 19;
// The same picture as a jigsaw; resumed from a stored level record at the settings level.
constexpr char kJigsawEntry[] = "kirmizi;47;47;2209;1_9;1_9;Background;;1;1;;;";

// A 47 x 47 jigsaw record with one piece placed, so level construction resumes it.
void storeJigsawLevel(GameSession& session, int level) {
    Log log;
    Random random(3);
    JsonLevelPuzzleSave r;
    r.setFirstSetting(log, random, kJigsawEntry, kDiamondLevel, level);
    r.sv_completed_picies = {0};
    JsonLevelPuzzleSave::saveJson(session.engine().prefs(), r);
}

std::unique_ptr<GameSession> startSession(bool developerMode, bool jigsaw) {
    GameOptions o;
    o.seed = 7;
    o.developerMode = developerMode;
    auto session = std::make_unique<GameSession>(o);
    bench::storeSettingsAt(*session, kDiamondLevel);
    if (jigsaw) storeJigsawLevel(*session, kDiamondLevel);
    session->start();
    return session;
}

LevelControl& levelControl(GameSession& session) { return *session.mainControl().levelControl; }

// ---------------------------------------------------------------------------------------------
// One frame of a busy factory.

class FactoryRig {
public:
    explicit FactoryRig(bool shortcut) : shortcut_(shortcut) {
        session_ = startSession(true, false);
        setUpCrew();
        if (shortcut_) {
            session_->engine().input().pressKey(Key::Digit6);
            session_->engine().input().pressKey(Key::Digit7);
        }
    }

    GameSession& session() { return *session_; }

    bool needsRestart() {
        const LevelControl& lc = levelControl(*session_);
        return !lc.isPlay || !lc.currentPuzzle || lc.currentPuzzle->piciesGameRandomList.empty();
    }

    // A fresh level of the same entry with the crew set up again; the old level is destroyed at the
    // end of the frame stepped here.
    void restart() {
        LevelControl& lc = levelControl(*session_);
        session_->mainControl().zbPrefs->gameJson.level = kDiamondLevel;
        lc.restartGame();
        session_->step(kFrame60);
        setUpCrew();
        ++restarts_;
    }

    int restarts() const { return restarts_; }
    std::size_t workers() const { return levelControl(*session_).currentLevel->currentWorkers.size(); }
    std::size_t machines() const { return levelControl(*session_).currentLevel->currentMachines.size(); }

private:
    void setUpCrew() {
        LevelControl& lc = levelControl(*session_);
        bench::addFullCrew(lc);
        for (int i = 0; i < 12; ++i) lc.currentLevel->addExtraWorker(ExtraWorker{i % 3, 5, 10});
    }

    bool shortcut_;
    std::unique_ptr<GameSession> session_;
    int restarts_ = 0;
};

void BM_FactoryFrame47(benchmark::State& state, bool shortcut) {
    FactoryRig rig(shortcut);
    const double workers = static_cast<double>(rig.workers());
    const double machines = static_cast<double>(rig.machines());
    for (auto _ : state) {
        if (rig.needsRestart()) {
            state.PauseTiming();
            rig.restart();
            state.ResumeTiming();
        }
        rig.session().step(kFrame60);
    }
    state.counters["workers"] = workers;
    state.counters["machines"] = machines;
    state.counters["restarts"] = rig.restarts();
}
BENCHMARK_CAPTURE(BM_FactoryFrame47, shortcut110, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FactoryFrame47, crewOnly, false)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Building a whole level: record, level scene, board, upgrade steps (and the resume of the jigsaw).

void BM_FactoryBuildLevel47(benchmark::State& state, bool jigsaw) {
    auto session = startSession(false, jigsaw);
    LevelControl& lc = levelControl(*session);
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session->mainControl().zbPrefs->gameJson.level = kDiamondLevel;
        if (jigsaw) storeJigsawLevel(*session, kDiamondLevel);
        state.ResumeTiming();
        lc.newGame(0);
        state.PauseTiming();
        pieces = lc.currentPuzzle ? lc.currentPuzzle->piciesGameList.size() : 0;
        session->step(kFrame60);  // the previous level goes at the end of this frame
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["jigsaw"] = lc.currentLevel && lc.currentLevel->piciesShapeType == EnumPiciesShapeType::Jigsaw;
}
BENCHMARK_CAPTURE(BM_FactoryBuildLevel47, jigsaw, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FactoryBuildLevel47, diamond, false)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// A whole level played by the bot, frames of 1/30 s, until the level-end panel shows.

void BM_FactoryAutoplay47(benchmark::State& state) {
    constexpr int kMaxFrames = 30 * 20000;
    double simulated = 0, real = 0;
    int frames = 0, purchases = 0;
    bool finished = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = startSession(false, false);
        Autoplay bot(*session);
        MainControl& mc = session->mainControl();
        const double simStart = session->engine().loop().time();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (frames = 0; frames < kMaxFrames; ++frames) {
            session->step(kFrame30);
            if (mc.pm && mc.pm->panelGame && mc.pm->panelGame->isLevelEndShown()) {
                finished = true;
                break;
            }
            bot.afterFrame();
        }
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        simulated = session->engine().loop().time() - simStart;
        real = std::chrono::duration<double>(t1 - t0).count();
        purchases = bot.purchases();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["simulatedSeconds"] = simulated;
    state.counters["speedup"] = real > 0 ? simulated / real : 0;
    state.counters["frames"] = frames;
    state.counters["purchases"] = purchases;
    state.counters["finished"] = finished;
}
BENCHMARK(BM_FactoryAutoplay47)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
