#include "app/driver/DriverJson.h"

#include <cstdint>
#include <utility>

#include "app/HeadlessDriver.h"
#include "platform/store/JsonWholeNumber.h"

namespace pel::driver {

// The cut never splits a character; stray continuation bytes count as characters of their own
// beyond the three a character may have, so no byte run escapes the cut.
std::string echoed(std::string_view text) {
    std::size_t characters = 0;
    int continuation = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool follows = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (follows && continuation < 3) {
            ++continuation;
            continue;
        }
        continuation = 0;
        if (characters == HeadlessDriver::kMaxEchoCharacters)
            return std::string(text.substr(0, i)) + "...[cut, " + std::to_string(text.size()) + " bytes in all]";
        ++characters;
    }
    return std::string(text);
}

// The parser quotes all it read of the bad token, which may be the whole line.
std::string parseErrorText(std::string_view what) {
    constexpr std::string_view kLastRead = "last read: ";
    const std::size_t at = what.find(kLastRead);
    if (at == std::string_view::npos) return echoed(what);
    const std::size_t from = at + kLastRead.size();
    return std::string(what.substr(0, from)) + echoed(what.substr(from));
}

std::string dumpLine(const Json& answer) {
    // Text from the store or the log may hold bytes that are not UTF-8; they become U+FFFD rather
    // than making the answer unwritable.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* findField(const Json& command, const char* name) {
    const auto it = command.find(name);
    return it == command.end() ? nullptr : &*it;
}

const Json& requireField(const Json& command, const char* name) {
    if (const Json* f = findField(command, name)) return *f;
    throw Malformed(std::string("missing field \"") + name + "\"");
}

double asNumber(const Json& value, const std::string& what) {
    if (!value.is_number()) throw Malformed(what + " must be a number");
    return value.get<double>();
}

double numberField(const Json& command, const char* name, double fallback) {
    const Json* f = findField(command, name);
    return f ? asNumber(*f, std::string("\"") + name + "\"") : fallback;
}

std::string stringField(const Json& command, const char* name) {
    const Json& f = requireField(command, name);
    if (!f.is_string()) throw Malformed(std::string("\"") + name + "\" must be a string");
    return f.get<std::string>();
}

std::optional<std::string> optionalStringField(const Json& command, const char* name) {
    if (!findField(command, name)) return std::nullopt;
    return stringField(command, name);
}

// A fraction or a non-number is a malformed command.
std::optional<int> intField(const Json& command, const char* name) {
    int64_t value = 0;
    switch (readWholeNumber(requireField(command, name), value)) {
    case WholeNumber::Fits:
        if (!std::in_range<int>(value)) return std::nullopt;
        return static_cast<int>(value);
    case WholeNumber::OutOfRange: return std::nullopt;
    case WholeNumber::NotWhole: break;
    }
    throw Malformed(std::string("\"") + name + "\" must be an integer");
}

std::optional<bool> optionalBoolField(const Json& command, const char* name) {
    const Json* f = findField(command, name);
    if (!f) return std::nullopt;
    if (!f->is_boolean()) throw Malformed(std::string("\"") + name + "\" must be true or false");
    return f->get<bool>();
}

}  // namespace pel::driver
