#pragma once

#include "engine/base/PlistBudget.h"
#include "engine/base/PlistLimits.h"
#include "engine/base/PlistValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The binary form of a property list ("bplist00"): a table of object offsets and a trailer at
// the end saying where it is. Every offset, count and reference is checked against the bytes
// before it is followed; an object that refers back to one it lies inside is refused, and
// objects shared by several containers count against the budget each time they appear.
class PlistBinaryParser {
public:
    PlistBinaryParser(const unsigned char* data, size_t size, const PlistLimits& limits);

    bool parse(PlistValue& out, std::string& why);

private:
    bool fail(const std::string& what);
    bool readTrailer();
    uint64_t bigEndian(size_t at, unsigned bytes) const;
    bool offsetOf(uint64_t object, size_t& at);
    bool readObject(uint64_t object, int depth, PlistValue& out);
    bool readValueAt(size_t at, int depth, PlistValue& out);
    bool readCount(size_t& at, unsigned low, uint64_t& count);
    bool fits(size_t at, uint64_t count, uint64_t each);
    bool readInteger(size_t at, unsigned low, PlistValue& out);
    bool readReal(size_t at, unsigned low, double& out);
    bool readString(size_t at, unsigned marker, unsigned low, std::string& out);
    bool readArray(size_t at, unsigned low, int depth, PlistValue& out);
    bool readDictionary(size_t at, unsigned low, int depth, PlistValue& out);

    const unsigned char* data_;
    size_t size_;
    const PlistLimits& limits_;
    PlistBudget budget_;
    std::string error_;
    // From the trailer.
    unsigned offsetSize_ = 0, refSize_ = 0;
    uint64_t objectCount_ = 0, topObject_ = 0;
    size_t tableAt_ = 0;
    // The objects being read, outermost first: a reference to one of them is a cycle.
    std::vector<uint64_t> path_;
};

} // namespace engine
