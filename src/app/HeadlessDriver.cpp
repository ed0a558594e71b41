/*
 * Turns each input line into one answer line by parsing it, looking up its "cmd" and running that
 * command's handler on a shared context. The context refers to the session and also holds the
 * finished flag and the frame drawer, so handlers and this class see the same state.
 */
#include "app/HeadlessDriver.h"

#include <istream>
#include <ostream>

#include "app/driver/DriverCommands.h"
#include "app/driver/DriverContext.h"
#include "app/driver/DriverJson.h"
#include "platform/store/JsonDepth.h"

namespace pel {

using driver::Json;

// The context is built from session_, which is declared first and therefore also outlives it.
HeadlessDriver::HeadlessDriver(const GameOptions& options)
    : session_(options), context_(std::make_unique<driver::DriverContext>(session_)) {}

HeadlessDriver::~HeadlessDriver() = default;

bool HeadlessDriver::finished() const { return context_->finished; }

void HeadlessDriver::setFrameDrawer(FrameDrawer drawer) { context_->frameDrawer = std::move(drawer); }

std::string HeadlessDriver::handle(std::string_view line) {
    using namespace driver;
    if (context_->finished) return dumpLine(refused("the game has quit"));
    Json command;
    // Parsing has its own try block, so a JSON error thrown later inside a handler is not reported
    // as "not JSON".
    try {
        bool tooDeep = false;
        command = parseJsonWithinDepth<Json>(line, tooDeep, true);
        if (tooDeep) return dumpLine(Json{{"error", jsonTooDeepError()}});
    } catch (const Json::exception& e) {
        return dumpLine(Json{{"error", "not JSON: " + parseErrorText(e.what())}});
    }
    try {
        if (!command.is_object()) throw Malformed("a command must be a JSON object");
        const std::string name = stringField(command, "cmd");
        const DriverCommand* found = findDriverCommand(name);
        if (!found) throw Malformed("unknown cmd \"" + echoed(name) + "\"");
        return dumpLine(found->handler(*context_, command));
    } catch (const Malformed& e) {
        // Must stay ahead of the general catch: a malformed command is answered without "ok",
        // while other failures become refusals.
        return dumpLine(Json{{"error", e.why()}});
    } catch (const std::exception& e) {
        return dumpLine(refused("failed: " + echoed(e.what())));
    }
}

void HeadlessDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // Lines after quit are still read and answered (refused), so a script never waits on an
    // answer that will not come; the driver ends with its input.
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF input, so a line holding only that counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        out << handle(line) << '\n' << std::flush;
    }
}

}  // namespace pel
