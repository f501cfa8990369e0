#pragma once

// Pictures made wrong on purpose: PNGs that declare another size than they hold, carry a chunk
// with a bad checksum or data that does not inflate, and standard error captured while a
// decoder runs.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace picture_test {

inline void put32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
    out[at] = static_cast<unsigned char>(v >> 24);
    out[at + 1] = static_cast<unsigned char>(v >> 16);
    out[at + 2] = static_cast<unsigned char>(v >> 8);
    out[at + 3] = static_cast<unsigned char>(v);
}

// The chunk as a PNG holds it: length, type, data, checksum (right or wrong).
inline std::vector<unsigned char> chunk(const char* type, const std::vector<unsigned char>& data,
                                        bool rightChecksum = true) {
    std::vector<unsigned char> out(4);
    put32(out, 0, uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uint32_t crc = uint32_t(crc32(0, out.data() + 4, uInt(out.size() - 4)));
    out.resize(out.size() + 4);
    put32(out, out.size() - 4, rightChecksum ? crc : ~crc);
    return out;
}

// The signature and IHDR take the first 33 bytes of every PNG.
constexpr size_t kAfterHeader = 33;

// The same PNG with its header saying width x height (its data still the old picture's).
inline std::vector<unsigned char> declaring(std::vector<unsigned char> png, uint32_t width,
                                            uint32_t height) {
    put32(png, 16, width);
    put32(png, 20, height);
    put32(png, 29, uint32_t(crc32(0, png.data() + 12, 17)));
    return png;
}

// The PNG with one more chunk right after its header.
inline std::vector<unsigned char> withChunkAfterHeader(std::vector<unsigned char> png,
                                                       const std::vector<unsigned char>& extra) {
    png.insert(png.begin() + long(kAfterHeader), extra.begin(), extra.end());
    return png;
}

// A PNG whose image data is no deflate stream, with a right checksum so only the data is wrong.
inline std::vector<unsigned char> withGarbledImageData(uint32_t width, uint32_t height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> out(signature, signature + 8);
    std::vector<unsigned char> ihdr(13, 0);
    put32(ihdr, 0, width);
    put32(ihdr, 4, height);
    ihdr[8] = 8;
    ihdr[9] = 6;
    for (const auto& c :
         {chunk("IHDR", ihdr), chunk("IDAT", {0x12, 0x34, 0x56, 0x78, 0x9a}), chunk("IEND", {})})
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// Everything written to file descriptor 2 while it lives.
class CapturedStderr {
public:
    CapturedStderr() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    ~CapturedStderr() {
        restore();
        std::fclose(file_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string text() {
        restore();
        std::string out;
        std::rewind(file_);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            out.append(buffer, n);
        return out;
    }

private:
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

} // namespace picture_test
