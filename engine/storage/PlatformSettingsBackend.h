#pragma once

#include "engine/storage/SettingsBackend.h"

#include <memory>
#include <string>

namespace engine {

// The backend this build keeps its settings in: SQLite's file in the writable directory on the
// desktop, a file of our own there on the device, the browser's storage on the web page (which
// has no files to keep).
std::unique_ptr<SettingsBackend> makePlatformSettingsBackend(const std::string& writableDir);

} // namespace engine
