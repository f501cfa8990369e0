/*
 * Refuses empty or oversized input, then lets the first eight bytes choose the parser: "bplist00"
 * means binary, and everything else is tried as XML.
 */
#include "engine/base/PlistReader.h"

#include "engine/base/PlistBinaryParser.h"
#include "engine/base/PlistXmlParser.h"

#include <cstring>

namespace engine {

bool PlistReader::isBinary(const unsigned char* data, size_t size) {
    return size >= 8 && std::memcmp(data, "bplist00", 8) == 0;
}

bool PlistReader::read(const unsigned char* data, size_t size, PlistValue& out,
                       std::string& why) const {
    // Cleared first, so an early refusal does not leave the caller with an old tree.
    out = PlistValue();
    if (size == 0) {
        why = "no bytes";
        return false;
    }
    if (size > limits_.maxInputBytes) {
        why = "more than " + std::to_string(limits_.maxInputBytes) + " bytes";
        return false;
    }
    if (isBinary(data, size))
        return PlistBinaryParser(data, size, limits_).parse(out, why);
    return PlistXmlParser(data, size, limits_).parse(out, why);
}

} // namespace engine
