/*
 * Gives the fuzz targets their common groundwork: cutting input into fields, naming a scratch path
 * that carries the process id, and building a game with a fixed seed and a silent log sink.
 */
#include "FuzzSession.h"

#include <unistd.h>

#include "platform/engine/Engine.h"

namespace pel::fuzz {

std::vector<std::string> splitLines(std::string_view text, std::size_t count) {
    std::vector<std::string> parts;
    // Stops one part short of count so the remainder keeps its newlines: "a\nb\nc" with count 2
    // gives "a" and "b\nc".
    while (parts.size() + 1 < count) {
        const std::size_t cut = text.find('\n');
        if (cut == std::string_view::npos) break;
        parts.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    parts.emplace_back(text);
    // Short input is padded with empty strings, so callers can index up to count - 1 unchecked.
    parts.resize(count);
    return parts;
}

std::filesystem::path scratchPath(std::string_view what) {
    return std::filesystem::temp_directory_path() / ("pelmora-fuzz-" + std::string(what) + "-" + std::to_string(getpid()));
}

GameOptions quietOptions() {
    GameOptions o;
    o.seed = 7;
    o.logSink = [](const LogLine&) {};
    return o;
}

std::unique_ptr<GameSession> startedSession() {
    auto session = std::make_unique<GameSession>(quietOptions());
    session->engine().log().setCapacity(0);
    session->start();
    return session;
}

}  // namespace pel::fuzz

