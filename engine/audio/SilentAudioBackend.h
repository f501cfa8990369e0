#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>

namespace engine {

// Plays nothing but keeps the state a real backend would have (what music is on, paused or not,
// which effects loop), for the simulator and tests.
class SilentAudioBackend : public AudioBackend {
public:
    bool playMusic(const SoundFile& file, bool loop) override;
    void pauseMusic() override { musicPaused_ = true; }
    void resumeMusic() override { musicPaused_ = false; }
    void stopMusic() override {
        music_.clear();
        musicPaused_ = false;
    }
    void setMusicVolume(float v) override { musicVolume_ = v; }
    bool playEffect(unsigned id, const SoundFile& file, bool loop) override;
    void stopEffect(unsigned id) override { loopingEffects_.erase(id); }
    void stopAllEffects() override { loopingEffects_.clear(); }
    void setEffectsVolume(float v) override { effectsVolume_ = v; }

    const std::string& music() const { return music_; }
    bool musicPaused() const { return musicPaused_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    size_t loopingEffects() const { return loopingEffects_.size(); }

private:
    std::string music_;
    bool musicLoops_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::map<unsigned, std::string> loopingEffects_;
};

} // namespace engine
