/*
 * Pulls a content stream into memory piece by piece and holds it to a byte ceiling. The reported
 * size is checked before the bulk is read, and the bytes held are checked after each piece. When
 * the limit has a header function, the loop collects the header first and lets that function set
 * the ceiling for the rest.
 */
#include "engine/base/BoundedContentRead.h"

#include "engine/base/ContentStream.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

BoundedContentRead::BoundedContentRead(ContentStream& stream, const std::string& name,
                                       const ContentLimit& limit)
    : stream_(stream), name_(name), limit_(limit), ceiling_(limit.maxBytes) {}

// A file with a header to narrow its ceiling has the header read first (a few kilobytes), so
// its refusal can say what it declared.
BoundedContentRead::Result BoundedContentRead::into(std::vector<unsigned char>& bytes) {
    bool narrowed = limit_.headerCeiling == nullptr;
    if (narrowed && tooLarge(stream_.size()))
        return Result::TooLarge;
    if (narrowed)
        bytes.reserve(size_t(stream_.size()));
    for (;;) {
        // A file shorter than headerBytes reaches its end first, so ended_ triggers the narrowing
        // as well.
        if (!narrowed && (bytes.size() >= limit_.headerBytes || ended_)) {
            narrowed = true;
            ceiling_ = limit_.headerCeiling(bytes.data(), bytes.size(), ceiling_, why_);
            // The stream's size dates from its opening, so the bytes already held count when they
            // are more. Passing this also keeps the subtraction in readPiece from wrapping.
            if (tooLarge(std::max<uint64_t>(stream_.size(), bytes.size())))
                return Result::TooLarge;
            bytes.reserve(size_t(stream_.size()));
        }
        if (ended_)
            return Result::Whole;
        const Result piece = readPiece(bytes, narrowed);
        if (piece != Result::Whole)
            return piece;
    }
}

std::string BoundedContentRead::limitText() const {
    return why_.empty() ? ContentLimit::sizeText(ceiling_) : why_;
}

bool BoundedContentRead::tooLarge(uint64_t size) const {
    if (size <= ceiling_)
        return false;
    log("%s \"%s\" is %llu bytes, more than %s; refused", limit_.kind, name_.c_str(),
        static_cast<unsigned long long>(size), limitText().c_str());
    return true;
}

// Whole here means the piece was read and the file is still within its ceiling.
BoundedContentRead::Result BoundedContentRead::readPiece(std::vector<unsigned char>& bytes,
                                                         bool narrowed) {
    unsigned char buffer[64 * 1024];
    // One byte past the ceiling tells a file that just fits from one that grew: with a ceiling of
    // 100 and 100 bytes held, room is 1, and getting that byte makes 101, a refusal.
    uint64_t room = ceiling_ + 1 - bytes.size();
    if (!narrowed)
        room = std::min<uint64_t>(room, limit_.headerBytes - bytes.size());
    size_t got = 0;
    if (!stream_.read(buffer, size_t(std::min<uint64_t>(room, sizeof buffer)), got))
        return Result::Unreadable;
    ended_ = got == 0;
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() <= ceiling_)
        return Result::Whole;
    log("%s \"%s\" grew past %s while it was read; refused", limit_.kind, name_.c_str(),
        limitText().c_str());
    return Result::TooLarge;
}

} // namespace engine
