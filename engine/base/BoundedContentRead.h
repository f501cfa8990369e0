#pragma once

#include "engine/base/ContentLimit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ContentStream;

// Reads a whole content file but never more than one byte past its ceiling, so a file that is
// too large is refused before it is held, and one that grows while it is read is caught without
// being held either. A picture's ceiling narrows to what its header declares once the first
// bytes are in. Every refusal is one log line that says the limit.
class BoundedContentRead {
public:
    enum class Result { Whole, TooLarge, Unreadable };

    BoundedContentRead(ContentStream& stream, const std::string& name, const ContentLimit& limit);

    Result into(std::vector<unsigned char>& bytes);

private:
    bool tooLarge(uint64_t size) const;
    Result readPiece(std::vector<unsigned char>& bytes, bool narrowed);
    std::string limitText() const;

    ContentStream& stream_;
    const std::string& name_;
    const ContentLimit& limit_;
    uint64_t ceiling_;
    std::string why_; // the narrowed ceiling in words, empty while it is the kind's own
    bool ended_ = false;
};

} // namespace engine
