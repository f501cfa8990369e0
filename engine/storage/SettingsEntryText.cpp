/*
 * Turns one setting into a name and a short text, and back again. Writing joins the prefix with
 * the escaped key and puts the kind before the number. Reading undoes both steps and returns
 * either the setting or the reason it was refused; a name lacking the prefix yields a default
 * entry. No state is kept between calls.
 */
#include "engine/storage/SettingsEntryText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

bool isPlainKeyByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

std::string escapeKey(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    // Unsigned, because a negative char shifted right would index before the start of the digit
    // table. A space, 0x20, becomes "%20".
    for (unsigned char c : key) {
        if (isPlainKeyByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xf];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower case is never written: a name spelt so is not one of ours
}

// Undoes escapeKey. Only the one spelling escapeKey writes is accepted, so that two names can
// never stand for the same key.
bool unescapeKey(const std::string& escaped, std::string& key) {
    key.clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            key += escaped[i];
            continue;
        }
        // An escape needs two digits after the percent sign: "%4" has size 2, and 0 + 2 >= 2
        // refuses it.
        if (i + 2 >= escaped.size())
            return false;
        int high = hexValue(escaped[i + 1]);
        int low = hexValue(escaped[i + 2]);
        if (high < 0 || low < 0)
            return false;
        key += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Refuses needless escapes: "%41" decodes to "A", which escapeKey writes plainly as "A", so
    // the two spellings differ.
    return escapeKey(key) == escaped;
}

bool isNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A decimal number as "%.17g" writes it, or an infinity; never a NaN, which no store keeps.
bool parseNumber(const std::string& text, double& number) {
    if (text == "inf" || text == "-inf") {
        number = text[0] == '-' ? -INFINITY : INFINITY;
        return true;
    }
    // strtod alone would skip leading spaces and take "nan" or hexadecimal; this test and the loop
    // below keep them out.
    if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')))
        return false;
    for (char c : text)
        if (!isNumberByte(c))
            return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // The end check refuses leftovers: in "1-2" strtod stops after the 1.
    return end == text.c_str() + text.size() && !std::isnan(number);
}

SettingsEntry malformed(const std::string& why) {
    SettingsEntry entry;
    entry.verdict = SettingsEntry::Verdict::Malformed;
    entry.why = why;
    return entry;
}

} // namespace

std::string settingsEntryName(const std::string& prefix, const std::string& key) {
    return prefix + escapeKey(key);
}

std::string settingsEntryText(const SettingsValue& value) {
    char number[32];
    // Seventeen significant digits bring the same double back when read. The longest result, such
    // as "-1.7976931348623157e+308", has 24 characters and fits the buffer.
    std::snprintf(number, sizeof number, "%.17g", value.number);
    return std::string(settingsKindName(value.kind)) + " " + number;
}

SettingsEntry readSettingsEntry(const std::string& prefix, const std::string& name,
                                const std::string& text) {
    if (name.rfind(prefix, 0) != 0)
        return SettingsEntry{};
    SettingsEntry entry;
    if (!unescapeKey(name.substr(prefix.size()), entry.key))
        return malformed("its name is not a key written by the game");
    // Splits at the first space, so a second one lands in the number part and parseNumber refuses
    // it.
    size_t space = text.find(' ');
    if (space == std::string::npos)
        return malformed("its text is not a kind and a number");
    std::optional<SettingsKind> kind = settingsKindFromName(text.substr(0, space));
    if (!kind)
        return malformed("its kind is not bool, int or float");
    if (!parseNumber(text.substr(space + 1), entry.value.number))
        return malformed("its value is not a number");
    entry.value.kind = *kind;
    entry.verdict = SettingsEntry::Verdict::Setting;
    return entry;
}

std::string settingsEntryNameForLog(const std::string& name) {
    constexpr size_t kMostShown = 80;
    std::string out;
    for (size_t i = 0; i < name.size() && i < kMostShown; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // Works byte by byte, so a two-byte UTF-8 letter shows as two question marks.
        out += c < 0x20 || c >= 0x7f || c == '"' || c == '\\' ? '?' : static_cast<char>(c);
    }
    if (name.size() > kMostShown)
        out += "...";
    return out;
}

} // namespace engine
