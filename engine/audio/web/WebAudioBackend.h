#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// Sound in the browser through Web Audio: the page decodes the MP3s itself, keeps each decoded
// file, and plays music and effects through a gain of their own. Paths are full paths in the
// page's file system, where the content pack is preloaded.
//
// A browser keeps its audio locked until the player first touches the page or presses a key.
// Music and looping effects asked for before that start when it unlocks; a one-shot effect asked
// for then is dropped, since a click or a voice line heard seconds after its moment is wrong.
//
// A file that cannot be read is logged once and refused at once; one that cannot be decoded is
// found out later, when the browser has tried, and is logged once then.
class WebAudioBackend : public AudioBackend {
public:
    // Null, with a log line, when the browser has no Web Audio: the caller plays silently.
    static std::unique_ptr<WebAudioBackend> create();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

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
    explicit WebAudioBackend(int player) : player_(player) {}

    // The page calls this when decodes have failed; each failure is logged.
    static void logFailedDecodes(void* backend);
    bool accepted(int outcome, const std::string& path) const;

    // The page's player of this backend: its gains, its voices and the files it has decoded.
    int player_;
};

} // namespace engine
