/*
 * Copies up to kMaxEchoed bytes and adds the full length if any were cut: 41 characters show 40
 * and "... (41 characters)".
 */
#include "EchoText.h"

namespace EchoText {

std::string excerpt(const std::string& text) {
    std::string out;
    const size_t shown = text.size() < kMaxEchoed ? text.size() : kMaxEchoed;
    out.reserve(shown + 32);
    for (size_t i = 0; i < shown; ++i) {
        // Unsigned, because a UTF-8 byte may be negative as a char and would pass for a control
        // character.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (text.size() > shown)
        out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

} // namespace EchoText
