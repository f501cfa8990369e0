/*
 * Turns the bytes of a particle property list into a ParticleConfig. The parse step resets the
 * result to its defaults, reads the list, and hands the root dictionary to a Reader that the
 * grouped read functions share. A key that is absent leaves the default standing, and a bad number
 * is logged and replaced by the default or a limit, so a single bad setting does not fail the
 * file. Only input that is empty, too large, unreadable or without a dictionary at its root makes
 * parsing fail. The emission rate comes last, because it is worked out from the particle count and
 * lifespan already read.
 */
#include "engine/scene/ParticleConfig.h"

#include "engine/base/Gunzip.h"
#include "engine/base/Log.h"
#include "engine/base/PlistBase64.h"
#include "engine/base/PlistReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

using Type = PlistValue::Type;

const char* typeName(Type t) {
    return PlistValue::describe(t);
}

// The whole string has to be one number, with blanks allowed on either side: " 12 " gives 12,
// while "12px" and a blank string fail and leave out untouched. Words such as "inf" and "nan" get
// through, since strtod accepts them; Reader::number turns those away.
bool parseNumericString(const char* s, double& out) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
        ++s;
    if (!*s)
        return false;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // Leading blanks were skipped above, so end still equals s exactly when strtod found no
    // number. A character left at end is trailing text.
    if (end == s || *end)
        return false;
    out = v;
    return true;
}

// Design tools write reals where integers are meant and integers where reals are meant, and
// sometimes numbers as strings; all of them are numbers here.
bool numberOf(const PlistValue& value, double& out) {
    switch (value.type()) {
    case Type::Real:
    case Type::Integer:
    case Type::Boolean:
        out = value.asNumber();
        return true;
    case Type::String:
        return parseNumericString(value.asString().c_str(), out);
    default:
        return false;
    }
}

// Judges by the first two bytes. For zlib the low four bits must be 8 and the two bytes, read as
// one big-endian number, must divide by 31: 0x78 0x9c is 30876, or 31 times 996. A PNG starts with
// 0x89 and a TIFF with 0x49 or 0x4d, so neither passes the low-bits test and both are taken as
// plain pictures.
bool isCompressed(const std::vector<unsigned char>& d) {
    if (d.size() >= 2 && d[0] == 0x1f && d[1] == 0x8b)
        return true;                                                              // gzip
    return d.size() >= 2 && (d[0] & 0x0f) == 8 && ((d[0] << 8) | d[1]) % 31 == 0; // zlib
}

constexpr float kMaxSize = ParticleConfig::kMaxSize;
constexpr float kMaxDistance = ParticleConfig::kMaxDistance;
constexpr float kMaxSpeed = ParticleConfig::kMaxSpeed;
constexpr float kMaxAcceleration = ParticleConfig::kMaxAcceleration;

// Files write these in decimal, where the range is 768 to 776: 770 passes and 777 does not.
bool isKnownBlendFactor(int f) {
    return f == BlendFunc::kZero || f == BlendFunc::kOne || (f >= 0x0300 && f <= 0x0308);
}

// Reads the keys of one particle file, reporting every value it cannot use.
class Reader {
public:
    // Both arguments are kept as references, so the dictionary and the name must outlive the
    // reader. In parse they do, as the reader is a local declared after root.
    Reader(const PlistValue& dict, const std::string& name) : dict_(dict), name_(name) {}

    bool has(const char* key) const { return dict_.find(key) != nullptr; }

    // Leaves out untouched when the key is absent or unusable (which it logs).
    void number(const char* key, float& out) const {
        const PlistValue* node = dict_.find(key);
        if (!node)
            return;
        double v = 0;
        if (!numberOf(*node, v)) {
            log("particle file \"%s\": \"%s\" is %s, not a number; using %g", name_.c_str(), key,
                typeName(node->type()), double(out));
            return;
        }
        // The second test catches values that fit a double but not a float: 1e39 is finite until
        // it is narrowed.
        if (!std::isfinite(v) || !std::isfinite(float(v))) {
            log("particle file \"%s\": \"%s\" is not a finite number; using %g", name_.c_str(), key,
                double(out));
            return;
        }
        out = float(v);
    }

    void nonNegative(const char* key, float& out, float fallback) const {
        // The sign test also runs when the key was absent, so it covers whatever value out came in
        // with.
        number(key, out);
        if (out < 0) {
            log("particle file \"%s\": \"%s\" is negative (%g); using %g", name_.c_str(), key,
                double(out), double(fallback));
            out = fallback;
        }
    }

    // A number whose size is kept within limit, either sign; logged when it was not.
    void bounded(const char* key, float& out, float limit) const {
        // Values that are not finite never get past number, so the limit check compares real
        // magnitudes.
        number(key, out);
        keepWithin(key, out, limit);
    }

    // Brings a value already read back within limit, either sign; logged when it was not.
    void keepWithin(const char* key, float& out, float limit) const {
        if (std::fabs(out) <= limit)
            return;
        // The sign survives the clamp: -5000 with a limit of 4096 becomes -4096.
        const float clamped = out < 0 ? -limit : limit;
        log("particle file \"%s\": \"%s\" %g is beyond %g; using %g", name_.c_str(), key,
            double(out), double(limit), double(clamped));
        out = clamped;
    }

    // Each channel is read on its own, so a file that gives only startColorRed keeps the defaults
    // for the other three. Nothing is clamped here; the emitter clamps after it has applied the
    // variance.
    void colour(const char* prefix, Color4F& out) const {
        std::string p(prefix);
        number((p + "Red").c_str(), out.r);
        number((p + "Green").c_str(), out.g);
        number((p + "Blue").c_str(), out.b);
        number((p + "Alpha").c_str(), out.a);
    }

    void blendFactor(const char* key, int& out) const {
        float v = float(out);
        number(key, v);
        int f = int(v);
        // Converting back to float exposes fractions: 770.5 truncates to 770, which differs from
        // the value read, so the factor already in out stays.
        if (float(f) != v || !isKnownBlendFactor(f)) {
            log("particle file \"%s\": \"%s\" is no blend factor (%g); using %d", name_.c_str(),
                key, double(v), out);
            return;
        }
        out = f;
    }

    // Null when absent; logged when not a string.
    const char* string(const char* key) const {
        // The caller gets a bare pointer, not a copy. readTexture uses it up while the property
        // list is still alive; it must not be stored beyond that.
        const PlistValue* node = dict_.find(key);
        if (!node)
            return nullptr;
        if (!node->is(Type::String)) {
            log("particle file \"%s\": \"%s\" is %s, not a string; ignored", name_.c_str(), key,
                typeName(node->type()));
            return nullptr;
        }
        // As a C string: a file name or picture ends at a NUL byte, as it always did.
        return node->asString().c_str();
    }

private:
    const PlistValue& dict_;
    const std::string& name_;
};

void readCount(const Reader& r, const std::string& name, ParticleConfig& out) {
    float count = 0;
    r.nonNegative("maxParticles", count, 0);
    // Capping before the conversion keeps the count in int range, and it bounds the memory that
    // ParticleSystem::init reserves. 12000 becomes 10000, and 12.7 becomes 12 by truncation.
    if (count > float(ParticleConfig::kMaxParticlesCap)) {
        log("particle file \"%s\": maxParticles %g is more than %d; capped", name.c_str(),
            double(count), ParticleConfig::kMaxParticlesCap);
        count = float(ParticleConfig::kMaxParticlesCap);
    }
    out.maxParticles = int(count);
}

void readTiming(const Reader& r, const std::string& name, ParticleConfig& out) {
    r.number("duration", out.duration);
    // Exactly -1 is the mark for endless emission, so it passes without a log line, while -3 is
    // logged and turned into -1. Zero is a real duration and is kept.
    if (out.duration < 0 && out.duration != -1) {
        log("particle file \"%s\": \"duration\" is negative (%g); emitting until stopped",
            name.c_str(), double(out.duration));
        out.duration = -1;
    }
    float mode = float(out.mode);
    r.number("emitterType", mode);
    // Compared as a float before the conversion, so that 0.5 is reported instead of being
    // truncated to gravity mode.
    if (mode == 0 || mode == 1) {
        out.mode = ParticleConfig::Mode(int(mode));
    } else {
        log("particle file \"%s\": \"emitterType\" %g is neither gravity (0) nor radius (1); "
            "using gravity",
            name.c_str(), double(mode));
        out.mode = ParticleConfig::Mode::Gravity;
    }
    // The sign is settled first and the upper limit second: -2 becomes 0 and 900 becomes 600. A
    // lifespan of 0 leads to an emission rate of 0, and so to a system that emits nothing.
    r.nonNegative("particleLifespan", out.lifespan, 0);
    r.keepWithin("particleLifespan", out.lifespan, ParticleConfig::kMaxLifespan);
    r.bounded("particleLifespanVariance", out.lifespanVariance, ParticleConfig::kMaxLifespan);
}

void readLooks(const Reader& r, const std::string& name, ParticleConfig& out) {
    // Angles and rotations need only be finite, as they end up in sine and cosine, where size adds
    // no work.
    r.number("angle", out.angle);
    r.number("angleVariance", out.angleVariance);
    r.bounded("sourcePositionVariancex", out.sourcePositionVariance.x, kMaxDistance);
    r.bounded("sourcePositionVariancey", out.sourcePositionVariance.y, kMaxDistance);
    r.nonNegative("startParticleSize", out.startSize, 0);
    r.keepWithin("startParticleSize", out.startSize, kMaxSize);
    r.bounded("startParticleSizeVariance", out.startSizeVariance, kMaxSize);
    r.bounded("finishParticleSize", out.finishSize, kMaxSize);
    // Here -1 means that a particle keeps its starting size, which emitOne checks for by exact
    // comparison, so it has to survive. Other negatives become 0: -5000 is first limited to -2048
    // and then set to 0.
    if (out.finishSize < 0 && out.finishSize != -1) {
        log("particle file \"%s\": \"finishParticleSize\" is negative (%g); particles shrink "
            "to nothing",
            name.c_str(), double(out.finishSize));
        out.finishSize = 0;
    }
    r.bounded("finishParticleSizeVariance", out.finishSizeVariance, kMaxSize);
    r.number("rotationStart", out.rotationStart);
    r.number("rotationStartVariance", out.rotationStartVariance);
    r.number("rotationEnd", out.rotationEnd);
    r.number("rotationEndVariance", out.rotationEndVariance);
    r.colour("startColor", out.startColor);
    r.colour("startColorVariance", out.startColorVariance);
    r.colour("finishColor", out.finishColor);
    r.colour("finishColorVariance", out.finishColorVariance);
    r.blendFactor("blendFuncSource", out.blend.src);
    r.blendFactor("blendFuncDestination", out.blend.dst);
}

// The settings of both modes are read whatever the mode is; emitOne picks the set that applies.
void readMotion(const Reader& r, ParticleConfig& out) {
    r.bounded("gravityx", out.gravity.x, kMaxAcceleration);
    r.bounded("gravityy", out.gravity.y, kMaxAcceleration);
    r.bounded("speed", out.speed, kMaxSpeed);
    r.bounded("speedVariance", out.speedVariance, kMaxSpeed);
    r.bounded("radialAcceleration", out.radialAcceleration, kMaxAcceleration);
    r.bounded("radialAccelVariance", out.radialAccelVariance, kMaxAcceleration);
    r.bounded("tangentialAcceleration", out.tangentialAcceleration, kMaxAcceleration);
    r.bounded("tangentialAccelVariance", out.tangentialAccelVariance, kMaxAcceleration);
    r.bounded("maxRadius", out.maxRadius, kMaxDistance);
    r.bounded("maxRadiusVariance", out.maxRadiusVariance, kMaxDistance);
    r.bounded("minRadius", out.minRadius, kMaxDistance);
    r.bounded("minRadiusVariance", out.minRadiusVariance, kMaxDistance);
    r.number("rotatePerSecond", out.rotatePerSecond);
    r.number("rotatePerSecondVariance", out.rotatePerSecondVariance);
}

// textureImageData: base64 of the picture, gzip- or zlib-compressed or as it is.
void readEmbeddedImage(const char* text, const std::string& name, ParticleConfig& out) {
    std::vector<unsigned char> raw;
    if (!decodePlistBase64(text, std::strlen(text), raw)) {
        log("particle file \"%s\": \"textureImageData\" is not base64; ignored", name.c_str());
        return;
    }
    // Empty data counts as no picture and is not logged, so a texture file name can still supply
    // one.
    if (raw.empty())
        return;
    if (!isCompressed(raw)) {
        out.embeddedImage = std::move(raw);
        return;
    }
    std::string why;
    const GunzipResult inflated = gunzip(raw.data(), raw.size(), out.embeddedImage, why);
    // This result gets its own wording, so the log line gives a reason for it whatever gunzip put
    // in why.
    if (inflated == GunzipResult::TooLarge)
        why = "the picture is too large";
    if (inflated != GunzipResult::Done) {
        log("particle file \"%s\": \"textureImageData\" cannot be inflated: %s; ignored",
            name.c_str(), why.c_str());
        // Partial output must not pass for a picture: an empty buffer is what makes
        // ParticleSystem::init turn to the file name.
        out.embeddedImage.clear();
    }
}

// The two keys are independent and both may be kept. ParticleSystem::init tries the embedded
// picture first and the file name second.
void readTexture(const Reader& r, const std::string& name, ParticleConfig& out) {
    if (const char* file = r.string("textureFileName"))
        out.textureFileName = file;
    if (const char* data = r.string("textureImageData"))
        readEmbeddedImage(data, name, out);
}

} // namespace

bool ParticleConfig::parse(const std::vector<unsigned char>& bytes, const std::string& name,
                           ParticleConfig& out) {
    // Done before any check, so a config that is reused carries nothing over and a failed parse
    // leaves plain defaults.
    out = ParticleConfig{};
    if (bytes.empty() || bytes.size() > PlistLimits().maxInputBytes) {
        log("particle file \"%s\" is %s", name.c_str(), bytes.empty() ? "empty" : "too large");
        return false;
    }
    PlistValue root;
    std::string why;
    if (!PlistReader().read(bytes, root, why)) {
        log("particle file \"%s\" is not a property list", name.c_str());
        return false;
    }
    if (!root.is(Type::Dictionary)) {
        log("particle file \"%s\" holds %s, not a dictionary of particle settings", name.c_str(),
            typeName(root.type()));
        return false;
    }
    Reader reader(root, name);
    readCount(reader, name, out);
    readTiming(reader, name, out);
    readLooks(reader, name, out);
    readMotion(reader, out);
    readTexture(reader, name, out);
    // With 200 particles living 4 seconds the rate is 50 per second, which keeps the system about
    // full. The test avoids dividing by a lifespan of 0, and the rate of 0 keeps resetSystem from
    // starting the emitter.
    out.emissionRate = out.lifespan > 0 ? float(out.maxParticles) / out.lifespan : 0.0f;
    return true;
}

} // namespace engine
