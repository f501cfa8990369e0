#include "SdlVideo.h"

#include <SDL.h>

SdlVideo::SdlVideo() {
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!ok_)
        error_ = SDL_GetError();
}

SdlVideo::~SdlVideo() {
    if (ok_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
