#include "Audio.h"

#include <algorithm>

namespace Audio {
    static uint32_t gSoundVolume = 12;
    static uint32_t gMusicVolume = MAX_VOLUME;

    uint32_t getSoundVolume() noexcept {
        return gSoundVolume;
    }

    void setSoundVolume(const uint32_t volume) noexcept {
        gSoundVolume = std::min(volume, MAX_VOLUME);
    }

    uint32_t getMusicVolume() noexcept {
        return gMusicVolume;
    }

    void setMusicVolume(const uint32_t volume) noexcept {
        gMusicVolume = std::min(volume, MAX_VOLUME);
    }
}
