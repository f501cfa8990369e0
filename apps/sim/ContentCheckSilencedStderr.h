#pragma once

// Standard error sent nowhere while this lives, and given back after. The sound decoder the check
// drives (libmpg123 under SDL_mixer) writes notes of its own there about every broken file; the
// check's report says what matters, in its own words. Kept to the decoding calls alone, so
// nothing else the check might have to say there is lost.
class ContentCheckSilencedStderr {
public:
    ContentCheckSilencedStderr();
    ~ContentCheckSilencedStderr();
    ContentCheckSilencedStderr(const ContentCheckSilencedStderr&) = delete;
    ContentCheckSilencedStderr& operator=(const ContentCheckSilencedStderr&) = delete;

private:
    int saved_ = -1;
};
