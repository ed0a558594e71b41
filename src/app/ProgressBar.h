#pragma once
#include <algorithm>
#include <string>

namespace pel {

// "[#####---------------]": `done` of `total` as a bar of `width` cells, rounded down, so the bar
// is full only when everything is done. Counts out of range are clamped; a total of 0 is empty.
inline std::string progressBar(long long done, long long total, int width = 20) {
    width = std::max(width, 1);
    long long filled = 0;
    if (total > 0) filled = std::clamp(done, 0LL, total) * width / total;
    std::string bar = "[";
    bar.append(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(width - filled), '-');
    return bar + "]";
}

}  // namespace pel
