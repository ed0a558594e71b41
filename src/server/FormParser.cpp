/*
 * Reads and writes URL-encoded form bodies. Parsing cuts the body at ampersands, splits each part
 * at its first equals sign and only then decodes both halves, so that encoded separators stay part
 * of the data. One bad escape rejects the whole body. Encoding reverses this and keeps the order
 * of the fields.
 */
#include "server/FormParser.h"

namespace pel::server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Two characters must follow the percent sign: "%4" fails here, while "%41" passes and
            // gives "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<FormFields> parseForm(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view part = body.substr(start, end - start);
        // After the last part this lies past the end, which stops the loop.
        start = end + 1;
        if (part.empty()) continue;  // "a=1&&b=2": an empty field carries nothing
        // Only the first sign splits, so "a=b=c" gives the value "b=c"; a part without one is a
        // name with an empty value.
        const std::size_t eq = part.find('=');
        auto name = decode(part.substr(0, eq));
        auto value = decode(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return fields;
}

std::string encodeForm(const FormFields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    const auto put = [&out](const std::string& text) {
        for (const char c : text) {
            // Unsigned, so that bytes from 0x80 up index kHex correctly: 0xE9 becomes %E9.
            const auto u = static_cast<unsigned char>(c);
            if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '*' || u == '-' ||
                u == '.' || u == '_') {
                out += c;
            } else {
                out += '%';
                out += kHex[u >> 4];
                out += kHex[u & 15];
            }
        }
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '&';
        put(fields[i].first);
        out += '=';
        put(fields[i].second);
    }
    return out;
}

}  // namespace pel::server
