/*
 * Writes a failed check to stderr, flushes it because abort() need not flush streams, and ends the
 * process.
 */
#include "platform/base/Checks.h"

#include <cstdio>
#include <cstdlib>

namespace pel::checks {

void fail(const char* expression, const char* message, const char* file, int line) noexcept {
    std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, message, expression);
    std::fflush(stderr);
    std::abort();
}

}  // namespace pel::checks
