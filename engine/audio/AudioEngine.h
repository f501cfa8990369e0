#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioBackend;
class EventStream;
class Files;

// Background music and effects by content file name. Every operation is reported as an "audio"
// event; a missing file is logged and skipped.
class AudioEngine {
public:
    AudioEngine(Files& files, EventStream& events, std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Returns the new effect's identifier (never 0), or 0 when the file is missing.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    AudioBackend& backend() { return *backend_; }

private:
    Files& files_;
    EventStream& events_;
    std::unique_ptr<AudioBackend> backend_;
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

} // namespace engine
