#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameSession.h"
#include "render/FrameStats.h"

namespace pel {

namespace driver {
struct DriverContext;
}

// Plays one GameSession from JSON lines: one command object in, one answer object out. The
// commands and what each does are in app/driver/DriverCommands.cpp (and the README's table); the
// state answer's sections in app/driver/GameStateJson.h.
//
// Answers: {"ok":true,...} on success; {"ok":false,"error":...} when a well-formed command cannot
// be carried out (a value out of range, an unknown key name, a button that is hidden); and
// {"error":...} without "ok" for a line that is not a command at all (not JSON, not an object, no
// or unknown "cmd", a field missing or of the wrong JSON type, an unknown mode or op). Input quoted
// in an error keeps every byte it had up to its cut (a NUL included, escaped as JSON escapes it).
class HeadlessDriver {
public:
    // A step runs at most this many frames (a day of game time at 120 frames a second), so a tiny
    // dt cannot hang the driver.
    static constexpr std::int64_t kMaxFramesPerStep = 86400 * 120;
    static constexpr double kMaxStepSeconds = 86400.0;
    static constexpr double kMinFrameSeconds = 1e-6;
    static constexpr double kMaxFrameSeconds = 1.0;
    // Input quoted back in an error is cut after this many characters, so a huge line does not
    // come back as a huge answer.
    static constexpr std::size_t kMaxEchoCharacters = 200;

    explicit HeadlessDriver(const GameOptions& options);
    ~HeadlessDriver();

    // The one answer line (no newline) to one command line. Never throws.
    std::string handle(std::string_view line);
    // Reads lines until end of input, answering every non-blank line on `out` and flushing after
    // each (after quit with a refusal); blank lines are skipped without an answer.
    void run(std::istream& in, std::ostream& out);
    bool finished() const;

    GameSession& session() { return session_; }

    // Draws the session once after each start and step (the frame the game is left at), for a
    // driver run with a renderer; its figures then appear in the state answer.
    using FrameDrawer = std::function<DrawFigures(GameSession&)>;
    void setFrameDrawer(FrameDrawer drawer);

private:
    GameSession session_;
    std::unique_ptr<driver::DriverContext> context_;
};

}  // namespace pel
