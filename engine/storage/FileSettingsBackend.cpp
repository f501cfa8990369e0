#include "engine/storage/FileSettingsBackend.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsFileFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now, so that a failing close (the last chance to hear of a write error) is seen.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool pathExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads at most `most` bytes, and one more to tell a file that grew past the limit.
bool readAtMost(int fd, size_t most, std::string& bytes) {
    bytes.clear();
    char chunk[16384];
    while (bytes.size() <= most) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

FileSettingsBackend::FileSettingsBackend(std::string path) : path_(std::move(path)) {}

// A file that is there but damaged is moved aside once and a fresh store started; one that
// cannot be read at all leaves the store closed (logged once for each reason).
bool FileSettingsBackend::load(Rows& rows) {
    Rows found;
    std::string why;
    switch (readFile(found, why)) {
    case Found::Read:
        durable_ = std::move(found);
        break;
    case Found::Missing:
        durable_.clear();
        break;
    case Found::Damaged:
        if (!moveAside(why))
            return false;
        durable_.clear();
        break;
    case Found::Unreadable:
        logOpenProblem(why);
        return false;
    }
    pending_.clear();
    lastOpenProblem_.clear();
    open_ = true;
    rows = durable_;
    return true;
}

FileSettingsBackend::Found FileSettingsBackend::readFile(Rows& rows, std::string& why) const {
    // Not blocking: a pipe put in the file's place must not hang the game.
    FileDescriptor file(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.ok()) {
        if (errno == ENOENT)
            return Found::Missing;
        why = std::strerror(errno);
        return Found::Unreadable;
    }
    struct stat info;
    if (::fstat(file.get(), &info) != 0) {
        why = std::strerror(errno);
        return Found::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "it is not a plain file";
        return Found::Unreadable;
    }
    if (static_cast<unsigned long long>(info.st_size) > SettingsFileFormat::kMostBytes) {
        why = "it is larger than " + std::to_string(SettingsFileFormat::kMostBytes) + " bytes";
        return Found::Damaged;
    }
    std::string bytes;
    if (!readAtMost(file.get(), SettingsFileFormat::kMostBytes, bytes)) {
        why = std::strerror(errno);
        return Found::Unreadable;
    }
    return SettingsFileFormat::read(bytes, rows, why) ? Found::Read : Found::Damaged;
}

// The damaged file is kept for whoever wants to look at it, never overwritten.
bool FileSettingsBackend::moveAside(const std::string& why) {
    std::string target = path_ + ".broken";
    for (int n = 1; pathExists(target); ++n)
        target = path_ + ".broken-" + std::to_string(n);
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        // Tried again at later flushes, but said only once.
        if (std::exchange(toldCannotMoveAside_, true))
            return false;
        log("settings: \"%s\" is not a usable settings file (%s) and could not be moved to "
            "\"%s\": %s; the settings stay in memory only",
            path_.c_str(), why.c_str(), target.c_str(), std::strerror(errno));
        return false;
    }
    log("settings: \"%s\" is not a usable settings file (%s); moved it to \"%s\" and started "
        "afresh",
        path_.c_str(), why.c_str(), target.c_str());
    return true;
}

// The store tries again at later flushes: the same reason is not logged again each time.
void FileSettingsBackend::logOpenProblem(const std::string& why) {
    if (why == lastOpenProblem_)
        return;
    lastOpenProblem_ = why;
    log("settings: could not open \"%s\": %s", path_.c_str(), why.c_str());
}

// Refused here rather than at the commit, so one bad value never holds up the others, and
// whatever reaches the file can be read back within the reader's limits.
bool FileSettingsBackend::write(const std::string& key, const SettingsValue& value) {
    if (!open_)
        return fail(SettingsFailure::kNotOpen, "the settings file could not be opened", true);
    if (std::isnan(value.number))
        return fail(kValueRefused, "the value is not a number", true);
    if (key.size() > SettingsFileFormat::kMostKeyBytes)
        return fail(kKeyTooLong,
                    "the key is longer than " + std::to_string(SettingsFileFormat::kMostKeyBytes) +
                        " bytes",
                    true);
    bool known = durable_.count(key) || pending_.count(key);
    if (!known && keyCount() >= SettingsFileFormat::kMostKeys)
        return fail(kTooManyKeys,
                    "the file holds " + std::to_string(SettingsFileFormat::kMostKeys) +
                        " keys already",
                    true);
    pending_[key] = value;
    return true;
}

// The keys the file will hold after the commit: a waiting write of a key it holds is no new key.
size_t FileSettingsBackend::keyCount() const {
    size_t keys = durable_.size();
    for (const auto& row : pending_)
        keys += durable_.count(row.first) == 0;
    return keys;
}

bool FileSettingsBackend::commit() {
    if (!open_ || pending_.empty())
        return true;
    Rows next = durable_;
    for (const auto& [key, value] : pending_)
        next[key] = value;
    const std::string bytes = SettingsFileFormat::write(next);
    if (bytes.size() > SettingsFileFormat::kMostBytes)
        return fail(kFileTooLarge, "the settings would not fit in the file", false);
    std::string step;
    if (!replaceFile(bytes, step)) {
        int error = errno;
        // Once the rename is done the disk holds the new file, flushed or not.
        if (step == "flush the folder of")
            durable_ = std::move(next);
        return fail(error, "could not " + step + " \"" + path_ + "\": " + std::strerror(error),
                    false);
    }
    durable_ = std::move(next);
    pending_.clear();
    return true;
}

// One fixed name for the new file: a write a crash cut short leaves it behind, and the next
// commit simply writes it again.
bool FileSettingsBackend::replaceFile(const std::string& bytes, std::string& step) {
    const std::string fresh = path_ + ".new";
    {
        step = "write the new";
        FileDescriptor file(::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        bool written = file.ok() && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
        if (written && !file.close())
            written = false;
        if (!written) {
            int error = errno;
            if (pathExists(fresh))
                ::unlink(fresh.c_str());
            errno = error;
            return false;
        }
    }
    step = "rename the new file over";
    if (::rename(fresh.c_str(), path_.c_str()) != 0) {
        int error = errno;
        ::unlink(fresh.c_str());
        errno = error;
        return false;
    }
    step = "flush the folder of";
    return syncFolder();
}

// The rename lives in the folder: until the folder is on the disk, a power cut may bring back
// the old file.
bool FileSettingsBackend::syncFolder() {
    FileDescriptor folder(::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.ok() && ::fsync(folder.get()) == 0;
}

bool FileSettingsBackend::fail(int kind, const std::string& why, bool onlyThisRow) {
    failure_ = SettingsFailure{kind, why, onlyThisRow};
    return false;
}

} // namespace engine
