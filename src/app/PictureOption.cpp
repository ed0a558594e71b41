/*
 * Checks the command line's picture name and passes it to the session, with the log's sink swapped
 * out meanwhile so that a refusal is printed only once.
 */
#include "app/PictureOption.h"

#include <cstdio>
#include <vector>

#include "app/GameSession.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace pel {

bool chooseCommandLinePicture(GameSession& session, const std::string& picture) {
    if (picture.empty()) return true;
    // Such a name could not be stored as it is: the level would resume with another name.
    if (sanitizedUtf8(picture) != picture) {
        std::fprintf(stderr, "pelmora: --picture: the name \"%s\" is not valid UTF-8\n", sanitizedUtf8(picture).c_str());
        return false;
    }
    Log& log = session.engine().log();
    std::vector<LogLine> held;
    log.setSink([&held](const LogLine& line) { held.push_back(line); });
    std::string why;
    const bool chosen = session.choosePicture(picture, &why);
    const Log::Sink& sink = session.options().logSink;
    // The temporary sink refers to the local `held`, so it must be replaced before this function
    // returns, on refusal too. Restoring it first also lets the held lines follow in their
    // original order.
    log.setSink(sink);
    if (chosen) {
        if (sink)
            for (const LogLine& line : held) sink(line);
        return true;
    }
    std::fprintf(stderr, "pelmora: --picture: %s\n", why.c_str());
    return false;
}

}  // namespace pel
