#include "SdlVideo.h"

#include <SDL.h>

SdlVideo::SdlVideo() {
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!ok_)
        error_ = SDL_GetError();
}

// The player is SDL's last user by now (the engine went first): shut all of SDL down, which
// also lets go of its connection to the desktop's message bus.
SdlVideo::~SdlVideo() {
    SDL_Quit();
}
