#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pel::driver {

using Json = nlohmann::ordered_json;

// A line that is not a command: answered with {"error":...} and no "ok". The text is kept whole
// instead of being read back through what(), which would stop at a NUL in a quoted name.
class Malformed : public std::runtime_error {
public:
    explicit Malformed(std::string why) : std::runtime_error("malformed command"), why_(std::move(why)) {}
    const std::string& why() const { return why_; }

private:
    std::string why_;
};

// `text` as an error quotes it: whole up to kMaxEchoCharacters UTF-8 characters, else cut there.
std::string echoed(std::string_view text);
// A parser's message with the bad token it quotes cut as echoed() cuts.
std::string parseErrorText(std::string_view what);

inline Json refused(std::string why) { return Json{{"ok", false}, {"error", std::move(why)}}; }
inline Json done() { return Json{{"ok", true}}; }
// The answer as one line; bytes that are not UTF-8 become U+FFFD.
std::string dumpLine(const Json& answer);

// Readers of a command's fields: a missing required field or one of the wrong JSON type throws
// Malformed, named as the error quotes it.
const Json* findField(const Json& command, const char* name);
const Json& requireField(const Json& command, const char* name);
double asNumber(const Json& value, const std::string& what);
double numberField(const Json& command, const char* name, double fallback);
std::string stringField(const Json& command, const char* name);
std::optional<std::string> optionalStringField(const Json& command, const char* name);
// nullopt when the value is a whole number that does not fit an int.
std::optional<int> intField(const Json& command, const char* name);
// The field as true or false, or nullopt when it is missing.
std::optional<bool> optionalBoolField(const Json& command, const char* name);

}  // namespace pel::driver
