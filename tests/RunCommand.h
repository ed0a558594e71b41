#pragma once
// Runs the built game (or anything else) through the shell for the tests that start it as a
// player or a script would.
#include <cstdio>
#include <string>

namespace pel::test {

// What `command` printed on standard output; `status` gets pclose's status, -1 when it could not
// be started.
inline std::string runCapturing(const std::string& command, int* status = nullptr) {
    std::string out;
    if (status) *status = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int closed = ::pclose(pipe);
    if (status) *status = closed;
    return out;
}

}  // namespace pel::test
