#include "engine/base/FolderContentSource.h"

#include "engine/base/ContentStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// An open regular file; the descriptor closes with it.
class FileStream : public ContentStream {
public:
    FileStream(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileStream() override { ::close(fd_); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    uint64_t size() const override { return size_; }
    bool read(unsigned char* into, size_t capacity, size_t& got) override {
        for (;;) {
            const ssize_t n = ::read(fd_, into, capacity);
            if (n >= 0) {
                got = size_t(n);
                return true;
            }
            if (errno != EINTR)
                return false; // an I/O error
        }
    }

private:
    int fd_;
    uint64_t size_;
};

} // namespace

FolderContentSource::FolderContentSource(std::string folder) : folder_(std::move(folder)) {}

std::string FolderContentSource::pathOf(const std::string& name) const {
    std::string path = folder_;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

std::optional<uint64_t> FolderContentSource::sizeOf(const std::string& name) {
    struct stat info;
    if (::stat(pathOf(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return uint64_t(info.st_size);
}

// Opened without waiting, so a pipe under a content name cannot hang the game, and only kept
// when what was opened is a regular file: the size is that file's, not a name's looked up
// earlier.
std::unique_ptr<ContentStream> FolderContentSource::open(const std::string& name) {
    const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileStream>(fd, uint64_t(info.st_size));
}

} // namespace engine
