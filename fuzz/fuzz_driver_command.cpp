// One line to the headless driver's command reader, as a designer's script sends it. One driver
// serves every input (a new one after quit); steps are kept short so an input cannot run a day of
// frames.
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSession.h"
#include "app/HeadlessDriver.h"
#include "platform/engine/Engine.h"

namespace {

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
    static std::unique_ptr<pel::HeadlessDriver> driver;
    const std::string_view line = pel::fuzz::asText(data, size);
    if (isLongStep(line)) return 0;
    if (!driver || driver->finished()) {
        driver = std::make_unique<pel::HeadlessDriver>(pel::fuzz::quietOptions());
        driver->session().engine().log().setCapacity(100);
    }
    const std::string answer = driver->handle(line);
    // Every answer is one JSON line.
    if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) std::abort();
    return 0;
}
