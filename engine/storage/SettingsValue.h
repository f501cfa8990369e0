#pragma once

#include <optional>
#include <string>

namespace engine {

// The kind a value was written as; a value reads back as any kind (see SettingsStore).
enum class SettingsKind { Bool, Int, Float };

// One stored value: its kind and its number (a bool is 0 or 1, an int is exact in a double).
struct SettingsValue {
    SettingsKind kind = SettingsKind::Float;
    double number = 0;
};

// The kind's name as the stores and the trace spell it: "bool", "int" or "float".
inline const char* settingsKindName(SettingsKind kind) {
    switch (kind) {
    case SettingsKind::Bool:
        return "bool";
    case SettingsKind::Int:
        return "int";
    case SettingsKind::Float:
        break;
    }
    return "float";
}

inline std::optional<SettingsKind> settingsKindFromName(const std::string& name) {
    if (name == "bool")
        return SettingsKind::Bool;
    if (name == "int")
        return SettingsKind::Int;
    if (name == "float")
        return SettingsKind::Float;
    return std::nullopt;
}

} // namespace engine
