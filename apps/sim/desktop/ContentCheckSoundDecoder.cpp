/*
 * Tries whether SDL_mixer can load a sound both as music and as an effect, without playing it. The
 * constructor brings up SDL audio, the MP3 decoder and a mixer device in turn, and keeps the
 * reason if a step fails. Each later query then returns that reason instead of trying the sound.
 * The destructor undoes only the steps that were reached and puts the audio driver hint back.
 */
#include "ContentCheckSoundDecoder.h"

#include "ContentCheckSilencedStderr.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

SDL_RWops* openSound(const std::string& path, const std::vector<unsigned char>& bytes) {
    // An empty path means the sound is in bytes. SDL reads that memory in place, so bytes must
    // outlive the returned stream.
    if (!path.empty())
        return SDL_RWFromFile(path.c_str(), "rb");
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

} // namespace

// Nothing is played, so the silent driver is the right one whatever the environment says.
ContentCheckSoundDecoder::ContentCheckSoundDecoder() {
    // Copied into a string, because setting the hint below can free the text SDL returned.
    if (const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER)) {
        previousDriver_ = driver;
        hadPreviousDriver_ = true;
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        unavailable_ = std::string("no audio: ") + SDL_GetError();
        return;
    }
    audio_ = true;
    mixer_ = true;
    // Mix_Init returns the decoders that are ready as bits, so the MP3 bit is tested rather than
    // the whole value.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        unavailable_ = std::string("no MP3 decoder: ") + Mix_GetError();
        return;
    }
    // The format the game opens its device with, so an effect is converted as in the game.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        unavailable_ = std::string("no mixer: ") + Mix_GetError();
        return;
    }
    device_ = true;
}

ContentCheckSoundDecoder::~ContentCheckSoundDecoder() {
    if (device_)
        Mix_CloseAudio();
    if (mixer_)
        Mix_Quit();
    if (audio_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Override priority again, since SDL refuses to let a lower one replace the value set in the
    // constructor.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER,
                            hadPreviousDriver_ ? previousDriver_.c_str() : nullptr,
                            SDL_HINT_OVERRIDE);
}

std::string ContentCheckSoundDecoder::whyUndecodable(const std::string& path,
                                                     const std::vector<unsigned char>& bytes) {
    if (!unavailable_.empty())
        return unavailable_;
    ContentCheckSilencedStderr decoderNotes;
    Mix_Music* music =
        path.empty() ? Mix_LoadMUS_RW(openSound(path, bytes), 1) : Mix_LoadMUS(path.c_str());
    if (!music)
        return std::string("SDL_mixer cannot play it as music: ") + Mix_GetError();
    Mix_FreeMusic(music);
    // The music load consumed its stream, so a fresh one is opened; the 1 makes the mixer close
    // it, on failure too.
    Mix_Chunk* effect = Mix_LoadWAV_RW(openSound(path, bytes), 1);
    if (!effect)
        return std::string("SDL_mixer cannot play it as an effect: ") + Mix_GetError();
    Mix_FreeChunk(effect);
    return {};
}
