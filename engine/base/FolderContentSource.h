#pragma once

#include "engine/base/ContentSource.h"

namespace engine {

// The content as a folder on disk (the desktop, the simulator, hosts that unpack their content).
// Only regular files count: a directory or a device under a content name is no content file.
class FolderContentSource : public ContentSource {
public:
    explicit FolderContentSource(std::string folder);

    const std::string& folder() const override { return folder_; }
    std::string pathOf(const std::string& name) const override;
    std::optional<uint64_t> sizeOf(const std::string& name) override;
    std::unique_ptr<ContentStream> open(const std::string& name) override;

private:
    std::string folder_;
};

} // namespace engine
