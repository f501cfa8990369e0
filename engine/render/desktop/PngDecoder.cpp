/*
 * Runs libpng over bytes in memory and has it write RGBA rows directly into an Image. decode()
 * owns the reader, the read position and the output, and lets decodeRows() do the reading. An
 * error there goes to onError(), which logs it and jumps back into decodeRows(); that returns
 * false, and decode()'s locals are then destroyed as usual.
 */
#include "engine/render/desktop/PngDecoder.h"

#include "engine/base/Log.h"
#include "engine/render/PictureHeader.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

struct ReadState {
    const std::vector<unsigned char>* bytes;
    size_t at;
    const std::string* name;
};

void readBytes(png_structp png, png_bytep out, size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // at stays within the size, so the subtraction cannot wrap, where at + count might. With 100
    // bytes, at 90 and count 20, 20 > 10 ends the read.
    if (count > state->bytes->size() - state->at)
        png_error(png, "the file is cut short");
    std::memcpy(out, state->bytes->data() + state->at, count);
    state->at += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* name = static_cast<const std::string*>(png_get_error_ptr(png));
    log("picture \"%s\" could not be decoded: %s", name->c_str(), message);
    // libpng requires its error handler not to return; this lands at the setjmp in decodeRows().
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
        // The handlers get the name back as a plain pointer, so the string must outlive the
        // reader.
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
    // Expanding turns palettes and low-bit greys into full bytes and a transparent colour into
    // alpha; the 0xff alpha then goes only to pictures still without one. png_read_update_info()
    // comes last, so that the row size asked for later is that of the converted rows.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Where the rows go: the picture's own pixels, one pointer a row.
struct Decoded {
    Image image;
    std::vector<png_bytep> rows;
};

// libpng leaves by a long jump on an error: nothing with a destructor lives in this frame, and
// everything it fills belongs to the caller.
bool decodeRows(PngReader& reader, ReadState& state, Decoded& out) {
    png_structp png = reader.png();
    png_infop info = reader.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &state, readBytes);
    // A side over kMaxSide already fails in png_read_info(); withinLimit() then judges the picture
    // before memory is taken for its pixels.
    png_set_user_limits(png, PictureHeader::kMaxSide, PictureHeader::kMaxSide);
    png_read_info(png, info);
    PictureHeader header;
    header.sizeKnown = true;
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    if (!header.withinLimit()) {
        log("picture \"%s\" is %u x %u pixels, more than %s; refused", state.name->c_str(),
            header.width, header.height, PictureHeader::limitText().c_str());
        return false;
    }
    askForRgba(png, info);
    out.image = Image(int(header.width), int(header.height));
    // libpng fills each row by its own row size, so a mismatch with the pitch has to stop the
    // decoding before any row is written.
    if (png_get_rowbytes(png, info) != out.image.pitch())
        png_error(png, "unexpected pixel layout");
    out.rows.resize(header.height);
    for (uint32_t y = 0; y < header.height; ++y)
        out.rows[y] = out.image.data() + size_t(y) * out.image.pitch();
    png_read_image(png, out.rows.data());
    return true;
}

} // namespace

Image PngDecoder::decode(const std::vector<unsigned char>& png, const std::string& name) {
    PngReader reader(name);
    if (!reader.ok()) {
        log("picture \"%s\" could not be decoded: out of memory", name.c_str());
        return Image();
    }
    ReadState state{&png, 0, &name};
    Decoded decoded;
    if (!decodeRows(reader, state, decoded))
        return Image();
    // A plain return does not move a member; without std::move the picture would be copied.
    return std::move(decoded.image);
}

} // namespace engine
