#include "engine/storage/PlatformSettingsBackend.h"

// A device has no SQLite: its settings are a file of our own in the writable directory. A tree
// without that file's backend keeps them in memory for the run instead, so the library still
// builds and plays.
#if __has_include("engine/storage/FileSettingsBackend.h")
#include "engine/storage/FileSettingsBackend.h"
#define PRINCESS_HAS_FILE_SETTINGS 1
#else
#include "engine/storage/device/UnopenedSettingsBackend.h"
#define PRINCESS_HAS_FILE_SETTINGS 0
#endif

namespace engine {

namespace {

constexpr const char* kDeviceSettingsFile = "settings.dat";

std::string settingsPathIn(const std::string& writableDir) {
    if (writableDir.empty())
        return kDeviceSettingsFile;
    return (writableDir.back() == '/' ? writableDir : writableDir + "/") + kDeviceSettingsFile;
}

} // namespace

std::unique_ptr<SettingsBackend> makePlatformSettingsBackend(const std::string& writableDir) {
#if PRINCESS_HAS_FILE_SETTINGS
    return std::make_unique<FileSettingsBackend>(settingsPathIn(writableDir));
#else
    return std::make_unique<UnopenedSettingsBackend>("this build has no settings file for " +
                                                     settingsPathIn(writableDir));
#endif
}

} // namespace engine
