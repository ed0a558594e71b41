#include "ui/TextFit.h"

#include <vector>

namespace pel::textfit {

namespace {

bool startsChar(std::string_view text, std::size_t i) {
    return i == 0 || (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
}

// Byte offsets where each character starts, and text.size() at the end.
std::vector<std::size_t> charStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (startsChar(text, i)) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

}  // namespace

std::size_t charCount(std::string_view text) { return charStarts(text).size() - 1; }

std::string shortened(std::string_view text, std::size_t maxChars) {
    const std::vector<std::size_t> starts = charStarts(text);
    const std::size_t chars = starts.size() - 1;
    if (chars <= maxChars) return std::string(text);
    if (maxChars == 0) return {};
    std::string out(text.substr(0, starts[maxChars - 1]));
    out += "\u2026";
    return out;
}

std::string wrapped(std::string_view text, std::size_t maxChars) {
    if (maxChars == 0) return std::string(text);
    std::string out;
    std::size_t lineChars = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The next word and the separator after it.
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        std::string_view word = text.substr(pos, end - pos);
        while (!word.empty()) {
            const std::size_t wordChars = charCount(word);
            const std::size_t needed = wordChars + (lineChars > 0 ? 1 : 0);
            if (lineChars + needed <= maxChars) {
                if (lineChars > 0) out += ' ';
                out += word;
                lineChars += needed;
                break;
            }
            if (lineChars > 0) {
                out += '\n';
                lineChars = 0;
                continue;
            }
            // Longer than a whole line: the line takes what fits.
            const std::vector<std::size_t> starts = charStarts(word);
            out += word.substr(0, starts[maxChars]);
            out += '\n';
            word = word.substr(starts[maxChars]);
        }
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            lineChars = 0;
        }
        pos = end + 1;
    }
    // A line filled by a broken word ends in a break of its own; it is not kept at the end.
    if (!out.empty() && out.back() == '\n' && (text.empty() || text.back() != '\n')) out.pop_back();
    return out;
}

}  // namespace pel::textfit
