// A whole stored database file: the bytes become the store file, the game opens it, starts, plays
// one level frame and quits (committing into it).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSession.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        pel::fuzz::scratchPath("store");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.db";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    pel::GameOptions options = pel::fuzz::quietOptions();
    options.prefsPath = file;
    pel::GameSession session(options);
    session.engine().log().setCapacity(0);
    session.start();
    session.step(1.f / 60.f);
    session.quit();
    return 0;
}
