#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pel {

enum class LogLevel : std::uint8_t { Info, Warn, Error };

// "info", "warn" or "error".
std::string_view logLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;  // UTF-8
    bool operator==(const LogLine&) const = default;
};

}  // namespace pel
