#pragma once

#include "engine/storage/SettingsBackend.h"

#include <string>

namespace engine {

// A storage that never opens: the settings store then keeps every value in memory for the run,
// as it does whenever its file cannot be used. What a device build keeps its settings in while
// it has no file of its own to keep them in.
class UnopenedSettingsBackend : public SettingsBackend {
public:
    explicit UnopenedSettingsBackend(std::string why);

    bool load(Rows& rows) override;
    bool isOpen() const override { return false; }
    bool write(const std::string& key, const SettingsValue& value) override;
    bool commit() override;
    void abandon() override {}
    const SettingsFailure& lastFailure() const override { return failure_; }

private:
    SettingsFailure failure_;
};

} // namespace engine
