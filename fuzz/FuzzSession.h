#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSession.h"

namespace pel::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every '\n' into at most `count` parts (the last one keeps the rest).
std::vector<std::string> splitLines(std::string_view text, std::size_t count);

// A path of this process's own under the temporary folder (scripts/fuzz.sh gives each run a
// temporary folder of its own and removes it afterwards).
std::filesystem::path scratchPath(std::string_view what);

// A headless game as the tests make one: memory store unless a path is given, a fixed seed, the
// log kept quiet (lines are still written, so every log path runs).
GameOptions quietOptions();
std::unique_ptr<GameSession> startedSession();

}  // namespace pel::fuzz
