#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Emits and draws particles from a particle file. A finished system stays in the tree and costs
// next to nothing, unless it is told to remove itself from its parent once it has finished: a
// burst that is added and left to run then goes by itself.
class ParticleSystem : public Node {
public:
    static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
    ParticleSystem();

    const std::string& getFileName() const { return fileName_; }
    const ParticleConfig& config() const { return config_; }
    bool isActive() const { return active_; }
    size_t particleCount() const { return particles_.size(); }
    void setDuration(float d) { config_.duration = d; }
    // A system that has already finished when told leaves on its next frame; one that never
    // ends (a negative duration) never leaves.
    void setAutoRemoveOnFinish(bool remove);
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // No particle left and none to come.
    bool isFinished() const { return !active_ && particles_.empty(); }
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
    // Elements live inside the vector, so a Particle reference, such as the one advance() takes,
    // does not survive growth.
    std::vector<Particle> particles_;
    float emitCounter_ = 0, elapsed_ = 0;
    bool active_ = false, autoRemove_ = false;
};

} // namespace engine
