#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Real sound through SDL2_mixer (MP3 music and effects). Opening the audio device may fail on a
// machine without sound: create() then returns null and the caller falls back to silence.
class MixerAudioBackend : public AudioBackend {
public:
    static std::unique_ptr<MixerAudioBackend> create();
    ~MixerAudioBackend() override;

    bool playMusic(const SoundFile& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool playEffect(unsigned id, const SoundFile& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    MixerAudioBackend() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
