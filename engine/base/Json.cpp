/*
 * Holds a JSON value as a tree and converts it to and from text. Parsing runs one Parser over the
 * text: parseValue looks at the next character and hands over to the reader for that kind, arrays
 * and objects call parseValue again for their contents, and pos_ is the shared read position. A
 * reader that returns false stops the whole parse, so partly filled values and a moved pos_ need
 * no undoing. Writing walks the tree and appends to a single string, without added white space and
 * with members in stored order.
 */
#include "engine/base/Json.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Deeper nesting than this is refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 256;

void writeString(std::string& out, const std::string& s) {
    static const char* const hex = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += ch; // UTF-8 passes through untouched
        }
    }
    out += '"';
}

// The shortest %.Ng text that reads back as exactly the same value, so traces stay readable
// (0.2f prints as 0.2, not 0.200000003) without losing anything.
std::string shortestText(double value, bool single) {
    char buffer[40];
    // 9 significant digits are enough to restore any float and 17 any double, so the last round
    // succeeds if no shorter one did.
    const int maxDigits = single ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        // A float has to be compared as a float: 0.2f widened to double is not the double 0.2, so
        // a double comparison would reject the text "0.2".
        bool same = single ? std::strtof(buffer, nullptr) == static_cast<float>(value)
                           : std::strtod(buffer, nullptr) == value;
        if (same)
            break;
    }
    return buffer;
}

void writeNumber(std::string& out, double value, bool integral, bool single) {
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no NaN or infinity
        return;
    }
    if (value == 0) {
        out += '0'; // also for -0
        return;
    }
    bool whole = value == std::trunc(value);
    // Whole numbers are written without a point or exponent, so 3.0 becomes 3. The 1e17 limit
    // keeps the digits within buffer; a value such as 1e300 would need 301 of them and goes to
    // shortestText instead.
    if (integral || (whole && std::fabs(value) < 1e17)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        out += buffer;
        return;
    }
    out += shortestText(value, single);
}

// The first byte's high bits tell the length of the sequence, and each following byte carries six
// bits. U+20AC takes the three-byte branch and becomes E2 82 AC. Callers pass at most 0x10FFFF,
// which fits the last branch.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A strict recursive-descent reader of one JSON text.
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    // The value must be all there is apart from white space: "1 2" fails because pos_ stops before
    // the 2.
    bool parseDocument(Json& out) {
        skipSpace();
        if (!parseValue(out, 0))
            return false;
        skipSpace();
        return pos_ == text_.size();
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches none of the characters the readers look for, so they can test
    // peek() without checking the bounds themselves.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }

    bool consume(char c) {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }

    // Moves pos_ only on a full match. What follows the word is left to the caller, so "nullx"
    // fails when the x is not a separator or the end.
    bool consumeWord(const char* word) {
        size_t i = 0;
        while (word[i]) {
            if (pos_ + i >= text_.size() || text_[pos_ + i] != word[i])
                return false;
            ++i;
        }
        pos_ += i;
        return true;
    }

    // The outermost value has depth 0 and each array or object adds one, so in "[[1]]" the 1 has
    // depth 2. At depth 257 the value is refused before anything of it is read.
    bool parseValue(Json& out, int depth) {
        if (depth > kMaxDepth)
            return false;
        switch (peek()) {
        case 'n':
            out = Json();
            return consumeWord("null");
        case 't':
            out = Json(true);
            return consumeWord("true");
        case 'f':
            out = Json(false);
            return consumeWord("false");
        case '"': {
            std::string s;
            if (!parseString(s))
                return false;
            out = Json(std::move(s));
            return true;
        }
        case '[':
            return parseArray(out, depth);
        case '{':
            return parseObject(out, depth);
        default:
            // Anything else has to be a number. Stray characters and the end of the text fail
            // there for want of a digit.
            return parseNumber(out);
        }
    }

    bool parseArray(Json& out, int depth) {
        ++pos_; // [
        out = Json::array();
        skipSpace();
        if (consume(']'))
            return true;
        // After a comma the loop needs another value, so "[1,]" fails: the ] reaches parseNumber.
        // The empty array was dealt with above.
        for (;;) {
            skipSpace();
            Json item;
            if (!parseValue(item, depth + 1))
                return false;
            out.push(std::move(item));
            skipSpace();
            if (consume(']'))
                return true;
            if (!consume(','))
                return false;
        }
    }

    bool parseObject(Json& out, int depth) {
        ++pos_; // {
        out = Json::object();
        skipSpace();
        if (consume('}'))
            return true;
        for (;;) {
            skipSpace();
            std::string key;
            // parseString skips the first character unseen, so the quote has to be checked before
            // the call.
            if (peek() != '"' || !parseString(key))
                return false;
            skipSpace();
            if (!consume(':'))
                return false;
            skipSpace();
            Json value;
            if (!parseValue(value, depth + 1))
                return false;
            // set replaces an earlier member of the same name, so {"a":1,"b":2,"a":3} yields a=3,
            // b=2, with a still in first place.
            out.set(key, std::move(value));
            skipSpace();
            if (consume('}'))
                return true;
            if (!consume(','))
                return false;
        }
    }

    // Reads exactly four hex digits, most significant first, and leaves pos_ behind them. Checking
    // the length up front lets the loop index text_ directly.
    bool parseHex4(uint32_t& out) {
        if (pos_ + 4 > text_.size())
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    bool parseUnicodeEscape(std::string& out) {
        uint32_t cp;
        if (!parseHex4(cp))
            return false;
        // Characters above U+FFFF come as two escapes, a high surrogate and then a low one.
        // parseHex4 leaves pos_ at most at the end of the text, where compare finds no match
        // rather than throwing.
        if (cp >= 0xD800 && cp <= 0xDBFF && text_.compare(pos_, 2, "\\u") == 0) {
            size_t save = pos_;
            pos_ += 2;
            uint32_t low;
            if (!parseHex4(low))
                return false;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                appendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
                return true;
            }
            pos_ = save; // not a pair: the second escape stands on its own
        }
        // A lone surrogate cannot be written as UTF-8: it becomes the replacement character.
        appendUtf8(out, (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp);
        return true;
    }

    // Expects pos_ on the opening quote and appends the decoded text to out, so callers pass an
    // empty string. Running out of text before the closing quote is a failure.
    bool parseString(std::string& out) {
        ++pos_; // opening quote
        for (;;) {
            if (atEnd())
                return false;
            char c = text_[pos_++];
            if (c == '"')
                return true;
            // JSON wants control characters escaped, so a raw newline or tab inside a string is
            // refused. Bytes from 0x80 up pass this test because of the unsigned cast.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return false;
            char e = text_[pos_++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                if (!parseUnicodeEscape(out))
                    return false;
                break;
            default:
                return false;
            }
        }
    }

    // Returns whether there was at least one digit, which is how "-", "1." and "1e" come to be
    // refused.
    bool skipDigits() {
        size_t start = pos_;
        while (peek() >= '0' && peek() <= '9')
            ++pos_;
        return pos_ > start;
    }

    bool parseNumber(Json& out) {
        size_t start = pos_;
        consume('-');
        // A leading zero ends the whole part. "01" therefore stops after the 0, and the leftover 1
        // makes the caller fail.
        if (peek() == '0') {
            ++pos_;
        } else if (!skipDigits()) {
            return false;
        }
        // A point or an exponent makes the number a double even if its value is whole: "12" is
        // stored as an integer, "1e3" as the double 1000.
        bool integral = true;
        if (consume('.')) {
            integral = false;
            if (!skipDigits())
                return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            ++pos_;
            if (!consume('+'))
                consume('-');
            if (!skipDigits())
                return false;
        }
        std::string token = text_.substr(start, pos_ - start);
        if (integral) {
            // strtoll reports overflow only through errno and does not clear it on success, so an
            // old error would look like a new one. An integer too large for long long, such as
            // 9223372036854775808, falls through to strtod.
            errno = 0;
            long long n = std::strtoll(token.c_str(), nullptr, 10);
            if (errno == 0) {
                out = Json(n);
                return true;
            }
        }
        out = Json(std::strtod(token.c_str(), nullptr));
        return true;
    }

    const std::string& text_;
    size_t pos_ = 0;
};

} // namespace

Json& Json::set(const std::string& key, Json value) {
    // Turns the value into an object whatever it was before. Items from an earlier life as an
    // array are not cleared, but size and write go by kind_ and pass over them.
    kind_ = Kind::Object;
    for (auto& member : members_)
        if (member.first == key) {
            // Replacing in place keeps the member's position, so dump writes it where the key
            // first appeared.
            member.second = std::move(value);
            return member.second;
        }
    members_.emplace_back(key, std::move(value));
    return members_.back().second;
}

// Skips the search that set makes, so the caller must know the key is not there yet. With a
// duplicate, get would find the first member while dump writes both.
Json& Json::addNew(const std::string& key, Json value) {
    kind_ = Kind::Object;
    members_.emplace_back(key, std::move(value));
    return members_.back().second;
}

// A missing key gives a reference to one shared null value, so look-ups can be chained without
// checks. A member that holds null looks the same; has tells the two apart.
const Json& Json::get(const std::string& key) const {
    static const Json null;
    for (const auto& member : members_)
        if (member.first == key)
            return member.second;
    return null;
}

bool Json::has(const std::string& key) const {
    for (const auto& member : members_)
        if (member.first == key)
            return true;
    return false;
}

// Makes the value an array, as set makes it an object. The reference returned is to the stored
// item, so the caller can go on filling it.
Json& Json::push(Json value) {
    kind_ = Kind::Array;
    items_.push_back(std::move(value));
    return items_.back();
}

// Counts direct children only. Strings, numbers, booleans and null give 0, the same as an empty
// array or object.
size_t Json::size() const {
    switch (kind_) {
    case Kind::Object:
        return members_.size();
    case Kind::Array:
        return items_.size();
    default:
        return 0;
    }
}

std::string Json::dump() const {
    std::string out;
    write(out);
    return out;
}

// Appends to out instead of returning a string, so nested values add to the same buffer rather
// than building and copying their own.
void Json::write(std::string& out) const {
    switch (kind_) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += bool_ ? "true" : "false";
        break;
    case Kind::Number:
        writeNumber(out, number_, integral_, single_);
        break;
    case Kind::String:
        writeString(out, string_);
        break;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const Json& item : items_) {
            if (!first)
                out += ',';
            first = false;
            item.write(out);
        }
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : members_) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, key);
            out += ':';
            value.write(out);
        }
        out += '}';
        break;
    }
    }
}

// ok may be null. Failure returns a null value and not the part read so far, so a caller that must
// tell bad text from the valid text "null" has to pass ok.
Json Json::parse(const std::string& text, bool* ok) {
    Json result;
    bool parsed = Parser(text).parseDocument(result);
    if (ok)
        *ok = parsed;
    return parsed ? result : Json();
}

} // namespace engine
