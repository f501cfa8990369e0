#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// What a particle file describes, in the common particle-designer property-list format.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    static constexpr int kMaxParticlesCap = 10000;

    int maxParticles = 0;
    float duration = -1; // -1: emits until stopped
    Mode mode = Mode::Gravity;
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 sourcePositionVariance;
    float startSize = 10, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance, finishColor{1, 1, 1, 0},
        finishColorVariance;
    BlendFunc blend = BlendFunc::additive();
    float emissionRate = 0; // particles per second: maxParticles / lifespan
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    // Radius mode.
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    std::string textureFileName;
    std::vector<unsigned char> embeddedImage; // decoded textureImageData (PNG or TIFF bytes)

    // Reads a property-list file's bytes. False (with a log line saying why) when it is not a
    // usable particle file; absurd counts are capped rather than refused.
    static bool parse(const std::vector<unsigned char>& bytes, const std::string& name,
                      ParticleConfig& out);
};

// Emits and draws particles from a particle file. A finished system stays in the tree and costs
// next to nothing.
class ParticleSystem : public Node {
public:
    static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
    ParticleSystem();

    const std::string& getFileName() const { return fileName_; }
    const ParticleConfig& config() const { return config_; }
    bool isActive() const { return active_; }
    size_t particleCount() const { return particles_.size(); }
    void setDuration(float d) { config_.duration = d; }
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
    void resetSystem();
    void stopSystem();

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& nodeToPixels) override;

private:
    struct Particle {
        Vec2 pos, start, dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        Color4F color, deltaColor;
        float timeToLive = 0;
    };
    bool init(const std::string& file);
    void emitOne();
    void advance(Particle& p, float dt);

    std::string fileName_;
    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0, elapsed_ = 0;
    bool active_ = false, autoRemove_ = false;
};

} // namespace engine
