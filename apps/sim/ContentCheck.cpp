/*
 * Drains a queue of file names, reads each file under the size limit its ending selects, and hands
 * the bytes to the picture, particle or sound check. A particle file can add the picture it names
 * to the same queue, so one run of the loop follows it too. Failures are collected as problems and
 * the loop goes on with the next name. Where the reason comes from the engine, the length of its
 * event list is noted before the call, and the newest log line past that mark is quoted.
 */
#include "ContentCheck.h"

#include "engine/app/Engine.h"
#include "engine/base/ContentLimit.h"
#include "engine/base/ContentName.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/render/PictureFileLimit.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleConfig.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Only the text is lowered, so the suffix must be given in lower case: "A.PNG" ends with ".png",
// but nothing ends with ".PNG".
bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    return std::equal(text.end() - long(n), text.end(), suffix, [](char a, char b) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which it does
        // not accept.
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

// What the first bytes of a file say it is when they are a known signature, else empty.
std::string knownKind(const std::vector<unsigned char>& bytes) {
    // The size is tested first, so memcmp never reads past the end of a short or empty file.
    auto starts = [&](const char* magic, size_t n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
    };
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
    const engine::PictureHeader::Kind picture = engine::PictureHeader::read(bytes).kind;
    return picture == engine::PictureHeader::Kind::Unknown ? "" : kindName(picture);
}

// What the first bytes of a file say it is, for files of the wrong kind.
std::string guessKind(const std::vector<unsigned char>& bytes) {
    // Never empty, so the result can stand in the middle of a report's sentence.
    const std::string kind = knownKind(bytes);
    return kind.empty() ? "not what its name says" : kind;
}

// The limit the game reads a file of this name with.
engine::ContentLimit limitFor(const std::string& name) {
    if (endsWith(name, ".plist"))
        return engine::ContentLimit::particleFile();
    if (endsWith(name, ".mp3"))
        return engine::ContentLimit::sound();
    // Every ending but .plist and .mp3 gets the picture limit.
    return engine::PictureFileLimit::limit();
}

} // namespace

std::string ContentCheck::Problem::text() const {
    return what + ": " + file + (why.empty() ? "" : ": " + why);
}

// Both lists outlive the call, so a name already checked in an earlier call is skipped as well.
void ContentCheck::check(const std::vector<std::string>& names) {
    queue_.insert(queue_.end(), names.begin(), names.end());
    while (!queue_.empty()) {
        // A copy, because the erase below and a push from checkParticles would both invalidate a
        // reference into the queue.
        const std::string name = queue_.front();
        queue_.erase(queue_.begin());
        if (std::find(checked_.begin(), checked_.end(), name) != checked_.end())
            continue;
        checked_.push_back(name);
        checkFile(name);
    }
}

void ContentCheck::checkFile(const std::string& name) {
    // Taken before the read, so that a line logged during the read counts as new.
    const size_t mark = engine_.events().events().size();
    engine::ContentRead read = engine_.files().readContent(name, limitFor(name));
    // Asked before the plain failure test, so a refused name is reported with its cause rather
    // than as missing.
    if (read.refused()) {
        reportRefusal(name, mark);
        return;
    }
    if (!read) {
        report(name, "missing");
        return;
    }
    if (endsWith(name, ".png"))
        checkPicture(name, read.bytes, false);
    else if (endsWith(name, ".plist"))
        checkParticles(name, read.bytes);
    else if (endsWith(name, ".mp3"))
        checkSound(name, read);
}

// The game's own log line says which limit a file broke.
void ContentCheck::reportRefusal(const std::string& name, size_t mark) {
    // The name is judged again here: if it lies inside the content, the refusal is put down to
    // size.
    const std::string outside = engine::ContentName::whyOutside(name);
    if (!outside.empty())
        report(name, "outside the content", outside);
    else
        report(name, "over the size limit", lastLogLineSince(mark));
}

void ContentCheck::checkPicture(const std::string& name, const std::vector<unsigned char>& bytes,
                                bool tiffAllowed) {
    const engine::PictureHeader header = engine::PictureHeader::read(bytes);
    // A TIFF passes only when the caller allows it, which checkParticles does for embedded
    // pictures; a .png file must hold a PNG.
    const bool rightKind = header.kind == engine::PictureHeader::Kind::Png ||
                           (tiffAllowed && header.kind == engine::PictureHeader::Kind::Tiff);
    if (!rightKind) {
        report(name, "wrong kind",
               "it is " + guessKind(bytes) + ", not " + (tiffAllowed ? "a PNG or TIFF" : "a PNG"));
        return;
    }
    // Tested on the header alone, so an oversized picture is turned away before it is decoded. A
    // header of unknown size goes on to the decoder.
    if (header.sizeKnown && !header.withinLimit()) {
        report(name, "over the picture limit",
               std::to_string(header.width) + " x " + std::to_string(header.height) +
                   " pixels, more than " + engine::PictureHeader::limitText());
        return;
    }
    const size_t mark = engine_.events().events().size();
    engine::TextureCache& cache = engine_.textureCache();
    std::shared_ptr<engine::Texture> picture = cache.addImageBytes(name, bytes);
    if (!picture) {
        report(name, "undecodable", lastLogLineSince(mark));
        return;
    }
    // A hook that keeps a copy of this pointer keeps the picture in memory beyond the reset below.
    if (pictureDecoded_)
        pictureDecoded_(picture);
    // Decoded through the game's own cache, so the game's checks apply; let go at once, so the
    // check holds one picture at a time however large the pack.
    picture.reset();
    cache.removeUnusedTextures();
}

void ContentCheck::checkParticles(const std::string& name,
                                  const std::vector<unsigned char>& bytes) {
    const size_t mark = engine_.events().events().size();
    engine::ParticleConfig config;
    if (!engine::ParticleConfig::parse(bytes, name, config)) {
        report(name, "undecodable", lastLogLineSince(mark));
        return;
    }
    const std::string outside = engine::ContentName::whyOutside(config.textureFileName);
    if (!outside.empty())
        report(name, "outside the content",
               "its picture \"" + config.textureFileName + "\": " + outside);
    if (!config.embeddedImage.empty()) {
        // Serves both as the file in reports and as the name given to the texture cache, for
        // example "fire.plist (its embedded picture)".
        const std::string embedded = name + " (its embedded picture)";
        // checkPicture returns nothing, so an unchanged problem count is how its success is
        // recognised.
        const size_t before = problems_.size();
        checkPicture(embedded, config.embeddedImage, true);
        // A usable embedded picture ends the check, and the named one is not queued. A TIFF gets
        // here too, since it decodes, and is reported on top.
        if (problems_.size() == before) {
            if (engine::PictureHeader::read(config.embeddedImage).kind ==
                engine::PictureHeader::Kind::Tiff)
                report(embedded, "not on the device",
                       "it is a TIFF picture; the device and web builds read PNG only");
            return;
        }
    }
    // The game falls back on the named picture when there is no usable embedded one.
    if (!config.textureFileName.empty()) {
        // A name outside the content was reported above; queueing it would report it a second
        // time.
        if (outside.empty())
            queue_.push_back(config.textureFileName);
    } else if (config.embeddedImage.empty()) {
        // Reached only when nothing was embedded. A broken embedded picture without a named one
        // already has its own report from checkPicture.
        report(name, "undecodable", "it names no picture and embeds none");
    }
}

// A file of another kind is named as such; anything else the game's decoder refuses is
// undecodable in its words.
void ContentCheck::checkSound(const std::string& name, const engine::ContentRead& sound) {
    // knownKind rather than guessKind, because an empty answer is needed here: it means no other
    // kind was recognised and the decoder decides.
    const std::string kind = knownKind(sound.bytes);
    if (!kind.empty()) {
        report(name, "wrong kind", "it is " + kind + ", not an MP3");
        return;
    }
    // Created once and kept for later sounds; a pack without sounds never opens it.
    if (!sounds_)
        sounds_ = std::make_unique<ContentCheckSoundDecoder>();
    const std::string why = sounds_->whyUndecodable(sound.path, sound.bytes);
    if (!why.empty())
        report(name, "undecodable", why);
}

void ContentCheck::report(const std::string& file, const std::string& what,
                          const std::string& why) {
    problems_.push_back(Problem{file, what, why});
}

// Searches from the newest event back to the mark: with 5 events and mark 3 it looks at index 4,
// then 3. The counter stays one above the index, so the unsigned value cannot wrap when the mark
// is 0. Empty when nothing was logged, and the report then ends after the file name.
std::string ContentCheck::lastLogLineSince(size_t mark) const {
    const auto& events = engine_.events().events();
    for (size_t i = events.size(); i > mark; --i)
        if (events[i - 1].type == "log")
            return events[i - 1].fields["text"].asString();
    return {};
}
