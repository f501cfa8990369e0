/*
 * Checks the characters of a text before handing it to strtol, strtoll or strtod, because those
 * skip leading spaces and stop quietly at trailing junk. The parsers write their outputs only on
 * success, so a caller's earlier value survives a refused text.
 */
#include "NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace NumberText {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

// Only the characters of a plain decimal number, so strtod's hexadecimal, "inf" and "nan" forms
// never get through.
bool looksDecimal(const std::string& text) {
    bool digit = false;
    for (char c : text) {
        if (isDigit(c))
            digit = true;
        else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return false;
    }
    return digit;
}

bool parseSide(const std::string& text, int& out) {
    // Nine digits at most fit even a 32-bit long, so strtol cannot overflow before the range test
    // below.
    if (!allDigits(text) || text.size() > 9)
        return false;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value <= 0 || value > kMaxFrameSide)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

bool parseInteger(const std::string& text, long long& out) {
    size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    // A lone sign leaves an empty rest, which allDigits refuses.
    if (!allDigits(text.substr(start)))
        return false;
    // strtoll tells overflow from a true extreme value only through errno, so an old error must be
    // cleared first.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0')
        return false;
    out = value;
    return true;
}

bool parseNumber(const std::string& text, double& out) {
    if (!looksDecimal(text))
        return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // "1-2" passes looksDecimal, but strtod stops at the '-', so end shows the leftover; "1e999"
    // sets ERANGE.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool parseFrameSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    // Locals first: "540x0" fails on its second side and must leave width untouched.
    int w = 0, h = 0;
    if (!parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace NumberText
