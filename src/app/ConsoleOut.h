#pragma once
#include <cstdarg>
#include <cstdio>

namespace pel {

// A line for the player on standard output. Once a write has failed (the reader went away, as
// `| head -1` does) the rest are dropped rather than tried again; the game plays on and saves.
__attribute__((format(printf, 1, 2))) inline void printOut(const char* format, ...) {
    if (std::ferror(stdout)) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

}  // namespace pel
