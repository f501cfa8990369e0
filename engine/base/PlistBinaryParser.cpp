/*
 * Reads a binary property list from its end: the trailer gives the widths, the object count and
 * the place of the offset table, and the tree is then built by recursion from the top object.
 * Containers hold object numbers, which go through readObject for the depth, cycle and budget
 * checks, then through the offset table to a marker byte that selects the reader. The first
 * failure stores its message and false travels back up to parse. Budget and error text last as
 * long as the parser, so one parser serves one parse.
 */
#include "engine/base/PlistBinaryParser.h"

#include "engine/base/PlistText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace engine {

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;

// The high nibble of an object's first byte. The low nibble holds a size, a count or, for kSimple,
// the value itself: 0xA3 is an array of three.
enum Marker : unsigned {
    kSimple = 0x0,
    kInteger = 0x1,
    kReal = 0x2,
    kDate = 0x3,
    kData = 0x4,
    kAscii = 0x5,
    kUtf16 = 0x6,
    kUid = 0x8,
    kArray = 0xA,
    kSet = 0xC,
    kDictionary = 0xD,
};

} // namespace

// The bytes and the limits are borrowed, not copied, so both must outlive the parser.
PlistBinaryParser::PlistBinaryParser(const unsigned char* data, size_t size,
                                     const PlistLimits& limits)
    : data_(data), size_(size), limits_(limits), budget_(limits) {}

// Keeps the first message, which comes from the place nearest the fault, and returns false so that
// a check can report and leave in one statement.
bool PlistBinaryParser::fail(const std::string& what) {
    if (error_.empty())
        error_ = what;
    return false;
}

// Makes no range check of its own: callers must first show that the bytes exist, through fits or
// the trailer checks. At most 8 bytes fit the result. The bytes 01 02 give 258.
uint64_t PlistBinaryParser::bigEndian(size_t at, unsigned bytes) const {
    uint64_t v = 0;
    for (unsigned i = 0; i < bytes; ++i)
        v = (v << 8) | data_[at + i];
    return v;
}

bool PlistBinaryParser::readTrailer() {
    // Room for the header, the trailer and at least one byte between; without this test the
    // subtraction below could wrap.
    if (size_ < kHeaderSize + kTrailerSize + 1)
        return fail("too short for a binary property list");
    const size_t t = size_ - kTrailerSize;
    offsetSize_ = data_[t + 6];
    refSize_ = data_[t + 7];
    objectCount_ = bigEndian(t + 8, 8);
    topObject_ = bigEndian(t + 16, 8);
    const uint64_t tableAt = bigEndian(t + 24, 8);
    // Checked before the widths are used: offsetSize_ divides below, and bigEndian holds no more
    // than 8 bytes.
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
        return fail("trailer: offsets of " + std::to_string(offsetSize_) +
                    " bytes, references of " + std::to_string(refSize_));
    if (objectCount_ == 0 || topObject_ >= objectCount_)
        return fail("trailer: top object " + std::to_string(topObject_) + " of " +
                    std::to_string(objectCount_));
    // The table must leave at least one byte for objects after the header and start before the
    // trailer, which also keeps t - tableAt_ above zero.
    if (tableAt <= kHeaderSize || tableAt >= t)
        return fail("trailer: offset table at byte " + std::to_string(tableAt));
    tableAt_ = size_t(tableAt);
    // Dividing avoids the overflow that multiplying a 64-bit count could cause. A table area of 20
    // bytes with 2-byte offsets has room for 10 objects.
    if (objectCount_ > (t - tableAt_) / offsetSize_)
        return fail("trailer: " + std::to_string(objectCount_) +
                    " objects do not fit the offset table");
    return true;
}

bool PlistBinaryParser::offsetOf(uint64_t object, size_t& at) {
    // readTrailer has shown that objectCount_ entries fit the table, so a number below it can be
    // looked up without another range check.
    if (object >= objectCount_)
        return fail("reference to object " + std::to_string(object) + " of " +
                    std::to_string(objectCount_));
    const uint64_t offset = bigEndian(tableAt_ + size_t(object) * offsetSize_, offsetSize_);
    // An accepted offset has at least its marker byte before the table, which readValueAt relies
    // on when it reads data_[at] unchecked.
    if (offset < kHeaderSize || offset >= tableAt_)
        return fail("object " + std::to_string(object) + " at byte " + std::to_string(offset) +
                    ", outside the objects");
    at = size_t(offset);
    return true;
}

// Whether count things of each bytes, starting at at, end before the offset table.
bool PlistBinaryParser::fits(size_t at, uint64_t count, uint64_t each) {
    // The order matters: at is compared first so that the subtraction cannot wrap. A position
    // equal to tableAt_ passes with a count of zero, as for an empty array that is the last
    // object.
    if (at > tableAt_ || (each != 0 && count > (tableAt_ - at) / each))
        return fail("byte " + std::to_string(at) + ": " + std::to_string(count) +
                    " entries run past the objects");
    return true;
}

// Low nibble 0xF: the count follows as an integer object of its own.
bool PlistBinaryParser::readCount(size_t& at, unsigned low, uint64_t& count) {
    ++at; // the marker
    // Counts 0 to 14 sit in the nibble itself. On success at is left on the first byte of the
    // contents, whichever form the count took.
    if (low != 0xF) {
        count = low;
        return true;
    }
    if (at >= tableAt_)
        return fail("byte " + std::to_string(at) + ": count cut off");
    const unsigned marker = data_[at];
    // The width is a power of two. For the string bytes 5F 10 14, the marker 0x10 means 1 << 0 = 1
    // byte, the count is 0x14 = 20 and the characters start at the fourth byte.
    const unsigned bytes = 1u << (marker & 0xF);
    if ((marker >> 4) != kInteger || (marker & 0xF) > 3)
        return fail("byte " + std::to_string(at) + ": count is no integer");
    ++at;
    if (!fits(at, bytes, 1))
        return false;
    count = bigEndian(at, bytes);
    at += bytes;
    return true;
}

bool PlistBinaryParser::readInteger(size_t at, unsigned low, PlistValue& out) {
    if (low > 4)
        return fail("byte " + std::to_string(at) + ": integer of 2^" + std::to_string(low) +
                    " bytes");
    const unsigned bytes = 1u << low;
    ++at;
    if (!fits(at, bytes, 1))
        return false;
    // Widths of 1, 2 and 4 bytes are unsigned, so a single FF is 255, while 8 bytes are signed, so
    // eight times FF is -1.
    if (bytes < 8) {
        out = PlistValue::unsignedInteger(bigEndian(at, bytes));
    } else if (bytes == 8) {
        out = PlistValue::integer(static_cast<int64_t>(bigEndian(at, 8)));
    } else {
        // 128 bits: what fits 64 bits, unsigned or negative, is read; the rest is refused.
        const uint64_t high = bigEndian(at, 8), value = bigEndian(at + 8, 8);
        // The high half may only extend the low one. All ones above a low half whose top bit is
        // clear would be a number below -2^63, so it is refused.
        const bool negative = static_cast<int64_t>(value) < 0;
        if (high == 0)
            out = PlistValue::unsignedInteger(value);
        else if (high == std::numeric_limits<uint64_t>::max() && negative)
            out = PlistValue::integer(static_cast<int64_t>(value));
        else
            return fail("byte " + std::to_string(at) + ": integer beyond 64 bits");
    }
    return true;
}

// Serves reals and dates alike, which share the 4-byte and 8-byte floating-point forms.
bool PlistBinaryParser::readReal(size_t at, unsigned low, double& out) {
    if (low != 2 && low != 3)
        return fail("byte " + std::to_string(at) + ": real of 2^" + std::to_string(low) + " bytes");
    ++at;
    if (!fits(at, 1u << low, 1))
        return false;
    if (low == 2) {
        const uint32_t bits = uint32_t(bigEndian(at, 4));
        float f = 0;
        // Copying the bits reinterprets them as a float without the undefined behaviour of a
        // pointer cast.
        std::memcpy(&f, &bits, sizeof f);
        out = f;
    } else {
        const uint64_t bits = bigEndian(at, 8);
        std::memcpy(&out, &bits, sizeof out);
    }
    return true;
}

// ASCII strings are taken as their bytes; UTF-16 (big-endian) becomes UTF-8.
bool PlistBinaryParser::readString(size_t at, unsigned marker, unsigned low, std::string& out) {
    uint64_t count = 0;
    if (!readCount(at, low, count))
        return false;
    const unsigned unit = marker == kUtf16 ? 2 : 1;
    // For UTF-16 the count is in 16-bit units, not bytes. fits runs first, which bounds count by
    // the input and keeps the multiplication from overflowing; the budget is charged before any
    // text is stored.
    if (!fits(at, count, unit) || !budget_.takeBytes(size_t(count) * unit, error_))
        return false;
    out.clear();
    if (unit == 1) {
        out.assign(reinterpret_cast<const char*>(data_ + at), size_t(count));
        return true;
    }
    out.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t code = uint32_t(bigEndian(at + size_t(i) * 2, 2));
        // A high surrogate joins the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The extra ++i skips the second half. The i + 1 < count test keeps a
        // high surrogate in last place from reading past the string.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count) {
            const uint32_t next = uint32_t(bigEndian(at + size_t(i + 1) * 2, 2));
            if (next >= 0xDC00 && next <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        appendUtf8(code, out); // a lone surrogate becomes U+FFFD
    }
    return true;
}

bool PlistBinaryParser::readArray(size_t at, unsigned low, int depth, PlistValue& out) {
    uint64_t count = 0;
    if (!readCount(at, low, count) || !fits(at, count, refSize_))
        return false;
    if (count > budget_.valuesLeft()) // refused before anything is reserved for them
        return fail("more than " + std::to_string(limits_.maxValues) + " values");
    std::vector<PlistValue> items;
    items.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        PlistValue item;
        // Each reference is read anew, even to an object already built elsewhere, so a shared
        // object is charged again.
        if (!readObject(bigEndian(at + size_t(i) * refSize_, refSize_), depth + 1, item))
            return false;
        items.push_back(std::move(item));
    }
    out = PlistValue::array(std::move(items));
    return true;
}

bool PlistBinaryParser::readDictionary(size_t at, unsigned low, int depth, PlistValue& out) {
    uint64_t count = 0;
    if (!readCount(at, low, count) || !fits(at, count, 2 * uint64_t(refSize_)))
        return false;
    // Compares entries, though each one needs a key and a value; readObject charges the two
    // separately, so the exact limit still holds.
    if (count > budget_.valuesLeft()) // refused before anything is reserved for them
        return fail("more than " + std::to_string(limits_.maxValues) + " values");
    // All key references come first, then all value references. Three entries with 1-byte
    // references at byte 20 have keys at 20 to 22 and values at 23 to 25.
    const size_t values = at + size_t(count) * refSize_;
    std::vector<PlistValue::Entry> entries;
    entries.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        PlistValue key, value;
        if (!readObject(bigEndian(at + size_t(i) * refSize_, refSize_), depth + 1, key))
            return false;
        if (!key.is(PlistValue::Type::String))
            return fail("byte " + std::to_string(at) + ": a dictionary key is " +
                        PlistValue::describe(key.type()));
        if (!readObject(bigEndian(values + size_t(i) * refSize_, refSize_), depth + 1, value))
            return false;
        // Entries are handed on in file order, repeated keys included.
        entries.emplace_back(key.asString(), std::move(value));
    }
    out = PlistValue::dictionary(std::move(entries));
    return true;
}

// Needs an offset that offsetOf has accepted. Assigns out only once the value has been read whole.
bool PlistBinaryParser::readValueAt(size_t at, int depth, PlistValue& out) {
    const unsigned marker = data_[at] >> 4, low = data_[at] & 0xF;
    switch (marker) {
    case kSimple:
        // 0x08 is false and 0x09 is true; other simple values, null among them, are refused.
        if (low == 0x8 || low == 0x9) {
            out = PlistValue::boolean(low == 0x9);
            return true;
        }
        return fail("byte " + std::to_string(at) + ": no value of ours (0x0" +
                    "0123456789abcdef"[low] + ")");
    case kInteger:
        return readInteger(at, low, out);
    case kReal: {
        double v = 0;
        if (!readReal(at, low, v))
            return false;
        out = PlistValue::real(v);
        return true;
    }
    case kDate: {
        double v = 0;
        if (!readReal(at, low, v))
            return false;
        out = PlistValue::date(v);
        return true;
    }
    case kData: {
        uint64_t count = 0;
        if (!readCount(at, low, count) || !fits(at, count, 1) ||
            !budget_.takeBytes(size_t(count), error_))
            return false;
        out = PlistValue::data(std::vector<unsigned char>(data_ + at, data_ + at + count));
        return true;
    }
    case kAscii:
    case kUtf16: {
        std::string s;
        if (!readString(at, marker, low, s))
            return false;
        out = PlistValue::string(std::move(s));
        return true;
    }
    case kUid:
        // The nibble is the width less one, so 0x81 is followed by two bytes.
        if (low > 7 || !fits(at + 1, low + 1, 1))
            return fail("byte " + std::to_string(at) + ": uid of " + std::to_string(low + 1) +
                        " bytes");
        out = PlistValue::uid(bigEndian(at + 1, low + 1));
        return true;
    case kArray:
    case kSet: // an unordered array; read in the order written
        return readArray(at, low, depth, out);
    case kDictionary:
        return readDictionary(at, low, depth, out);
    default:
        return fail("byte " + std::to_string(at) + ": unknown object type");
    }
}

bool PlistBinaryParser::readObject(uint64_t object, int depth, PlistValue& out) {
    // The top object has depth 1. This bounds the recursion, and with it the length of path_ that
    // is searched below.
    if (depth > limits_.maxDepth)
        return fail("nested more than " + std::to_string(limits_.maxDepth) + " deep");
    if (std::find(path_.begin(), path_.end(), object) != path_.end())
        return fail("object " + std::to_string(object) + " lies inside itself");
    size_t at = 0;
    if (!offsetOf(object, at) || !budget_.takeValues(1, error_))
        return false;
    // The number stays on the path only while its contents are read, and comes off on failure too.
    // Two siblings may therefore name the same object, while an object that names an ancestor is
    // refused.
    path_.push_back(object);
    const bool ok = readValueAt(at, depth, out);
    path_.pop_back();
    return ok;
}

bool PlistBinaryParser::parse(PlistValue& out, std::string& why) {
    const bool ok = readTrailer() && readObject(topObject_, 1, out);
    if (!ok)
        why = error_;
    return ok;
}

} // namespace engine
