#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pel::textfit {

// Characters are UTF-8 code points; a stray continuation byte belongs to the character before it,
// so a broken name is never split inside a byte sequence.
std::size_t charCount(std::string_view text);

// `text` cut to at most `maxChars` characters, the last one an ellipsis when anything was cut.
std::string shortened(std::string_view text, std::size_t maxChars);

// `text` broken into lines of at most `maxChars` characters at spaces ('\n' in place of the space);
// a word longer than a line is broken inside. Existing line breaks stay.
std::string wrapped(std::string_view text, std::size_t maxChars);

}  // namespace pel::textfit
