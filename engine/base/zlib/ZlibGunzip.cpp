/*
 * Inflates a whole gzip or zlib buffer through zlib, one stack chunk at a time, appending to out
 * until zlib reports the stream's end; input after that is ignored. InflateStream owns the zlib
 * state, so every return path frees it. A failure leaves out empty and a reason in why.
 */
#include "engine/base/Gunzip.h"

#include <zlib.h>

#include <limits>

namespace engine {

namespace {

class InflateStream {
public:
    InflateStream() { open_ = inflateInit2(&z_, 15 + 32) == Z_OK; } // 32: gzip or zlib
    ~InflateStream() {
        if (open_)
            inflateEnd(&z_);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool isOpen() const { return open_; }
    z_stream& z() { return z_; }

private:
    z_stream z_{};
    bool open_ = false;
};

GunzipResult broken(std::vector<unsigned char>& out, std::string& why, const char* reason) {
    out.clear();
    why = reason;
    return GunzipResult::Broken;
}

} // namespace

GunzipResult gunzip(const unsigned char* data, size_t size, std::vector<unsigned char>& out,
                    std::string& why, size_t maxBytes) {
    out.clear();
    if (size > std::numeric_limits<uInt>::max())
        return broken(out, why, "more compressed data than can be read at once");
    InflateStream s;
    if (!s.isOpen())
        return broken(out, why, "the decompressor could not start");
    z_stream& z = s.z();
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            return broken(out, why, z.msg ? z.msg : "the compressed data is cut short");
        const size_t produced = sizeof chunk - z.avail_out;
        // out never exceeds maxBytes, so the subtraction cannot wrap: with a limit of 20000, a
        // full first chunk leaves 3616, and a second producing 4000 is refused before it is
        // appended.
        if (produced > maxBytes - out.size()) {
            out.clear();
            why = "it inflates to more than " + std::to_string(maxBytes) + " bytes";
            return GunzipResult::TooLarge;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // Input used up with output room to spare means zlib holds nothing back; after a full
        // chunk more may be pending, so the loop goes round again.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            return broken(out, why, "the compressed data is cut short");
    }
    return GunzipResult::Done;
}

} // namespace engine
