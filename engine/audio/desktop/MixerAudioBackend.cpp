/*
 * Plays music and effects through SDL_mixer, whose music stream and channels are global to the
 * process. create() opens the device and Impl records what was started, so its destructor can undo
 * just that. Effects are decoded once for each path and kept; a map ties the engine's ids to
 * channels, and since SDL_mixer reuses channels by itself, an entry is checked before its channel
 * is halted.
 */
#include "engine/audio/desktop/MixerAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {
namespace {

// Scales 0 to 1 onto 0 to MIX_MAX_VOLUME (128), rounding to nearest: 0.3 gives 38.9, cut to 38.
// SDL_mixer takes a negative volume as a query, so the caller must clamp first.
int mixerVolume(float volume) {
    return static_cast<int>(MIX_MAX_VOLUME * volume + 0.5f);
}

// Enough channels that a burst of sparkles does not cut off a voice line.
constexpr int kChannels = 16;

} // namespace

struct MixerAudioBackend::Impl {
    // Where one of our effects plays. SDL_mixer reuses a channel as soon as its sound ends, so
    // the chunk is kept too: a channel now playing another chunk is no longer ours to stop.
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };

    bool audioSubsystem = false;
    bool mixerInitialised = false;
    bool deviceOpen = false;
    Mix_Music* music = nullptr;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<unsigned, Playing> effects;
    float effectsVolume = 1;

    // Playback halts before its data is freed, and the data is freed while the device is still
    // open; the libraries then close in the reverse of the order create() started them.
    ~Impl() {
        if (deviceOpen) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        if (music)
            Mix_FreeMusic(music);
        for (auto& entry : chunks)
            Mix_FreeChunk(entry.second);
        if (deviceOpen)
            Mix_CloseAudio();
        if (mixerInitialised)
            Mix_Quit();
        if (audioSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // A chunk stays loaded until the destructor, so the pointers held in effects remain valid to
    // compare. A failed decode is not remembered: the next request tries and logs again.
    Mix_Chunk* chunkFor(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end())
            return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            log("audio: could not decode \"%s\": %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks.emplace(path, chunk);
        return chunk;
    }

    bool isStillOurs(const Playing& playing) const {
        return Mix_Playing(playing.channel) && Mix_GetChunk(playing.channel) == playing.chunk;
    }

    // A channel that starts a new sound is no longer any earlier effect's.
    void forgetChannel(int channel) {
        for (auto it = effects.begin(); it != effects.end();) {
            if (it->second.channel == channel)
                it = effects.erase(it);
            else
                ++it;
        }
    }
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::create() {
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    // Made before anything is started, so that an early return below destroys it and shuts down
    // what had been started.
    backend->impl_ = std::make_unique<Impl>();
    Impl& impl = *backend->impl_;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    impl.audioSubsystem = true;
    // Without the MP3 decoder WAV files still play, so this is worth a line but not silence.
    impl.mixerInitialised = true;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("audio: MP3 decoding is not available: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: could not open the sound device (%s); playing silently", Mix_GetError());
        return nullptr;
    }
    impl.deviceOpen = true;
    Mix_AllocateChannels(kChannels);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() = default;

bool MixerAudioBackend::playMusic(const SoundFile& file, bool loop) {
    const std::string& path = file.path;
    // The old music ends even when the new file then fails to load, which leaves silence.
    Mix_HaltMusic();
    if (impl_->music) {
        Mix_FreeMusic(impl_->music);
        impl_->music = nullptr;
    }
    impl_->music = Mix_LoadMUS(path.c_str());
    if (!impl_->music) {
        log("audio: could not decode \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    if (Mix_PlayMusic(impl_->music, loop ? -1 : 1) != 0) {
        log("audio: could not play \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void MixerAudioBackend::stopMusic() {
    // The music stays loaded until the next playMusic or the destructor frees it.
    Mix_HaltMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

bool MixerAudioBackend::playEffect(unsigned id, const SoundFile& file, bool loop) {
    const std::string& path = file.path;
    Mix_Chunk* chunk = impl_->chunkFor(path);
    if (!chunk)
        return false;
    // The count here is of extra repeats, so 0 plays once where Mix_PlayMusic takes 1. The first
    // -1 asks for a free channel; with all 16 busy the call fails.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("audio: could not play \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    Mix_Volume(channel, mixerVolume(impl_->effectsVolume));
    // Must come before the new entry is stored, or it would erase that too. If effect 3 ended on
    // channel 2 and effect 9 now plays the same chunk there, a leftover entry would let
    // stopEffect(3) halt effect 9.
    impl_->forgetChannel(channel);
    impl_->effects[id] = Impl::Playing{channel, chunk};
    return true;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    auto it = impl_->effects.find(id);
    if (it == impl_->effects.end())
        return;
    if (impl_->isStillOurs(it->second))
        Mix_HaltChannel(it->second.channel);
    impl_->effects.erase(it);
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    impl_->effects.clear();
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    // Kept for effects started later; the call below changes every channel at once, including
    // those now sounding.
    impl_->effectsVolume = volume;
    Mix_Volume(-1, mixerVolume(volume));
}

} // namespace engine
