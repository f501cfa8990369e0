/*
 * Tries each content file the way the engine would and notes what goes wrong. check() works
 * through a queue, and checkFile() picks the test by the file's ending; a particle file may add
 * the picture it names to the same queue. Pictures and particle files are really decoded by the
 * engine, and the reason for a failure is taken from the engine's event log. Sounds are only
 * searched for an MPEG frame header.
 */
#include "ContentCheck.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleConfig.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Only the text is lowered, so the suffix must be given in lower case: "A.PNG" ends with ".png".
bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    return std::equal(text.end() - long(n), text.end(), suffix, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

const char* kindName(engine::PictureHeader::Kind kind) {
    switch (kind) {
    case engine::PictureHeader::Kind::Png:
        return "a PNG picture";
    case engine::PictureHeader::Kind::Tiff:
        return "a TIFF picture";
    default:
        return "no picture the game reads";
    }
}

// What the first bytes of a file say it is, for files of the wrong kind.
std::string guessKind(const std::vector<unsigned char>& bytes) {
    auto starts = [&](const char* magic, size_t n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
    };
    // These signatures only word the message for a file already found to be wrong; they don't
    // decide whether it is.
    if (starts("\xff\xd8\xff", 3))
        return "a JPEG picture";
    if (starts("GIF8", 4))
        return "a GIF picture";
    if (starts("RIFF", 4))
        return "a RIFF file (WAV or WebP)";
    if (starts("OggS", 4))
        return "an Ogg file";
    if (starts("<?xml", 5) || starts("bplist", 6))
        return "a property list";
    return engine::PictureHeader::read(bytes).kind == engine::PictureHeader::Kind::Unknown
               ? "not what its name says"
               : kindName(engine::PictureHeader::read(bytes).kind);
}

// An MPEG audio frame header: 11 sync bits, a version and layer that exist, a bit rate and a
// sample rate that are not the reserved ones.
bool isMpegFrameHeader(const unsigned char* p) {
    // The sync bits are the whole first byte and the top three bits of the second.
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0)
        return false;
    const int version = (p[1] >> 3) & 3, layer = (p[1] >> 1) & 3;
    const int bitrate = p[2] >> 4, rate = (p[2] >> 2) & 3;
    // The bytes ff fb 90 pass: version 3, layer 1, bit rate 9, sample rate 0. Refusing the
    // reserved values weeds out chance runs of set bits.
    return version != 1 && layer != 0 && bitrate != 0 && bitrate != 15 && rate != 3;
}

// Where the audio starts: after an ID3v2 tag when there is one.
size_t audioStart(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0)
        return 0;
    // The tag size is four bytes of seven bits each, the top bit unused: 00 00 02 01 is 2 * 128 +
    // 1 = 257.
    const size_t tag = (size_t(bytes[6] & 0x7f) << 21) | (size_t(bytes[7] & 0x7f) << 14) |
                       (size_t(bytes[8] & 0x7f) << 7) | size_t(bytes[9] & 0x7f);
    // The size leaves out the tag's own 10-byte header and the 10-byte footer that flag 0x10
    // announces, so 257 puts the audio at 267.
    return 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
}

} // namespace

std::string ContentCheck::Problem::text() const {
    return what + ": " + file + (why.empty() ? "" : ": " + why);
}

void ContentCheck::check(const std::vector<std::string>& names) {
    queue_.insert(queue_.end(), names.begin(), names.end());
    while (!queue_.empty()) {
        // A copy, since the erase below destroys the queued string.
        const std::string name = queue_.front();
        queue_.erase(queue_.begin());
        if (std::find(checked_.begin(), checked_.end(), name) != checked_.end())
            continue;
        // Noted before the file is checked, and missing files are noted too, so filesChecked()
        // counts the names looked up, not the files found.
        checked_.push_back(name);
        checkFile(name);
    }
}

void ContentCheck::checkFile(const std::string& name) {
    auto bytes = engine_.files().readContent(name);
    if (!bytes) {
        report(name, "missing");
        return;
    }
    // A file with another ending only has to exist.
    if (endsWith(name, ".png"))
        checkPicture(name, *bytes, false);
    else if (endsWith(name, ".plist"))
        checkParticles(name, *bytes);
    else if (endsWith(name, ".mp3"))
        checkSound(name, *bytes);
}

void ContentCheck::checkPicture(const std::string& name, const std::vector<unsigned char>& bytes,
                                bool tiffAllowed) {
    const engine::PictureHeader header = engine::PictureHeader::read(bytes);
    const bool rightKind = header.kind == engine::PictureHeader::Kind::Png ||
                           (tiffAllowed && header.kind == engine::PictureHeader::Kind::Tiff);
    if (!rightKind) {
        report(name, "wrong kind",
               "it is " + guessKind(bytes) + ", not " + (tiffAllowed ? "a PNG or TIFF" : "a PNG"));
        return;
    }
    // Tested ahead of decoding, so a picture that is too large gets a message with its size. When
    // the header doesn't tell the size, the decoder has the say.
    if (header.sizeKnown && !header.withinLimit()) {
        report(name, "over the picture limit",
               std::to_string(header.width) + " x " + std::to_string(header.height) +
                   " pixels, more than " + engine::PictureHeader::limitText());
        return;
    }
    // Remembers how long the log is, so that only lines written by this decoding can be given as
    // the reason.
    const size_t mark = engine_.events().events().size();
    if (!engine_.textureCache().addImageBytes(name, bytes))
        report(name, "undecodable", lastLogLineSince(mark));
}

void ContentCheck::checkParticles(const std::string& name,
                                  const std::vector<unsigned char>& bytes) {
    const size_t mark = engine_.events().events().size();
    engine::ParticleConfig config;
    if (!engine::ParticleConfig::parse(bytes, name, config)) {
        report(name, "undecodable", lastLogLineSince(mark));
        return;
    }
    if (!config.embeddedImage.empty()) {
        // checkPicture() returns nothing, so a grown problem list is the sign that the embedded
        // picture failed. That problem stays listed even when a named picture can take over, and
        // with no named picture it is the only one reported.
        const size_t before = problems_.size();
        checkPicture(name + " (its embedded picture)", config.embeddedImage, true);
        if (problems_.size() == before)
            return;
    }
    // The game falls back on the named picture when there is no usable embedded one.
    if (!config.textureFileName.empty())
        queue_.push_back(config.textureFileName);
    else if (config.embeddedImage.empty())
        report(name, "undecodable", "it names no picture and embeds none");
}

void ContentCheck::checkSound(const std::string& name, const std::vector<unsigned char>& bytes) {
    const size_t start = audioStart(bytes);
    // A frame header within the first few kilobytes of the audio: encoders may pad before it.
    const size_t end = std::min(bytes.size(), start + 4096);
    // The search ends 4096 bytes past the start or at the end of the file. A tag that claims more
    // than the file holds leaves nothing to search, and the file is then reported as the wrong
    // kind.
    for (size_t at = start; at + 4 <= end; ++at)
        if (isMpegFrameHeader(bytes.data() + at))
            return;
    if (start > 0 && start < bytes.size())
        report(name, "undecodable", "no MPEG audio after its ID3 tag");
    else
        report(name, "wrong kind", "it is " + guessKind(bytes) + ", not an MP3");
}

void ContentCheck::report(const std::string& file, const std::string& what,
                          const std::string& why) {
    problems_.push_back(Problem{file, what, why});
}

// Walks back from the newest event down to mark and stops at the first log line. With none it
// returns an empty string, and Problem::text() then leaves the reason out.
std::string ContentCheck::lastLogLineSince(size_t mark) const {
    const auto& events = engine_.events().events();
    for (size_t i = events.size(); i > mark; --i)
        if (events[i - 1].type == "log")
            return events[i - 1].fields["text"].asString();
    return {};
}
