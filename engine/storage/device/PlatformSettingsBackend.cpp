#include "engine/storage/PlatformSettingsBackend.h"

// A device has no SQLite: the settings live in our own crash-safe file in the writable folder.
#include "engine/storage/FileSettingsBackend.h"

namespace engine {

std::unique_ptr<SettingsBackend> makePlatformSettingsBackend(const std::string& writableDir) {
    std::string path = FileSettingsBackend::kFileName;
    if (!writableDir.empty())
        path = (writableDir.back() == '/' ? writableDir : writableDir + "/") + path;
    return std::make_unique<FileSettingsBackend>(path);
}

} // namespace engine
