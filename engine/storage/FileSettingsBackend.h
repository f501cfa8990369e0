#pragma once

#include "engine/storage/SettingsBackend.h"

#include <string>

namespace engine {

// The settings in one file of our own (SettingsFileFormat), for builds without SQLite. A commit
// writes the whole file anew beside the old one, flushes it to the disk, renames it over the
// old one and flushes the folder, so a crash at any moment leaves either the old file or the
// new one, whole. A damaged file is moved aside (one log line) and a fresh store started; a file
// that cannot be read at all leaves the store closed, and the store tries again later.
class FileSettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kFileName = "settings.dat";
    // Failures of a value of its own, beside the system's error numbers.
    static constexpr int kValueRefused = 1001;
    static constexpr int kKeyTooLong = 1002;
    static constexpr int kTooManyKeys = 1003;
    static constexpr int kFileTooLarge = 1004;

    explicit FileSettingsBackend(std::string path);

    bool load(Rows& rows) override;
    bool isOpen() const override { return open_; }
    bool write(const std::string& key, const SettingsValue& value) override;
    bool commit() override;
    void abandon() override { pending_.clear(); }
    const SettingsFailure& lastFailure() const override { return failure_; }

    const std::string& path() const { return path_; }

private:
    enum class Found { Read, Missing, Damaged, Unreadable };

    Found readFile(Rows& rows, std::string& why) const;
    bool moveAside(const std::string& why);
    void logOpenProblem(const std::string& why);
    // Puts bytes in place of the file, durably; false with errno set on failure.
    bool replaceFile(const std::string& bytes, std::string& step);
    bool syncFolder();
    size_t keyCount() const;
    bool fail(int kind, const std::string& why, bool onlyThisRow);

    std::string path_;
    bool open_ = false;
    Rows durable_; // what the file on the disk holds
    Rows pending_; // written, waiting for the commit
    std::string lastOpenProblem_;
    bool toldCannotMoveAside_ = false;
    SettingsFailure failure_;
};

} // namespace engine
