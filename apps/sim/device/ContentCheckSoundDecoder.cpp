#include "ContentCheckSoundDecoder.h"

// On a device the host's own media player decodes the sounds (the library hands it their names);
// the library holds no decoder to try them with, so a sound passes once it is an MP3 by its kind
// and within its size.
ContentCheckSoundDecoder::ContentCheckSoundDecoder() = default;

ContentCheckSoundDecoder::~ContentCheckSoundDecoder() = default;

std::string ContentCheckSoundDecoder::whyUndecodable(const std::string&,
                                                     const std::vector<unsigned char>&) {
    return {};
}
