/*
 * Looks up and reads game content through a ContentSource, and reads and writes plain files by
 * path. A content request is recorded and its name checked before the source sees it; findContent
 * then stops at the size, while readContent streams the bytes through BoundedContentRead. Writing
 * fills a temporary file beside the target, syncs it and renames it over the target, so a reader
 * finds either the old content or the new.
 */
#include "engine/base/Files.h"

#include "engine/base/BoundedContentRead.h"
#include "engine/base/ContentName.h"
#include "engine/base/ContentStream.h"
#include "engine/base/FolderContentSource.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string withTrailingSlash(std::string dir) {
    if (dir.empty())
        return "./"; // never the file system's root by accident
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" gives "/" here, where the plain substring would be empty and name no directory to sync.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closing by hand lets the caller see a failed close. fd_ is cleared either way, so the
    // destructor cannot close a number the system may have given out again.
    bool close() {
        if (fd_ < 0)
            return true;
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

// write may take fewer bytes than asked, so the loop moves on by what was taken; a call
// interrupted by a signal before it wrote anything is repeated.
bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// After a rename the directory entry itself must reach the disk, or a power cut can bring back
// the old file. Some file systems cannot sync a directory (EINVAL): nothing more can be done there.
bool syncDirectory(const std::string& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

bool failWrite(const std::string& path, const char* step, const std::string& tempPath) {
    // Saved first, because unlink may overwrite errno before the log line uses it.
    int error = errno;
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
    log("files: could not write \"%s\" (%s): %s", path.c_str(), step, std::strerror(error));
    return false;
}

void logTooLarge(const std::string& name, const ContentLimit& limit, uint64_t size) {
    log("%s \"%s\" is %llu bytes, more than %s; refused", limit.kind, name.c_str(),
        static_cast<unsigned long long>(size), ContentLimit::sizeText(limit.maxBytes).c_str());
}

} // namespace

Files::Files(std::string contentDir, std::string writableDir)
    : Files(std::make_unique<FolderContentSource>(std::move(contentDir)), std::move(writableDir)) {}

Files::Files(std::unique_ptr<ContentSource> content, std::string writableDir)
    : content_(std::move(content)), writableDir_(withTrailingSlash(std::move(writableDir))) {
    if (!makeDirectories(writableDir_))
        log("files: could not create the writable directory \"%s\": %s", writableDir_.c_str(),
            std::strerror(errno));
}

Files::~Files() = default;

const std::string& Files::contentDir() const {
    return content_->folder();
}

// A name that leaves the content is refused before any source sees it.
bool Files::admits(const std::string& name, const ContentLimit& limit) const {
    const std::string why = ContentName::whyOutside(name);
    if (why.empty())
        return true;
    log("%s \"%s\" is outside the content (%s); refused", limit.kind, name.c_str(), why.c_str());
    return false;
}

// Only the reported size is compared, with maxBytes; no bytes are read, so a limit's headerCeiling
// plays no part here. A name the source does not have leaves the outcome at Missing.
ContentRead Files::findContent(const std::string& name, const ContentLimit& limit) {
    record(name);
    ContentRead found;
    if (!admits(name, limit)) {
        found.outcome = ContentRead::Outcome::Refused;
        return found;
    }
    const std::optional<uint64_t> size = content_->sizeOf(name);
    if (!size)
        return found;
    if (*size > limit.maxBytes) {
        logTooLarge(name, limit, *size);
        found.outcome = ContentRead::Outcome::Refused;
        return found;
    }
    found.outcome = ContentRead::Outcome::Found;
    found.path = content_->pathOf(name);
    return found;
}

ContentRead Files::readContent(const std::string& name, const ContentLimit& limit) {
    record(name);
    ContentRead read;
    if (!admits(name, limit)) {
        read.outcome = ContentRead::Outcome::Refused;
        return read;
    }
    std::unique_ptr<ContentStream> stream = content_->open(name);
    if (!stream)
        return read;
    const BoundedContentRead::Result whole =
        BoundedContentRead(*stream, name, limit).into(read.bytes);
    if (whole != BoundedContentRead::Result::Whole) {
        // A file that cannot be read is missing to the game, as it always was.
        read.bytes = {};
        // Unreadable keeps the default outcome, Missing; TooLarge becomes Refused because
        // BoundedContentRead has already logged its line.
        if (whole == BoundedContentRead::Result::TooLarge)
            read.outcome = ContentRead::Outcome::Refused;
        return read;
    }
    read.outcome = ContentRead::Outcome::Found;
    read.path = content_->pathOf(name);
    return read;
}

// Takes a plain path, not a content name, and applies no ceiling. An empty file gives an empty
// vector, distinct from the nullopt of a failure.
std::optional<std::vector<unsigned char>> Files::readFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt; // a directory or an I/O error
        }
        if (got == 0)
            return bytes;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

bool Files::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    // The temporary file shares the target's directory because rename cannot cross file systems.
    // mkstemp replaces the X's in place, so temp then holds the name to rename or unlink.
    std::string temp = path + ".tmp-XXXXXX";
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0)
        return failWrite(path, "create", "");
    // mkstemp makes the file private; the real name gets the usual permissions.
    if (::fchmod(fd.get(), 0644) != 0)
        return failWrite(path, "chmod", temp);
    if (!writeAll(fd.get(), static_cast<const unsigned char*>(data), size))
        return failWrite(path, "write", temp);
    // The data must reach the disk before the rename, or a power cut could leave the real name on
    // an empty or partial file.
    if (::fsync(fd.get()) != 0)
        return failWrite(path, "sync", temp);
    if (!fd.close())
        return failWrite(path, "close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return failWrite(path, "rename", temp);
    // The new content already has the real name by now, so false from here means it may not
    // survive a power cut, not that the old file is still in place.
    if (!syncDirectory(directoryOf(path)))
        return failWrite(path, "sync directory", "");
    return true;
}

// The search starts at 1 to pass over a leading slash: "/a/b/" tries "/a", "/a/b" and then
// "/a/b/", where the last finds the directory already there.
bool Files::makeDirectories(const std::string& path) {
    if (path.empty())
        return false;
    // Create each missing component in turn, as mkdir -p does.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // mkdir also gives EEXIST when a plain file has the name, so the result itself is checked.
    return isDirectory(path);
}

// Keeps names in the order they were first asked for, each once. Both callers record before
// checking, so refused and missing names are listed too.
void Files::record(const std::string& name) {
    if (std::find(requested_.begin(), requested_.end(), name) == requested_.end())
        requested_.push_back(name);
}

} // namespace engine
