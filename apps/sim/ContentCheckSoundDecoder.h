#pragma once

#include <string>
#include <vector>

// The sound decoder the game plays with. On the desktop that is SDL_mixer, opened on SDL's
// silent audio driver: a sound passes only when the game could play it both ways it may, as
// music (Mix_LoadMUS, which streams) and as an effect (Mix_LoadWAV, which decodes it whole), one
// decoded sound held at a time and let go at once. On a device the host's player decodes them.
class ContentCheckSoundDecoder {
public:
    ContentCheckSoundDecoder();
    ~ContentCheckSoundDecoder();
    ContentCheckSoundDecoder(const ContentCheckSoundDecoder&) = delete;
    ContentCheckSoundDecoder& operator=(const ContentCheckSoundDecoder&) = delete;

    // Why the decoder could not be opened, empty when it is open.
    const std::string& unavailable() const { return unavailable_; }
    // Why the game's decoder refuses the sound, empty when it plays. The file at path when
    // there is one (as the game opens it), else the bytes.
    std::string whyUndecodable(const std::string& path, const std::vector<unsigned char>& bytes);

private:
    std::string unavailable_;
    std::string previousDriver_;
    bool hadPreviousDriver_ = false;
    bool audio_ = false, mixer_ = false, device_ = false;
};
