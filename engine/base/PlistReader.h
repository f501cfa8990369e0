#pragma once

#include "engine/base/PlistLimits.h"
#include "engine/base/PlistValue.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Reads property lists, XML or binary ("bplist00"), from bytes of unknown origin: every offset
// and count is checked, nesting and size are limited, nothing outside the bytes is ever read
// (a DOCTYPE is skipped, never followed).
class PlistReader {
public:
    explicit PlistReader(PlistLimits limits = {}) : limits_(limits) {}

    // The tree in out, or false with why (where and what) when the bytes are no property list.
    bool read(const unsigned char* data, size_t size, PlistValue& out, std::string& why) const;
    bool read(const std::vector<unsigned char>& bytes, PlistValue& out, std::string& why) const {
        return read(bytes.data(), bytes.size(), out, why);
    }

    static bool isBinary(const unsigned char* data, size_t size);
    const PlistLimits& limits() const { return limits_; }

private:
    PlistLimits limits_;
};

} // namespace engine
