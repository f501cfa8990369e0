#pragma once

#include <string>

namespace engine {

// A sound the game asked for and the content holds: its name as the game names it, and where a
// backend that reads files finds it (empty when the content is not a folder on disk).
struct SoundFile {
    std::string name;
    std::string path;
};

// What actually makes the sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool playMusic(const SoundFile& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Returns false when the file could not be played.
    virtual bool playEffect(unsigned id, const SoundFile& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // The application went to the background / came back. The game pauses only its music there;
    // a backend whose effects go on sounding by themselves (a device's sound pool) holds them
    // here, so a looping shower does not play behind another application. By default there is
    // nothing to hold.
    virtual void pauseAllEffects() {}
    virtual void resumeAllEffects() {}
};

} // namespace engine
