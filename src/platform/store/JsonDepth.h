#pragma once
#include <string>
#include <string_view>

namespace pel {

// Stored and received JSON nests at most this deep wherever the game parses it. The parser keeps
// its own stack on the heap, but printing or copying a tree recurses once a level, so a text of a
// hundred thousand brackets that parsed fine would overflow the stack later.
inline constexpr int kMaxJsonDepth = 64;

inline std::string jsonTooDeepError() { return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }

// `text` parsed as BasicJson::parse(text, nullptr, allowExceptions) would parse it, except that a
// value nested deeper than kMaxJsonDepth is dropped as soon as it opens (so no deep tree is ever
// built) and `tooDeep` is set: the result is then not the text and the caller refuses it. A
// template so this header needs no JSON library: each caller names the nlohmann type it uses.
template <class BasicJson>
BasicJson parseJsonWithinDepth(std::string_view text, bool& tooDeep, bool allowExceptions = false) {
    tooDeep = false;
    const typename BasicJson::parser_callback_t limitDepth = [&tooDeep](int depth, typename BasicJson::parse_event_t,
                                                                        BasicJson&) {
        if (depth > kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    return BasicJson::parse(text.begin(), text.end(), limitDepth, allowExceptions);
}

}  // namespace pel
