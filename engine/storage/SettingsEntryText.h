#pragma once

#include "engine/storage/SettingsValue.h"

#include <string>

namespace engine {

// A setting as the browser's storage keeps it: one text entry per key. The entry's name is a
// prefix of ours and the key, every byte outside letters, digits and "_-." written as %XX, so
// that any key comes back byte for byte through the browser's own strings. Its text is the
// kind and the number, "int 7", "bool 1", "float 0.9100000262260437", exact for every value.
struct SettingsEntry {
    enum class Verdict {
        NotOurs,   // another part of the page owns the entry: left alone, not logged
        Malformed, // ours in name, but it cannot be read (why says what is wrong)
        Setting,   // key and value hold the setting
    };
    Verdict verdict = Verdict::NotOurs;
    std::string key;
    SettingsValue value;
    std::string why;
};

std::string settingsEntryName(const std::string& prefix, const std::string& key);
std::string settingsEntryText(const SettingsValue& value);

// Reads an entry found in the storage. Whatever is stored there is outside input: any name and
// text give a verdict, never a crash.
SettingsEntry readSettingsEntry(const std::string& prefix, const std::string& name,
                                const std::string& text);

// An entry's name fit for a log line: printable ASCII only (anything else, quotes and
// backslashes shown as '?'), cut short after a few dozen characters.
std::string settingsEntryNameForLog(const std::string& name);

} // namespace engine
