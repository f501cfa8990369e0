#pragma once

#include "engine/storage/SettingsValue.h"

#include <map>
#include <string>

namespace engine {

// Why a write or a commit did not reach the storage.
struct SettingsFailure {
    // The storage could never be opened: nothing can be written.
    static constexpr int kNotOpen = -1;

    // Failures of one kind are logged once: the same full disk must not fill the log.
    int kind = 0;
    std::string why;
    // The value itself was refused; the other writes waiting for the commit still stand.
    bool onlyThisRow = false;
};

// Where the settings are kept between runs. SettingsStore owns the values and reports every
// request; a backend only reads and writes rows, in batches that a commit makes durable.
class SettingsBackend {
public:
    using Rows = std::map<std::string, SettingsValue>;

    virtual ~SettingsBackend() = default;

    // Opens the storage and reads every row it holds. False when the storage cannot be used at
    // all (the reason is logged): the values then live in memory only.
    virtual bool load(Rows& rows) = 0;
    virtual bool isOpen() const = 0;
    // Adds one row to the batch waiting for the commit (a storage without batches makes it
    // durable at once). False on failure: see lastFailure().
    virtual bool write(const std::string& key, const SettingsValue& value) = 0;
    // Makes the waiting batch durable before it returns; true with nothing waiting. False on
    // failure: see lastFailure().
    virtual bool commit() = 0;
    // Gives up the waiting batch after a failure; the store writes its rows again.
    virtual void abandon() = 0;
    virtual const SettingsFailure& lastFailure() const = 0;
};

} // namespace engine
