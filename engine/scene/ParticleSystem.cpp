/*
 * Builds a particle emitter node from a parsed particle file, then simulates and draws it frame by
 * frame. create() runs init(), which fills the config, finds a texture and resets the counters.
 * Once the node is running, update() emits through emitOne(), moves particles through advance()
 * and drops the dead ones, while draw() only reads what update() left. Emission and life end
 * separately: stopSystem() halts the emitter, but the system counts as finished only when its last
 * particle has died.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/app/Engine.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// NaN comes out as 0, because std::max returns its first argument when the comparison fails;
// swapping the arguments would change that.
float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Rounds to nearest instead of truncating: 0.5 gives 127.5, which becomes 128.
unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255));
}

Color4F varied(const Color4F& base, const Color4F& variance, Random& random) {
    // Braced initialisers are evaluated left to right, so the four draws always happen in the
    // order r, g, b, a.
    return Color4F{clamp01(base.r + variance.r * random.nextSigned()),
                   clamp01(base.g + variance.g * random.nextSigned()),
                   clamp01(base.b + variance.b * random.nextSigned()),
                   clamp01(base.a + variance.a * random.nextSigned())};
}

// Maps a particle's square (0,0)-(size,size) onto its place: centred on pos, turned clockwise.
Transform particleTransform(Vec2 pos, float size, float rotationDegrees) {
    float r = rotationDegrees * kRadiansPerDegree;
    float c = std::cos(r), s = std::sin(r);
    Transform turn{c, -s, s, c, pos.x, pos.y};
    // The right-hand shift applies first: for size 8 the square's middle (4,4) moves to the
    // origin, is turned there, and so lands exactly on pos.
    return turn * Transform::translation(-size / 2, -size / 2);
}

} // namespace

// A particle file that is missing or unusable still gives a system: an empty, inactive one, so
// the game can place and add it like any other and simply sees nothing.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto system = std::make_shared<ParticleSystem>();
    // The result is not needed here: after a failure active_ is still false and no particles
    // exist, so isFinished() is already true.
    system->init(plistFile);
    return system;
}

ParticleSystem::ParticleSystem() = default;

bool ParticleSystem::init(const std::string& file) {
    fileName_ = file;
    Engine& engine = Engine::current();
    ContentRead read = engine.files().readContent(file, ContentLimit::particleFile());
    if (!read) {
        if (!read.refused())
            log("particle file \"%s\" is missing", file.c_str());
        return false;
    }
    if (!ParticleConfig::parse(read.bytes, file, config_)) {
        // Drops whatever a failed parse may have filled in, so a later resetSystem() sees only
        // default values.
        config_ = ParticleConfig{};
        return false;
    }
    TextureCache& cache = engine.textureCache();
    // The embedded picture wins; the named file is tried only when there is none or it gave no
    // texture.
    if (!config_.embeddedImage.empty())
        texture_ = cache.addImageBytes(file + "#embedded", config_.embeddedImage);
    if (!texture_ && !config_.textureFileName.empty())
        texture_ = cache.addImage(config_.textureFileName);
    if (!texture_ && config_.textureFileName.empty() && config_.embeddedImage.empty())
        log("particle file \"%s\" names no picture; its particles draw as nothing", file.c_str());
    // The picture bytes live on in the texture; the config need not keep a second copy.
    config_.embeddedImage.clear();
    // clear() alone keeps the string or buffer capacity; this asks for the memory back.
    config_.embeddedImage.shrink_to_fit();
    // update() stops emitting at maxParticles, so push_back in emitOne() never has to reallocate.
    particles_.reserve(size_t(config_.maxParticles));
    resetSystem();
    return true;
}

// Restarts from nothing, dropping live particles. When called from init() the node is not running
// yet, so onEnter() asks for the frames instead.
void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    // The rate must be above zero because update() divides by it whenever active_ is set.
    active_ = config_.maxParticles > 0 && config_.emissionRate > 0;
    if (active_ && isRunning())
        scheduleUpdate();
}

// Live particles are kept and play out their remaining life.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Only an already finished system needs a frame requested here; otherwise update() sees the flag
// when the last particle dies. The removal itself always happens in update().
void ParticleSystem::setAutoRemoveOnFinish(bool remove) {
    autoRemove_ = remove;
    if (remove && isRunning() && isFinished())
        scheduleUpdate();
}

// A system that is to remove itself asks for a frame even when it comes in finished (a missing
// file gives an empty one), so it does not stay behind for good.
void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!isFinished() || autoRemove_)
        scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (active_) {
        float interval = 1.0f / config_.emissionRate;
        size_t capacity = size_t(config_.maxParticles);
        // Time is not saved up while the system is full, so freed places are not filled by a
        // sudden burst.
        if (particles_.size() < capacity)
            emitCounter_ += dt;
        // The remainder carries over: at 50 per second the interval is 0.02, so a 0.05 s frame
        // emits two and leaves 0.01.
        while (particles_.size() < capacity && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // A negative duration never ends the emission.
        if (config_.duration >= 0 && config_.duration < elapsed_)
            stopSystem();
    }
    // Dead particles swap with the last one: no allocation, order does not matter.
    for (size_t i = 0; i < particles_.size();) {
        advance(particles_[i], dt);
        if (particles_[i].timeToLive > 0) {
            ++i;
        } else {
            // The index stays put so the particle moved in gets its own step: if A of A, B, C
            // dies, C takes slot 0 and is advanced next.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }
    if (isFinished()) {
        // Finished: nothing left to move, so the system stops asking for frames.
        unscheduleUpdate();
        if (autoRemove_ && getParent()) {
            // The parent may hold the last reference; this one keeps the object alive until
            // removeFromParent() has returned.
            auto keepAlive = shared_from_this();
            removeFromParent();
        }
    }
}

void ParticleSystem::emitOne() {
    Random& random = Engine::current().random();
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * random.nextSigned());
    // The two draws are named so every compiler makes them in one order: a function's arguments
    // have none. The vertical offset is drawn first, as the desktop and device builds always did.
    const float offsetY = c.sourcePositionVariance.y * random.nextSigned();
    const float offsetX = c.sourcePositionVariance.x * random.nextSigned();
    p.pos = Vec2(offsetX, offsetY);
    p.start = Vec2();
    // A zero lifetime would divide by zero in the rates below; such a particle dies in its first
    // advance() anyway.
    float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;

    p.color = varied(c.startColor, c.startColorVariance, random);
    Color4F end = varied(c.finishColor, c.finishColorVariance, random);
    // Change per second: red going from 1.0 to 0.5 over 2 s gives -0.25.
    p.deltaColor = Color4F{(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                           (end.b - p.color.b) / life, (end.a - p.color.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * random.nextSigned());
    // A finish size of -1 means the particle keeps its start size.
    if (c.finishSize == -1) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * random.nextSigned());
        p.deltaSize = (endSize - p.size) / life;
    }

    float startAngle = c.rotationStart + c.rotationStartVariance * random.nextSigned();
    float endAngle = c.rotationEnd + c.rotationEndVariance * random.nextSigned();
    p.rotation = startAngle;
    // The turn is not shortened: 350 to 10 goes back through 340 degrees.
    p.deltaRotation = (endAngle - startAngle) / life;

    float direction = (c.angle + c.angleVariance * random.nextSigned()) * kRadiansPerDegree;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVariance * random.nextSigned();
        p.dir = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * random.nextSigned();
        p.tangentialAccel =
            c.tangentialAcceleration + c.tangentialAccelVariance * random.nextSigned();
    } else {
        float startRadius = c.maxRadius + c.maxRadiusVariance * random.nextSigned();
        float endRadius = c.minRadius + c.minRadiusVariance * random.nextSigned();
        // The radius runs from the max value towards the min value over the particle's life.
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = direction;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * random.nextSigned()) *
                             kRadiansPerDegree;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0)
        return;
    if (config_.mode == ParticleConfig::Mode::Gravity) {
        Vec2 radial;
        float distance = p.pos.length();
        // At the emitter's origin there is no outward direction, so both radial and tangential
        // pull are left out there.
        if (distance > 0)
            radial = p.pos * (1.0f / distance);
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes before position: from rest, a pull of -10 over 0.1 s gives speed -1 and
        // a move of -0.1 in the same step.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
    } else {
        // degreesPerSecond holds radians per second once emitted.
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    // Channels may drift slightly outside 0 to 1 here; toByte() clamps them when drawing.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::draw(Renderer& renderer, const Transform& nodeToPixels) {
    if (!texture_ || particles_.empty())
        return;
    Rect whole(0, 0, texture_->size().width, texture_->size().height);
    for (const Particle& p : particles_) {
        if (p.size <= 0)
            continue;
        // Node opacity scales alpha only: alpha 0.5 at opacity 128 becomes 64.
        Color4B colour{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                       toByte(p.color.a * float(getOpacity()) / 255.0f)};
        renderer.drawTexture(*texture_, whole, Size(p.size, p.size),
                             nodeToPixels * particleTransform(p.pos, p.size, p.rotation), colour,
                             config_.blend);
    }
}

} // namespace engine
