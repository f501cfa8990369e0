/*
 * Loads a settings file in the engine's own format into a map of key to number, or gives the
 * reason it could not.
 */
#include "StoredSettings.h"

#include "engine/storage/SettingsBackend.h"
#include "engine/storage/SettingsFileFormat.h"

#include <fstream>
#include <iterator>

namespace StoredSettings {

// Our own settings file as a second reader sees it.
bool readOwnFile(const std::string& path, Numbers& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::SettingsBackend::Rows rows;
    if (!engine::SettingsFileFormat::read(bytes, rows, why))
        return false;
    // Rows are merged only after the whole file has parsed, so a failed read leaves out untouched.
    for (const auto& [key, value] : rows)
        out[key] = value.number;
    return true;
}

} // namespace StoredSettings
