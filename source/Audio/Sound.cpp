#include "Sound.h"

// Silent until the sound effect and music systems exist: every call plays nothing.
SoundStartObserver gpSoundStartObserver;

uint32_t S_StartSound(const Fixed* pOriginXY, uint32_t soundId, [[maybe_unused]] bool bStopOtherInstances) noexcept {
    if (gpSoundStartObserver) {
        gpSoundStartObserver(pOriginXY, soundId);
    }

    return UINT32_MAX;
}

void S_StartSong([[maybe_unused]] uint32_t musicId) noexcept {}
void S_StopSong() noexcept {}
void S_Clear() noexcept {}
