#include "engine/audio/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::playMusic(const SoundFile& file, bool loop) {
    music_ = file.path;
    musicLoops_ = loop;
    musicPaused_ = false;
    return true;
}

// A one-shot effect is over as soon as it starts; only looping ones stay until stopped.
bool SilentAudioBackend::playEffect(unsigned id, const SoundFile& file, bool loop) {
    if (loop)
        loopingEffects_[id] = file.path;
    return true;
}

} // namespace engine
