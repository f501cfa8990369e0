#include "engine/storage/PlatformSettingsBackend.h"

// The one place the build picks where settings live; the web build has no SQLite.
#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserSettingsBackend.h"
#else
#include "engine/storage/SettingsStore.h"
#include "engine/storage/SqliteSettingsBackend.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

std::unique_ptr<SettingsBackend> makePlatformSettingsBackend(const std::string&) {
    return std::make_unique<BrowserSettingsBackend>(BrowserSettingsBackend::kPrefix);
}

#else

std::unique_ptr<SettingsBackend> makePlatformSettingsBackend(const std::string& writableDir) {
    std::string path = SettingsStore::kFileName;
    if (!writableDir.empty())
        path = (writableDir.back() == '/' ? writableDir : writableDir + "/") + path;
    return std::make_unique<SqliteSettingsBackend>(path);
}

#endif

} // namespace engine
