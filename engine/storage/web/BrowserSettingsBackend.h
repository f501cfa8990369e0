#pragma once

#include "engine/storage/SettingsBackend.h"

#include <string>

namespace engine {

// The settings in the browser's localStorage, one entry per key under a prefix of ours (see
// SettingsEntryText.h for the entry's form). Each write goes to the storage at once and is
// durable when the browser returns from it, so a commit has nothing left to do: a page is
// closed without warning, and nothing may wait for a shutdown that never comes. A full or
// refused storage is a failed write like a full disk: the value stays in memory and the next
// flush tries it again.
class BrowserSettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kPrefix = "princess.settings.";

    explicit BrowserSettingsBackend(std::string prefix);

    bool load(Rows& rows) override;
    bool isOpen() const override { return open_; }
    bool write(const std::string& key, const SettingsValue& value) override;
    bool commit() override { return true; }
    void abandon() override {}
    const SettingsFailure& lastFailure() const override { return failure_; }

private:
    void readEntry(int index, Rows& rows, int& skipped) const;

    std::string prefix_;
    bool open_ = false;
    std::string lastOpenProblem_; // the store tries again at later flushes: said once
    SettingsFailure failure_;
};

} // namespace engine
