#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class ContentStream;

// Where the content files are: a folder on disk, or the host's packaged content reached through
// the Java side. Names given here have been checked to stay inside the content.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The folder on disk the content is, empty when it is not one.
    virtual const std::string& folder() const = 0;
    // Where a reader of files finds a content file: empty when the content is not a folder.
    virtual std::string pathOf(const std::string& name) const = 0;
    // The size of a content file, nothing when there is no such file.
    virtual std::optional<uint64_t> sizeOf(const std::string& name) = 0;
    // A content file opened for reading, null when there is no such file.
    virtual std::unique_ptr<ContentStream> open(const std::string& name) = 0;
};

} // namespace engine
