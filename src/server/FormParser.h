#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pel::server {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// An application/x-www-form-urlencoded body, fields in the order sent: "+" is a space, "%XX" a
// byte; repeated names stay (the game's pairs repeat "names[]" and "values[]"). None when a "%"
// is not followed by two hex digits: such a body was not made by a form encoder.
std::optional<FormFields> parseForm(std::string_view body);

// The inverse, for clients and tests: every byte outside [A-Za-z0-9*-._] as %XX.
std::string encodeForm(const FormFields& fields);

}  // namespace pel::server
