/*
 * Decodes a PNG to RGBA rows and wraps them, uncompressed, in a new PNG. rewrite() has
 * decodeRows() fill a buffer that already has the shape of PNG image data, so plainPng() can frame
 * it without touching a pixel: storedZlib() wraps it as a zlib stream and putChunk() adds length,
 * type and checksum. A libpng error while reading is logged by onError(), which jumps back into
 * decodeRows(), and rewrite() then returns false.
 */
#include "engine/render/desktop/PngRewriter.h"

#include "engine/base/Log.h"
#include "engine/render/PictureHeader.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// The largest stored deflate block.
constexpr size_t kStoredBlock = 65535;

struct ReadState {
    const std::vector<unsigned char>* bytes;
    size_t at;
    const std::string* name;
};

void readBytes(png_structp png, png_bytep out, size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // Compared with what is left, not as at + count, which could wrap; at stays within the size.
    if (count > state->bytes->size() - state->at)
        png_error(png, "the file is cut short");
    std::memcpy(out, state->bytes->data() + state->at, count);
    state->at += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* name = static_cast<const std::string*>(png_get_error_ptr(png));
    log("picture \"%s\" could not be decoded: %s", name->c_str(), message);
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message) {
    auto* name = static_cast<const std::string*>(png_get_error_ptr(png));
    log("picture \"%s\": %s", name->c_str(), message);
}

// Frees libpng's read structures when it goes out of scope.
class PngReader {
public:
    explicit PngReader(const std::string& name) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&name),
                                      onError, onWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool ok() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Every colour type and depth becomes 8-bit RGBA.
void askForRgba(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the requests above: it makes png_get_rowbytes() answer for the converted rows,
    // which decodeRows() compares with its own figure.
    png_read_update_info(png, info);
}

// Where the decoded picture goes: rows laid out as a PNG's filtered data, each starting with
// filter type 0 (none), so the buffer is the plain file's image data as it is.
struct Decoded {
    std::vector<unsigned char> rows;
    std::vector<png_bytep> pointers;
    uint32_t width = 0, height = 0;
};

// libpng leaves by a long jump on an error: nothing with a destructor lives in this frame, and
// everything it fills belongs to the caller.
bool decodeRows(PngReader& reader, ReadState& state, Decoded& out) {
    png_structp png = reader.png();
    png_infop info = reader.info();
    // Set before the first read, as an error in a libpng call below comes back here a second time.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &state, readBytes);
    png_set_user_limits(png, PictureHeader::kMaxSide, PictureHeader::kMaxSide);
    png_read_info(png, info);
    PictureHeader header;
    header.sizeKnown = true;
    header.width = out.width = png_get_image_width(png, info);
    header.height = out.height = png_get_image_height(png, info);
    if (!header.withinLimit()) {
        log("picture \"%s\" is %u x %u pixels, more than %s; refused", state.name->c_str(),
            header.width, header.height, PictureHeader::limitText().c_str());
        return false;
    }
    askForRgba(png, info);
    const size_t rowBytes = size_t(out.width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected pixel layout");
    // One extra byte a row, zeroed here and skipped by the pointers, is the filter type. For 2 x 2
    // pixels rowBytes is 8 and the buffer 18 bytes: pixels start at 1 and 10, filter bytes lie at
    // 0 and 9.
    out.rows.assign((rowBytes + 1) * out.height, 0);
    out.pointers.resize(out.height);
    for (uint32_t y = 0; y < out.height; ++y)
        out.pointers[y] = out.rows.data() + size_t(y) * (rowBytes + 1) + 1;
    png_read_image(png, out.pointers.data());
    return true;
}

// PNG's numbers and zlib's checksum go high byte first: 768 becomes 00 00 03 00.
void put32(std::vector<unsigned char>& out, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    out.insert(out.end(), b, b + 4);
}

void putChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data,
              size_t size) {
    put32(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    // The checksum covers type and data but not the length, hence start is taken after the length.
    put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// A zlib stream of stored blocks: the data as it is, framed.
std::vector<unsigned char> storedZlib(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> z;
    // Each block costs 5 bytes of header; the 16 covers the last block's, the 2-byte stream header
    // and the 4-byte checksum.
    z.reserve(data.size() + data.size() / kStoredBlock * 5 + 16);
    // The zlib header: deflate with a 32 KB window, and a second byte that makes 0x7801 a multiple
    // of 31, as the format demands.
    z.push_back(0x78);
    z.push_back(0x01);
    size_t at = 0;
    // Runs once even for empty data, since the stream needs a final block.
    do {
        const size_t n = std::min(kStoredBlock, data.size() - at);
        const bool last = at + n == data.size();
        // Block header: the last-block flag with type 0 (stored), then the length and its
        // complement, low byte first. For 100000 bytes the second block holds 34465 (0x86A1),
        // written 01 A1 86 5E 79.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), data.begin() + long(at), data.begin() + long(at + n));
        at += n;
    } while (at < data.size());
    // Adler-32 of the data itself, without the block headers, starting from 1.
    put32(z, uint32_t(adler32(1, data.data(), uInt(data.size()))));
    return z;
}

std::vector<unsigned char> plainPng(uint32_t width, uint32_t height,
                                    const std::vector<unsigned char>& rows) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> out(signature, signature + 8);
    std::vector<unsigned char> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    const unsigned char rest[5] = {8, 6, 0, 0, 0}; // 8-bit RGBA, deflate, no filter, no interlace
    ihdr.insert(ihdr.end(), rest, rest + 5);
    putChunk(out, "IHDR", ihdr.data(), ihdr.size());
    const std::vector<unsigned char> idat = storedZlib(rows);
    putChunk(out, "IDAT", idat.data(), idat.size());
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace

bool PngRewriter::rewrite(const std::vector<unsigned char>& png, const std::string& name,
                          std::vector<unsigned char>& plain) {
    PngReader reader(name);
    if (!reader.ok()) {
        log("picture \"%s\" could not be decoded: out of memory", name.c_str());
        return false;
    }
    ReadState state{&png, 0, &name};
    Decoded decoded;
    if (!decodeRows(reader, state, decoded))
        return false;
    // Assigned only on success: after a failure plain is as the caller left it.
    plain = plainPng(decoded.width, decoded.height, decoded.rows);
    return true;
}

} // namespace engine
