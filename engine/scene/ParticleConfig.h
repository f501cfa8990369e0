#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"

#include <string>
#include <vector>

namespace engine {

// What a particle file describes, in the common property-list format of particle files.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    static constexpr int kMaxParticlesCap = 10000;
    // Beyond these a file describes nothing a screen of 768 x 1024 units can show, only work:
    // sizes and distances in design units, speeds per second, accelerations per second squared,
    // lifespans in seconds. Larger values (either sign) are brought back to them.
    static constexpr float kMaxSize = 2048;
    static constexpr float kMaxDistance = 4096;
    static constexpr float kMaxSpeed = 10000;
    static constexpr float kMaxAcceleration = 100000;
    static constexpr float kMaxLifespan = 600;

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

} // namespace engine
