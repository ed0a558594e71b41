#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pel {

// What the page hands the browser game from its address (index.html turns ?autoplay, ?seed=N,
// ?level=N, ?store=NAME and ?fill=F into these arguments).
struct WebOptions {
    bool autoplay = false;
    std::optional<std::uint64_t> seed;
    std::optional<int> level;   // start at this catalogue level (tests, benchmarks)
    std::string store = "main"; // the save slot
    std::optional<float> fill;  // place this fraction of the level's pieces at start
    bool developerMode = false;
    bool internetSend = false;  // developer mode only
    std::string serverURL;
};

// Every value is checked whole: a seed 0..2^64-1, a level 0..9999, a store of 1 to 32 letters,
// digits, '-' or '_', a fill 0..1. Nothing, with the reason, for anything else.
std::optional<WebOptions> parseWebOptions(const std::vector<std::string>& args, std::string* why);

}  // namespace pel
