#include "engine/storage/PlatformSettingsBackend.h"

#include "engine/storage/web/BrowserSettingsBackend.h"

namespace engine {

// The page has no files to keep: every visit finds its settings in the browser's storage.
std::unique_ptr<SettingsBackend> makePlatformSettingsBackend(const std::string&) {
    return std::make_unique<BrowserSettingsBackend>(BrowserSettingsBackend::kPrefix);
}

} // namespace engine
