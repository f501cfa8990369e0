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
    // The application went to the background / came back. The game pauses only its music there,
    // but a looping effect (the shower, the steamer) would go on sounding behind whatever the
    // player opened instead wherever effects play outside the game's own loop (a device's sound
    // pool): such a backend holds its effects here. Where effects stop with the game's loop or
    // nothing sounds, there is nothing to hold.
    virtual void pauseAllEffects() {}
    virtual void resumeAllEffects() {}
};

} // namespace engine
