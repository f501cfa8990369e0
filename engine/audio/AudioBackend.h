#pragma once

#include <string>

namespace engine {

// What actually makes the sound. Paths are full paths of files known to exist.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Returns false when the file could not be played.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
