#pragma once
#include <fstream>
#include <string>

namespace pel::bench {

// A figure of this process's memory from /proc/self/status in MiB: "VmRSS:" (resident now) or
// "VmHWM:" (the resident peak); 0 where the file or the key is missing.
inline double processMiB(const char* key = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace pel::bench
