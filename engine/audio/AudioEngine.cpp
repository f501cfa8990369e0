/*
 * Turns each sound request into an "audio" event and then a backend call, in that order, so the
 * stream shows a request whatever the backend makes of it. The play calls first resolve the name
 * through Files, and a sound that is not found goes no further than its event. A volume is clamped
 * once, and that one stored value serves the getter, the event and the backend.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Brings a volume into 0 to 1: -0.5 and NaN give 0, 1.7 gives 1, 0.3 stays.
float clampVolume(float volume) {
    if (!(volume > 0)) // also NaN
        return 0;
    return volume > 1 ? 1 : volume;
}

Json operation(const char* op) {
    Json fields = Json::object();
    fields.set("op", op);
    return fields;
}

// A refused sound has said why already.
void logMissing(const std::string& file, const ContentRead& sound) {
    if (!sound.refused())
        log("sound \"%s\" is missing", file.c_str());
}

} // namespace

AudioEngine::AudioEngine(Files& files, EventStream& events, std::unique_ptr<AudioBackend> backend)
    : files_(files), events_(events), backend_(std::move(backend)) {
    // MixerAudioBackend::create() returns null without a sound device; replacing null here lets
    // the methods below use backend_ unchecked.
    if (!backend_)
        backend_ = std::make_unique<SilentAudioBackend>();
}

AudioEngine::~AudioEngine() = default;

// The event says what the game asked for, so it goes out even when the file is missing.
void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const ContentRead sound = files_.findContent(file, ContentLimit::sound());
    Json fields = operation("playMusic");
    fields.set("file", file);
    fields.set("loop", loop);
    events_.emit("audio", std::move(fields));
    if (!sound) {
        logMissing(file, sound);
        return;
    }
    // Both name and path go along because backends differ: the mixer opens the path, the Java one
    // passes on the name.
    backend_->playMusic(SoundFile{file, sound.path}, loop);
}

void AudioEngine::pauseBackgroundMusic() {
    events_.emit("audio", operation("pauseMusic"));
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    events_.emit("audio", operation("resumeMusic"));
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    events_.emit("audio", operation("stopMusic"));
    backend_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    Json fields = operation("musicVolume");
    fields.set("volume", musicVolume_);
    events_.emit("audio", std::move(fields));
    backend_->setMusicVolume(musicVolume_);
}

// An effect that exists gets the next identifier even if the backend cannot decode it: the game
// may stop it later, which is then simply nothing to do.
unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    const ContentRead sound = files_.findContent(file, ContentLimit::sound());
    // Only a found sound uses up a number: found, missing, found gives 1, 0, 2.
    unsigned id = sound ? nextEffectId_++ : 0;
    Json fields = operation("playEffect");
    fields.set("file", file);
    fields.set("loop", loop);
    fields.set("id", id);
    events_.emit("audio", std::move(fields));
    if (!sound) {
        logMissing(file, sound);
        return 0;
    }
    backend_->playEffect(id, SoundFile{file, sound.path}, loop);
    return id;
}

// An id that was never handed out, 0 included, is still reported; the backend then finds nothing
// under it.
void AudioEngine::stopEffect(unsigned id) {
    Json fields = operation("stopEffect");
    fields.set("id", id);
    events_.emit("audio", std::move(fields));
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    events_.emit("audio", operation("stopAllEffects"));
    backend_->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    Json fields = operation("effectsVolume");
    fields.set("volume", effectsVolume_);
    events_.emit("audio", std::move(fields));
    backend_->setEffectsVolume(effectsVolume_);
}

} // namespace engine
