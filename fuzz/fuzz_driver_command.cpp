// A short script to the headless driver's command reader, as a designer sends one: each input line
// is one command to a fresh driver, so a found input replays alone. Steps are kept short so an
// input cannot run a day of frames.
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSession.h"
#include "app/HeadlessDriver.h"
#include "platform/engine/Engine.h"

namespace {

constexpr std::size_t kMaxLines = 8;

bool isLongStep(std::string_view line) {
    const auto command = nlohmann::json::parse(line, nullptr, false);
    if (!command.is_object() || !command.contains("cmd") || command["cmd"] != "step") return false;
    const auto seconds = command.find("seconds");
    const auto dt = command.find("dt");
    if (seconds != command.end() && seconds->is_number() && seconds->get<double>() > 0.5) return true;
    return dt != command.end() && dt->is_number() && dt->get<double>() < 0.01;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = pel::fuzz::splitLines(pel::fuzz::asText(data, size), kMaxLines);
    for (const std::string& line : lines)
        if (isLongStep(line)) return 0;
    pel::HeadlessDriver driver(pel::fuzz::quietOptions());
    driver.session().engine().log().setCapacity(100);
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        const std::string answer = driver.handle(line);
        // Every answer is one JSON line.
        if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) std::abort();
    }
    return 0;
}
