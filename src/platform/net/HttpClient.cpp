/*
 * Turns form fields into the text of a URL-encoded body and gives request outcomes a readable
 * name. formEncode keeps the order of the fields and passes both halves of each through
 * formEncodeComponent, so a "&" or "=" inside a value cannot be taken for a separator.
 */
#include "platform/net/HttpClient.h"

namespace pel {

std::string_view httpOutcomeName(HttpOutcome outcome) {
    switch (outcome) {
    case HttpOutcome::Success: return "success";
    case HttpOutcome::ConnectionError: return "connection error";
    case HttpOutcome::ProtocolError: return "protocol error";
    case HttpOutcome::DataProcessingError: return "data processing error";
    }
    return "unknown";
}

std::string formEncodeComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, so that a byte from 0x80 up gives a table index of 8 to 15 below, not a
        // negative one: 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string formEncode(const std::vector<FormField>& form) {
    std::string out;
    for (const FormField& f : form) {
        // Even an empty field adds its "=", so only the first one finds `out` empty.
        if (!out.empty()) out += '&';
        out += formEncodeComponent(f.name);
        out += '=';
        out += formEncodeComponent(f.value);
    }
    return out;
}

}  // namespace pel
