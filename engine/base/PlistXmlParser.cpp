/*
 * Turns the bytes of an XML property list into a PlistValue tree by recursive descent. parse()
 * skips the prolog, unwraps an optional <plist> and hands the first tag to readValue(), which goes
 * through readDictionary() and readArray() for containers and passes the text of numbers, strings,
 * dates and data to scalar(). The readers share one cursor, pos_, which only moves forward.
 * Failure travels as a false return: the first fail() records the message and its line, and the
 * callers just unwind, so each result must be tested before the next step.
 */
#include "engine/base/PlistXmlParser.h"

#include "engine/base/PlistBase64.h"
#include "engine/base/PlistText.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are taken as ASCII only; any other byte ends the name.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.';
}

// An empty string counts as blank, which lets both <true/> and <true></true> through.
bool isBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), isSpace);
}

} // namespace

// The bytes are not copied and the limits are held by reference, so both must outlive the parser.
PlistXmlParser::PlistXmlParser(const unsigned char* data, size_t size, const PlistLimits& limits)
    : data_(reinterpret_cast<const char*>(data)), size_(size), limits_(limits), budget_(limits) {}

// Keeps the first message only, since that one is closest to the cause. Lines are counted here
// from the start of the data, so a parse that succeeds never pays for it. The result is false in
// every case, so that callers can write "return fail(...)".
bool PlistXmlParser::fail(const std::string& what) {
    if (error_.empty()) {
        const size_t at = std::min(pos_, size_);
        const size_t line = 1 + size_t(std::count(data_, data_ + at, '\n'));
        error_ = "line " + std::to_string(line) + ": " + what;
    }
    return false;
}

bool PlistXmlParser::takeBudget(size_t values, size_t bytes) {
    std::string why;
    if (!budget_.takeValues(values, why) || !budget_.takeBytes(bytes, why))
        return fail(why);
    return true;
}

bool PlistXmlParser::startsWith(const char* s) const {
    const size_t n = std::strlen(s);
    // The length is tested first so that memcmp stays inside the data. The unsigned subtraction
    // relies on pos_ never exceeding size_.
    return size_ - pos_ >= n && std::memcmp(data_ + pos_, s, n) == 0;
}

void PlistXmlParser::skipSpace() {
    while (pos_ < size_ && isSpace(data_[pos_]))
        ++pos_;
}

// Moves past the terminator. When there is none, pos_ stays put, so the message names the line
// where the search began.
bool PlistXmlParser::skipUntil(const char* terminator, const char* what) {
    const size_t n = std::strlen(terminator);
    const char* end = data_ + size_;
    const char* found = std::search(data_ + pos_, end, terminator, terminator + n);
    if (found == end)
        return fail(std::string("cut off inside ") + what);
    pos_ = size_t(found - data_) + n;
    return true;
}

// The internal subset of a DOCTYPE may declare entities; they are skipped with it, never read.
bool PlistXmlParser::skipDoctype() {
    pos_ += 9; // "<!DOCTYPE"
    int brackets = 0;
    while (pos_ < size_) {
        const char c = data_[pos_];
        // A quoted literal is jumped over whole, so that a '>' or a bracket inside it does not
        // count.
        if (c == '"' || c == '\'') {
            const char* close =
                static_cast<const char*>(std::memchr(data_ + pos_ + 1, c, size_ - pos_ - 1));
            if (!close)
                break;
            pos_ = size_t(close - data_) + 1;
        } else if (startsWith("<!--")) {
            if (!skipUntil("-->", "a comment"))
                return false;
        } else {
            ++pos_;
            // A '>' ends the DOCTYPE only outside the brackets: in <!DOCTYPE plist [<!ENTITY a
            // "b">]> the first one is met at depth 1 and passed over, the second at depth 0.
            if (c == '[')
                ++brackets;
            else if (c == ']')
                --brackets;
            else if (c == '>' && brackets <= 0)
                return true;
        }
    }
    return fail("cut off inside the DOCTYPE");
}

// Whitespace, comments and processing instructions; in the prolog also the XML declaration
// and the DOCTYPE. False only on markup that is cut off.
bool PlistXmlParser::skipMarkup(bool prolog) {
    for (;;) {
        skipSpace();
        if (startsWith("<!--")) {
            if (!skipUntil("-->", "a comment"))
                return false;
        } else if (startsWith("<?")) {
            if (!skipUntil("?>", "a processing instruction"))
                return false;
        } else if (prolog && startsWith("<!DOCTYPE")) {
            if (!skipDoctype())
                return false;
        } else {
            // The end of the data also lands here and counts as success; readTag() then reports
            // what is missing.
            return true;
        }
    }
}

bool PlistXmlParser::readName(std::string& name) {
    const size_t start = pos_;
    while (pos_ < size_ && isNameChar(data_[pos_]))
        ++pos_;
    if (pos_ == start)
        return fail("an element without a name");
    name.assign(data_ + start, pos_ - start);
    return true;
}

// Attribute values are thrown away, but they must still be delimited properly: a '>' inside the
// quotes would otherwise end the tag.
bool PlistXmlParser::skipAttribute() {
    std::string name;
    if (!readName(name))
        return false;
    skipSpace();
    if (pos_ >= size_ || data_[pos_] != '=')
        return fail("attribute \"" + name + "\" without a value");
    ++pos_;
    skipSpace();
    if (pos_ >= size_ || (data_[pos_] != '"' && data_[pos_] != '\''))
        return fail("attribute \"" + name + "\" without quotes");
    const char quote = data_[pos_++];
    const char* close = static_cast<const char*>(std::memchr(data_ + pos_, quote, size_ - pos_));
    if (!close)
        return fail("cut off inside attribute \"" + name + "\"");
    pos_ = size_t(close - data_) + 1;
    return true;
}

bool PlistXmlParser::readTag(Tag& tag) {
    // Callers use one Tag for several reads, so flags from the previous tag must not survive.
    tag = Tag{};
    if (pos_ >= size_)
        return fail("cut off where an element was due");
    if (data_[pos_] != '<')
        return fail("text where an element was due");
    ++pos_;
    if (pos_ < size_ && data_[pos_] == '/') {
        tag.closing = true;
        ++pos_;
    }
    if (!readName(tag.name))
        return false;
    for (;;) {
        skipSpace();
        if (pos_ >= size_)
            return fail("cut off inside <" + tag.name + ">");
        if (data_[pos_] == '>') {
            ++pos_;
            return true;
        }
        if (!tag.closing && startsWith("/>")) {
            pos_ += 2;
            tag.empty = true;
            return true;
        }
        // After the name of a closing tag only whitespace and '>' may follow, so "/>" is refused
        // here too.
        if (tag.closing)
            return fail("attributes in </" + tag.name + ">");
        if (!skipAttribute())
            return false;
    }
}

// An opening or empty tag of the right name fails as well, because only a closing one ends the
// element.
bool PlistXmlParser::readClosing(const std::string& name) {
    Tag tag;
    if (!readTag(tag))
        return false;
    if (!tag.closing || tag.name != name)
        return fail("<" + tag.name + "> where </" + name + "> was due");
    return true;
}

bool PlistXmlParser::readEntity(std::string& out) {
    const size_t start = pos_ + 1;
    // Looking at no more than 12 bytes keeps a stray '&' from being paired with a semicolon far
    // away. The longest character reference without leading zeros, &#x10FFFF;, has 8 characters
    // between '&' and ';' and fits.
    const size_t limit = std::min(size_, start + 12);
    size_t semicolon = start;
    while (semicolon < limit && data_[semicolon] != ';')
        ++semicolon;
    if (semicolon >= limit)
        return fail("an '&' that starts no entity");
    const std::string name(data_ + start, semicolon - start);
    static const std::pair<const char*, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kNamed) {
        if (name == entity) {
            out += c;
            // Reading goes on behind the semicolon and the decoded character is not looked at
            // again, so &amp;lt; gives the text "&lt;" and not "<".
            pos_ = semicolon + 1;
            return true;
        }
    }
    uint32_t code = 0;
    if (!parseCharacterReference(name, code))
        return fail("unknown entity &" + name + ";");
    appendUtf8(code, out);
    pos_ = semicolon + 1;
    return true;
}

// The text of a string-like element up to its closing tag, entities decoded.
bool PlistXmlParser::readText(const Tag& open, std::string& out) {
    out.clear();
    for (;;) {
        // Plain text is copied a run at a time up to the next '<' or '&'. Comments vanish without
        // splitting the text: a<!-- x -->b gives "ab".
        const size_t start = pos_;
        while (pos_ < size_ && data_[pos_] != '<' && data_[pos_] != '&')
            ++pos_;
        out.append(data_ + start, pos_ - start);
        if (pos_ >= size_)
            return fail("cut off inside <" + open.name + ">");
        if (data_[pos_] == '&') {
            if (!readEntity(out))
                return false;
        } else if (startsWith("<!--")) {
            if (!skipUntil("-->", "a comment"))
                return false;
        } else if (startsWith("<![CDATA[")) {
            pos_ += 9;
            const size_t body = pos_;
            if (!skipUntil("]]>", "a CDATA section"))
                return false;
            // pos_ now stands behind the three characters of "]]>", so they are taken off the
            // length. The body is copied as it is, with entities left undecoded.
            out.append(data_ + body, pos_ - 3 - body);
        } else {
            // Any other markup has to be the closing tag, so a child element inside text is an
            // error.
            if (!readClosing(open.name))
                return false;
            // Bytes are charged once per element, by decoded length, after the whole text has been
            // read.
            return takeBudget(0, out.size());
        }
    }
}

bool PlistXmlParser::readDictionary(int depth, PlistValue& out) {
    std::vector<PlistValue::Entry> entries;
    for (;;) {
        if (!skipMarkup(false))
            return false;
        Tag tag;
        if (!readTag(tag))
            return false;
        // The end is accepted only where a key is due; a </dict> right after a key is caught below
        // as a key without a value.
        if (tag.closing && tag.name == "dict")
            break;
        if (tag.closing || tag.name != "key")
            return fail("<" + tag.name + "> where a <key> was due in a <dict>");
        std::string key;
        // <key/> is taken as the empty key, not as an error.
        if (!tag.empty && !readText(tag, key))
            return false;
        if (!skipMarkup(false) || !readTag(tag))
            return false;
        if (tag.closing)
            return fail("key \"" + key + "\" has no value");
        PlistValue value;
        if (!readValue(tag, depth + 1, value))
            return false;
        // Repeated keys are collected as they come; PlistValue::dictionary() merges them.
        entries.emplace_back(std::move(key), std::move(value));
    }
    // The result is assigned only after </dict>, so a dictionary that fails halfway leaves out as
    // it was.
    out = PlistValue::dictionary(std::move(entries));
    return true;
}

bool PlistXmlParser::readArray(int depth, PlistValue& out) {
    std::vector<PlistValue> items;
    for (;;) {
        if (!skipMarkup(false))
            return false;
        Tag tag;
        if (!readTag(tag))
            return false;
        if (tag.closing && tag.name == "array")
            break;
        if (tag.closing)
            return fail("</" + tag.name + "> inside an <array>");
        PlistValue value;
        // The recursion passes through readValue(), which applies the depth limit and the value
        // budget to each item before its contents are read.
        if (!readValue(tag, depth + 1, value))
            return false;
        items.push_back(std::move(value));
    }
    out = PlistValue::array(std::move(items));
    return true;
}

bool PlistXmlParser::readValue(const Tag& open, int depth, PlistValue& out) {
    if (open.closing)
        return fail("</" + open.name + "> where a value was due");
    // The root has depth 1. With a limit of 2, a string in the root array passes, while one in an
    // array inside that array has depth 3 and fails. This also bounds the recursion on the stack.
    if (depth > limits_.maxDepth)
        return fail("nested more than " + std::to_string(limits_.maxDepth) + " deep");
    // Counts the value itself; its text is charged in readText(). Dictionary keys therefore cost
    // bytes but do not count as values.
    if (!takeBudget(1, 0))
        return false;
    const std::string& name = open.name;
    if (name == "dict") {
        if (open.empty) {
            out = PlistValue::dictionary({});
            return true;
        }
        return readDictionary(depth, out);
    }
    if (name == "array") {
        if (open.empty) {
            out = PlistValue::array({});
            return true;
        }
        return readArray(depth, out);
    }
    if (name == "true" || name == "false") {
        std::string text;
        if (!open.empty && !readText(open, text))
            return false;
        if (!isBlank(text))
            return fail("text inside <" + name + ">");
        out = PlistValue::boolean(name == "true");
        return true;
    }
    if (name == "string" || name == "integer" || name == "real" || name == "date" ||
        name == "data") {
        // An element such as <string/> leaves the text empty and takes the same path as
        // <string></string>; scalar() decides whether empty text will do for the type.
        std::string text;
        if (!open.empty && !readText(open, text))
            return false;
        return scalar(name, text, out);
    }
    return fail("unknown element <" + name + ">");
}

// Expects one of the five names readValue() lets through: whatever is not matched by the tests is
// decoded as base64 data.
bool PlistXmlParser::scalar(const std::string& element, const std::string& text, PlistValue& out) {
    if (element == "string") {
        out = PlistValue::string(text);
        return true;
    }
    if (element == "integer") {
        // Only the first 40 bytes are quoted, to keep the message short when the text is long.
        if (!parsePlistInteger(text, out))
            return fail("\"" + text.substr(0, 40) + "\" is no 64-bit integer");
        return true;
    }
    if (element == "real") {
        double v = 0;
        if (!parsePlistReal(text, v))
            return fail("\"" + text.substr(0, 40) + "\" is no real");
        out = PlistValue::real(v);
        return true;
    }
    if (element == "date") {
        double seconds = 0;
        if (!parsePlistDate(text, seconds))
            return fail("\"" + text.substr(0, 40) + "\" is no date");
        out = PlistValue::date(seconds);
        return true;
    }
    std::vector<unsigned char> bytes;
    if (!decodePlistBase64(text.data(), text.size(), bytes))
        return fail("<data> that is not base64");
    out = PlistValue::data(std::move(bytes));
    return true;
}

// The cursor, the budget and the error are not reset here, so one instance serves one parse. On
// success why is left untouched.
bool PlistXmlParser::parse(PlistValue& out, std::string& why) {
    if (size_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0)
        pos_ = 3; // a UTF-8 byte order mark
    Tag tag;
    bool ok = skipMarkup(true) && readTag(tag);
    if (ok && tag.name == "plist" && !tag.closing) {
        // Once ok is false, the "ok &&" chain below skips the remaining steps, and the first error
        // stands.
        if (tag.empty)
            ok = fail("an empty <plist>");
        ok = ok && skipMarkup(false) && readTag(tag);
        if (ok && tag.closing)
            ok = fail("a <plist> without a value");
        ok = ok && readValue(tag, 1, out);
    } else if (ok) {
        // A root without <plist> goes the same way at the same depth, so the depth limit means the
        // same for both forms.
        ok = readValue(tag, 1, out);
    }
    // Once the value is whole, what follows it (even a damaged or missing </plist>) is no
    // concern of ours, as it never was for the files we read.
    if (!ok)
        why = error_;
    return ok;
}

} // namespace engine
