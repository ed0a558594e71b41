#pragma once
#include <span>
#include <string_view>

#include "app/driver/DriverJson.h"

namespace pel::driver {

struct DriverContext;

// One command of the driver's protocol. The README's table of commands is checked against these, so
// a command cannot be added, renamed or reshaped without its row.
struct DriverCommand {
    std::string_view name;   // the "cmd" value
    std::string_view usage;  // the command line with its fields, as the README's table shows it
    std::string_view help;   // what it does, in a line
    Json (*handler)(DriverContext& context, const Json& command);
};

// Every command, in the README's order.
std::span<const DriverCommand> driverCommands();
const DriverCommand* findDriverCommand(std::string_view name);

// The handlers, by concern.
Json cmdStart(DriverContext& context, const Json& command);
Json cmdScreen(DriverContext& context, const Json& command);
Json cmdTap(DriverContext& context, const Json& command);
Json cmdStep(DriverContext& context, const Json& command);
Json cmdKey(DriverContext& context, const Json& command);
Json cmdTouches(DriverContext& context, const Json& command);
Json cmdStick(DriverContext& context, const Json& command);
Json cmdClick(DriverContext& context, const Json& command);
Json cmdPause(DriverContext& context, const Json& command);
Json cmdResume(DriverContext& context, const Json& command);
Json cmdQuit(DriverContext& context, const Json& command);
Json cmdPrefs(DriverContext& context, const Json& command);
Json cmdSetting(DriverContext& context, const Json& command);
Json cmdTapGold(DriverContext& context, const Json& command);
Json cmdAutoplay(DriverContext& context, const Json& command);
Json cmdAds(DriverContext& context, const Json& command);
Json cmdState(DriverContext& context, const Json& command);

}  // namespace pel::driver
