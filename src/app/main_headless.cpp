/*
 * Runs the engine for a chosen stretch of simulated time without a window. The options pick the
 * preference store and the seed; the engine takes ownership of the store, is stepped at a fixed
 * 1/60 s, and is told to quit once the frames are done.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "platform/backend/SqlitePrefsStore.h"
#include "platform/engine/Engine.h"
#include "platform/store/MemoryPrefsStore.h"

// Until the game scene lands, the game runs the bare engine loop headless and reports progress.
int main(int argc, char** argv) {
    CLI::App app{"Pelmora"};
    std::string prefsPath;
    double seconds = 5.0;
    std::uint64_t seed = 1;
    app.add_option("--prefs", prefsPath, "Preference database path (default: in memory)");
    app.add_option("--seconds", seconds, "Simulated seconds to run");
    app.add_option("--seed", seed, "Random seed");
    CLI11_PARSE(app, argc, argv);

    std::unique_ptr<pel::PrefsStore> store;
    if (prefsPath.empty())
        store = std::make_unique<pel::MemoryPrefsStore>();
    else
        store = std::make_unique<pel::SqlitePrefsStore>(prefsPath, [](std::string_view line) {
            std::fprintf(stderr, "prefs: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    pel::Engine engine(std::move(store), seed);
    std::puts("pelmora: no window yet; running the headless main loop");
    // Rounded down to whole frames: the default 5.0 gives 300 frames and five progress lines, 0.5
    // gives 30 and none, and zero or less skips the loop.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int f = 1; f <= frames; ++f) {
        engine.step(1.f / 60.f);
        if (f % 60 == 0) std::printf("pelmora: %d frames, %.1f s simulated\n", f, engine.loop().time());
    }
    engine.loop().quit();
    std::puts("pelmora: done");
    return 0;
}
