/*
 * Writes each requested link to the log at info level, opening nothing.
 */
#include "platform/links/LinkOpener.h"

#include <string>

#include "platform/base/Log.h"

namespace pel {

void LoggingLinkOpener::open(std::string_view url) {
    log_.info("link not opened on this platform: " + std::string(url));
}

}  // namespace pel
