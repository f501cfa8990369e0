#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// One content file opened for reading, read front to back in pieces, so its reader can stop at
// a limit without ever holding more of it.
class ContentStream {
public:
    virtual ~ContentStream() = default;
    // The size the file had when it was opened; it may still grow or shrink while it is read.
    virtual uint64_t size() const = 0;
    // Reads up to capacity bytes into the buffer; got is 0 at the end. False on a read error.
    virtual bool read(unsigned char* into, size_t capacity, size_t& got) = 0;
};

} // namespace engine
