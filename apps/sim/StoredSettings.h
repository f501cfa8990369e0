#pragma once

#include <map>
#include <string>

// The settings a store keeps, read as a second reader sees them, apart from the game's own
// connection and never writing: how the monkey checks that the stored file holds what the game
// holds.
namespace StoredSettings {
using Numbers = std::map<std::string, double>;

// Our own settings file at path.
bool readOwnFile(const std::string& path, Numbers& out, std::string& why);
// The platform's own store in the data folder: SQLite's file on the desktop, our own file on a
// device.
bool readPlatformStore(const std::string& dataDir, Numbers& out, std::string& why);
} // namespace StoredSettings
