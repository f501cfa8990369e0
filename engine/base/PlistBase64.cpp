/*
 * Decodes base64 by shifting six bits per character into a group and writing three bytes after
 * every fourth; whatever is left at the end decides the last one or two bytes.
 */
#include "engine/base/PlistBase64.h"

#include <cstdint>

namespace engine {

namespace {

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

bool decodePlistBase64(const char* text, size_t size, std::vector<unsigned char>& out) {
    out.clear();
    // An upper bound on the decoded size, so the vector does not grow inside the loop.
    out.reserve(size / 4 * 3 + 3);
    uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (const unsigned char* end = p + size; p != end; ++p) {
        if (isSpace(*p))
            continue;
        if (*p == '=') {
            padded = true;
            continue;
        }
        int v = base64Value(*p);
        if (v < 0 || padded)
            return false;
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            out.push_back(static_cast<unsigned char>(bits >> 8));
            out.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A lone character holds six bits, too few for a byte.
    if (count == 1)
        return false;
    // Twelve bits hold one byte and four filler bits: "QQ" is 16, 16, so bits is 0x410 and the
    // byte is 0x41.
    if (count == 2)
        out.push_back(static_cast<unsigned char>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return true;
}

} // namespace engine
