// Whole frames in a real window: the game's step, the scene and the interface drawn through the
// GL renderer, the buffer swap. Opens an offscreen SDL window (Mesa's software renderer on a
// server) at the portrait default of 540 x 960; skips when no GL context can be had.
#include <benchmark/benchmark.h>

#include "BenchRig.h"
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/SessionView.h"
#include "backend/window/SdlWindow.h"
#include "camera/ZBCamera.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "puzzle/PuzzlePC.h"
#include "platform/input/Key.h"
#include "platform/engine/Engine.h"
#include "platform/resource/ImageCodec.h"
#include "platform/scene/Camera.h"
#include "platform/store/RecordJson.h"
#include "render/FontAtlas.h"
#include "render/GlRenderer.h"

using namespace pel;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame60 = 1.f / 60.f;
constexpr int kMeasuredFrames = 600;
// Catalogue entry 19: kirmizi_cicek, 47 x 47, Normal format, diamond pieces.
constexpr int kLevel47 = 19;
// Entry 22: neon_evler, 44 x 44, Normal format, jigsaw pieces: the biggest jigsaw board.
constexpr int kLevelJigsaw44 = 22;
// The placing key is pressed in the first 90 frames; the rest lets those pieces land, so the
// measured frames show the crew at work rather than a shower of a thousand falling pieces.
constexpr int kWarmUpFrames = 360;
constexpr int kPlacingFrames = 90;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Seconds this process has existed, from the kernel's record of its start (10 ms steps).
double processAgeMs() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Fields after the name start at the third (state); the start time is the 22nd.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1.0;
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    return (uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

// The offscreen window and its renderer, or the reason there are none.
struct Screen {
    std::unique_ptr<SessionView> view;

    bool open(std::string* why) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        SdlWindow::Options options;
        options.title = "Pelmora frame benchmark";
        options.vsync = false;
        view = SessionView::openOffscreen(options, why);
        return view != nullptr;
    }
    SdlWindow& window() { return view->window(); }
    GlRenderer& renderer() { return view->renderer(); }

    void draw(GameSession& session, bool present = true) {
        view->drawMeasured(session);
        if (present) view->window().present();
    }
};

std::unique_ptr<GameSession> makeSession(int storedLevel) {
    GameOptions o;
    o.seed = 7;
    o.developerMode = storedLevel >= 0;
    auto session = std::make_unique<GameSession>(o);
    if (storedLevel >= 0) bench::storeSettingsAt(*session, storedLevel);
    return session;
}

// The benchmark's window, or a skip saying why there is none.
bool openOrSkip(benchmark::State& state, Screen& screen) {
    std::string why;
    if (screen.open(&why)) return true;
    state.SkipWithError(("no GL context, frame benchmark skipped: " + why).c_str());
    for (auto _ : state) {
    }
    return false;
}

// A session sized to the window and started through its first level.
std::unique_ptr<GameSession> startedIn(Screen& screen, int storedLevel) {
    auto session = makeSession(storedLevel);
    session->setScreenSize(screen.window().drawableSize());
    session->start();
    session->setScreenSize(screen.window().drawableSize());  // the camera is known only after start-up
    return session;
}

// Ten standard workers and four machines at speed 10.4, with the developer's placing key now and
// then, so the frame has placed pieces, walking workers and loading machines.
void fullCrew(GameSession& session, Screen& screen) {
    bench::addFullCrew(*session.mainControl().levelControl);
    // The key is read while held: one frame down places one round of a hundred pieces.
    for (int f = 0; f < kWarmUpFrames; ++f) {
        if (f < kPlacingFrames && f % 10 == 0) session.engine().input().pressKey(Key::Digit6);
        session.step(kFrame60);
        session.engine().input().releaseKey(Key::Digit6);
        screen.draw(session);
    }
    // The level opens with its extra-worker offer over the board; a player closes it to play.
    session.click("PanelGame.buttonClickedIndex_ExtraWorker", 0);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

void measureFrames(benchmark::State& state, GameSession& session, Screen& screen, const char* name) {
    std::vector<double> frameMs, stepMs, drawMs;
    double drawCalls = 0.0, triangles = 0.0;
    int maxDrawCalls = 0;
    for (auto _ : state) {
        frameMs.clear(), stepMs.clear(), drawMs.clear();
        drawCalls = triangles = 0.0;
        for (int f = 0; f < kMeasuredFrames; ++f) {
            const auto t0 = Clock::now();
            session.step(kFrame60);
            const auto t1 = Clock::now();
            screen.draw(session);
            stepMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            drawMs.push_back(msSince(t1));
            frameMs.push_back(msSince(t0));
            const FrameStats& stats = screen.renderer().stats();
            drawCalls += stats.drawCalls;
            triangles += static_cast<double>(stats.triangles);
            maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
        }
    }
    // PELMORA_BENCH_SHOTS=FOLDER keeps the last measured frame of each benchmark as a picture.
    if (const char* folder = std::getenv("PELMORA_BENCH_SHOTS"); folder && *folder) {
        std::string error;
        const std::filesystem::path file = std::filesystem::path(folder) / (std::string(name) + ".png");
        screen.draw(session, false);
        if (!writePngFile(file, screen.renderer().readPixels(), &error))
            std::fprintf(stderr, "frame benchmark: cannot write %s: %s\n", file.string().c_str(), error.c_str());
        screen.window().present();
    }
    const LevelPC* level = session.mainControl().levelControl->currentLevel;
    const PuzzlePC* puzzle = session.mainControl().levelControl->currentPuzzle;
    state.counters["placed_at_end"] = puzzle ? puzzle->completedPiciesCount : 0;
    state.counters["frame_median_ms"] = percentile(frameMs, 0.5);
    state.counters["frame_p99_ms"] = percentile(frameMs, 0.99);
    state.counters["step_median_ms"] = percentile(stepMs, 0.5);
    state.counters["draw_median_ms"] = percentile(drawMs, 0.5);
    state.counters["draw_p99_ms"] = percentile(drawMs, 0.99);
    state.counters["draw_calls"] = drawCalls / kMeasuredFrames;
    state.counters["draw_calls_max"] = maxDrawCalls;
    state.counters["triangles"] = triangles / kMeasuredFrames;
    state.counters["workers"] = level ? static_cast<double>(level->currentWorkers.size()) : 0.0;
}

// Process start to the first frame on screen, as the window game starts: window, renderer, the
// scene under its loading cover drawn at once, then start-up in the frames that follow until the
// first frame of play. Only meaningful as the first benchmark of a run (filter for it).
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double ageAtEntry = processAgeMs();
        Screen screen;
        std::string why;
        if (!screen.open(&why)) {
            state.SkipWithError(("no GL context, frame benchmark skipped: " + why).c_str());
            return;
        }
        const double windowMs = msSince(t0);
        auto session = makeSession(-1);
        session->setScreenSize(screen.window().drawableSize());
        session->startScene();
        screen.draw(*session);
        state.counters["first_frame_in_process_ms"] = msSince(t0);
        state.counters["process_start_to_first_frame_ms"] = processAgeMs();
        int frames = 0;
        while (!session->startupFinished() && frames < 600) {
            session->step(kFrame60);
            screen.draw(*session);
            ++frames;
        }
        state.counters["first_play_frame_in_process_ms"] = msSince(t0);
        state.counters["startup_frames"] = frames;
        state.counters["window_and_gl_ms"] = windowMs;
        state.counters["process_age_at_entry_ms"] = ageAtEntry;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameLevel0(benchmark::State& state) {
    Screen screen;
    if (!openOrSkip(state, screen)) return;
    auto session = startedIn(screen, -1);
    measureFrames(state, *session, screen, "level0");
}
BENCHMARK(BM_FrameLevel0)->Iterations(1)->Unit(benchmark::kMillisecond);

// A big level with the full crew; arguments: cards, world batches (1 on, 0 off), to see what
// each saves.
void fullCrewFrames(benchmark::State& state, int level, const char* name, bool instanced = true) {
    Screen screen;
    if (!openOrSkip(state, screen)) return;
    screen.renderer().setBatching(state.range(0) != 0, state.range(1) != 0);
    screen.renderer().setInstancing(instanced);
    auto session = startedIn(screen, level);
    fullCrew(*session, screen);
    measureFrames(state, *session, screen, name);
}

// Both batchings on, then each off alone.
void batchingVariants(benchmark::internal::Benchmark* b) {
    b->ArgNames({"cards", "worldBatches"})->Args({1, 1})->Args({0, 1})->Args({1, 0});
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

void BM_FrameDiamond47FullCrew(benchmark::State& state) { fullCrewFrames(state, kLevel47, "diamond47"); }
BENCHMARK(BM_FrameDiamond47FullCrew)->Apply(batchingVariants);

void BM_FrameJigsaw44FullCrew(benchmark::State& state) { fullCrewFrames(state, kLevelJigsaw44, "jigsaw44"); }
BENCHMARK(BM_FrameJigsaw44FullCrew)->Apply(batchingVariants);

// Both batchings on, nothing instanced: what a context without fast instancing would draw.
void BM_FrameDiamond47FullCrewPlain(benchmark::State& state) {
    fullCrewFrames(state, kLevel47, "diamond47_plain", false);
}
BENCHMARK(BM_FrameDiamond47FullCrewPlain)
    ->ArgNames({"cards", "worldBatches"})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FrameJigsaw44FullCrewPlain(benchmark::State& state) {
    fullCrewFrames(state, kLevelJigsaw44, "jigsaw44_plain", false);
}
BENCHMARK(BM_FrameJigsaw44FullCrewPlain)
    ->ArgNames({"cards", "worldBatches"})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
