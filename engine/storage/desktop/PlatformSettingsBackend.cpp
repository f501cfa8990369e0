/*
 * Puts the desktop's settings in a SQLite file, which stays unopened until load() runs.
 */
#include "engine/storage/PlatformSettingsBackend.h"

#include "engine/storage/SettingsStore.h"
#include "engine/storage/desktop/SqliteSettingsBackend.h"

namespace engine {

std::unique_ptr<SettingsBackend> makePlatformSettingsBackend(const std::string& writableDir) {
    std::string path = SettingsStore::kFileName;
    // Both "/a" and "/a/" give "/a/settings.sqlite"; an empty folder leaves the bare name,
    // relative to the working directory.
    if (!writableDir.empty())
        path = (writableDir.back() == '/' ? writableDir : writableDir + "/") + path;
    return std::make_unique<SqliteSettingsBackend>(path);
}

} // namespace engine
