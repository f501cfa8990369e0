/*
 * Acts as a storage that refuses every load, write and commit, with the reason given at
 * construction as its lasting failure.
 */
#include "engine/storage/device/UnopenedSettingsBackend.h"

#include "engine/base/Log.h"

#include <utility>

namespace engine {

UnopenedSettingsBackend::UnopenedSettingsBackend(std::string why) {
    // Filled once here, because write() and commit() return false without setting failure_.
    failure_.kind = SettingsFailure::kNotOpen;
    failure_.why = std::move(why);
}

bool UnopenedSettingsBackend::load(Rows&) {
    log("settings: kept in memory only: %s", failure_.why.c_str());
    return false;
}

bool UnopenedSettingsBackend::write(const std::string&, const SettingsValue&) {
    return false;
}

bool UnopenedSettingsBackend::commit() {
    return false;
}

} // namespace engine
