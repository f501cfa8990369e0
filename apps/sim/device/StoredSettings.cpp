#include "StoredSettings.h"

#include "engine/storage/FileSettingsBackend.h"

// A device keeps its settings in our own file.
bool StoredSettings::readPlatformStore(const std::string& dataDir, Numbers& out, std::string& why) {
    return readOwnFile(dataDir + "/" + engine::FileSettingsBackend::kFileName, out, why);
}
