/*
 * Turns the text of property-list values into integers, reals, dates and characters. Each number
 * or date parser trims blanks, checks the whole remaining text and writes its result only on
 * success, so trailing characters make it fail and leave the caller's value as it was. Integers
 * and character references share one overflow-checked digit loop.
 */
#include "engine/base/PlistText.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // A digit too large for the base counts as no digit: 'a' is 10, valid in base 16 and refused
    // in base 10.
    return v < base ? v : -1;
}

// Digits only, no sign; false on anything else or beyond 64 bits.
bool parseMagnitude(const std::string& digits, int base, uint64_t& out) {
    if (digits.empty())
        return false;
    uint64_t v = 0;
    for (char c : digits) {
        const int d = digitValue(c, base);
        // Tests for overflow before multiplying. In base 10 with v at 1844674407370955161, a next
        // digit of 5 reaches the 64-bit maximum exactly and passes, while 6 is refused.
        if (d < 0 || v > (std::numeric_limits<uint64_t>::max() - uint64_t(d)) / uint64_t(base))
            return false;
        v = v * uint64_t(base) + uint64_t(d);
    }
    out = v;
    return true;
}

bool readDigits(const std::string& s, size_t at, size_t count, int& out) {
    if (at + count > s.size())
        return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so the leap day falls at the end. For 2001-01-01, y becomes
    // 2000, era is 5, yoe is 0 and doy is 306, giving 730485 + 306 - 719468 = 11323 days.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: January of year
    // 0 becomes y = -1 and belongs to era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

} // namespace

void appendUtf8(uint32_t code, std::string& out) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool parseCharacterReference(const std::string& name, uint32_t& code) {
    if (name.size() < 2 || name[0] != '#')
        return false;
    // Only a lowercase x marks hexadecimal. "#x" with nothing after it fails because
    // parseMagnitude refuses empty digits.
    const bool hex = name[1] == 'x';
    uint64_t v = 0;
    if (!parseMagnitude(name.substr(hex ? 2 : 1), hex ? 16 : 10, v))
        return false;
    const bool allowed = v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) ||
                         (v >= 0xE000 && v <= 0xFFFD) || (v >= 0x10000 && v <= 0x10FFFF);
    if (!allowed)
        return false;
    code = uint32_t(v);
    return true;
}

bool parsePlistInteger(const std::string& text, PlistValue& out) {
    std::string s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    int base = 10;
    // A bare "0x" is not taken as a prefix; it stays decimal and fails at the x.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.erase(0, 2);
    }
    uint64_t magnitude = 0;
    if (!parseMagnitude(s, base, magnitude))
        return false;
    if (!negative) {
        out = PlistValue::unsignedInteger(magnitude);
        return true;
    }
    // 2^63, the magnitude of the lowest int64_t, has no positive int64_t counterpart, so it gets
    // its own case below instead of being negated.
    const uint64_t lowest = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
    if (magnitude > lowest)
        return false;
    out = magnitude == lowest ? PlistValue::integer(std::numeric_limits<int64_t>::min())
                              : PlistValue::integer(-int64_t(magnitude));
    return true;
}

bool parsePlistReal(const std::string& text, double& out) {
    const std::string s = trimmed(text);
    if (s.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5x" is caught here.
    if (end != s.c_str() + s.size())
        return false;
    out = v;
    return true;
}

bool parsePlistDate(const std::string& text, double& seconds) {
    const std::string s = trimmed(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, which makes the fixed positions after it valid to read.
    const bool shaped = s.size() == 20 && s[4] == '-' && s[7] == '-' && s[10] == 'T' &&
                        s[13] == ':' && s[16] == ':' && s[19] == 'Z';
    if (!shaped || !readDigits(s, 0, 4, year) || !readDigits(s, 5, 2, month) ||
        !readDigits(s, 8, 2, day) || !readDigits(s, 11, 2, hour) || !readDigits(s, 14, 2, minute) ||
        !readDigits(s, 17, 2, second))
        return false;
    // The month is checked before daysIn uses it as an index. Second 60 is let through, as in a
    // leap second.
    if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 ||
        minute > 59 || second > 60)
        return false;
    // Dates before 2001 come out negative; 2001-01-02T00:00:01Z gives 1 * 86400 + 1 = 86401.
    const int64_t days = daysFromCivil(year, month, day) - daysFromCivil(2001, 1, 1);
    seconds = double(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
    return true;
}

} // namespace engine
