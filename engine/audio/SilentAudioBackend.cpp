#include "engine/audio/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::playMusic(const std::string& path, bool loop) {
    music_ = path;
    musicLoops_ = loop;
    musicPaused_ = false;
    return true;
}

// A one-shot effect is over as soon as it starts; only looping ones stay until stopped.
bool SilentAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    if (loop)
        loopingEffects_[id] = path;
    return true;
}

} // namespace engine
