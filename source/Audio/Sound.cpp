// SPDX-License-Identifier: GPL-2.0-or-later
#include "Audio/Sound.h"

#include "Audio/Audio.h"
#include "Base/AngleMath.h"
#include "Base/Tables.h"

// Maps 1 to 11 play tracks 5 to 15, maps 12 to 18 tracks 5 to 11, maps 19 to 21 tracks 13 to 15, map 22
// track 10, map 23 track 12, map 24 track 29; the intro is track 11, the finale 12, the intermission 5.
const uint8_t SONG_LOOKUP[NUM_SONG_LOOKUPS] = { 0, 11, 12, 3,  5,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 5, 6,
                                                7, 8,  9,  10, 11, 13, 14, 15, 10, 12, 29, 1,  1,  1,  1,  1,  1, 1 };

static constexpr uint32_t NO_VOICE = AudioSystem::INVALID_VOICE_IDX;

// Beyond this distance nothing is heard; nearer than S_CLOSE_DIST everything plays at full volume
static constexpr uint32_t S_CLIPPING_DIST = 3600 * FRACUNIT;
static constexpr uint32_t S_CLOSE_DIST = 200 * FRACUNIT;

// At or below this, (whole units left to the clipping distance) x 255 is too quiet to play
static constexpr uint32_t S_MIN_AUDIBLE_V = 3399;

static SoundListenerFunc gListenerFunc = nullptr;
SoundStartObserver gpSoundStartObserver;

void S_SetListenerFunc(const SoundListenerFunc func) noexcept {
    gListenerFunc = func;
}

uint32_t S_StartSound(const Fixed* const pOriginXY, const uint32_t soundId, const bool bStopOtherInstances) noexcept {
    if (gpSoundStartObserver) {
        gpSoundStartObserver(pOriginXY, soundId);
    }

    if ((soundId < 1) || (soundId >= NUMSFX))
        return NO_VOICE;

    SoundListener listener = {};

    if ((!pOriginXY) || (!gListenerFunc) || (!gListenerFunc(listener)))
        return Audio::playSound(soundId, 1.0f, 1.0f, bStopOtherInstances);

    const Fixed originX = pOriginXY[0];
    const Fixed originY = pOriginXY[1];

    // Wrapping differences: the origin may be anywhere in the map's coordinate range
    const Fixed dx = (Fixed) ((uint32_t) listener.x - (uint32_t) originX);
    const Fixed dy = (Fixed) ((uint32_t) listener.y - (uint32_t) originY);
    const uint32_t dist = (uint32_t) GetApproxDistance(dx, dy);

    if (dist > S_CLIPPING_DIST)
        return NO_VOICE;

    // Also the player's own sounds: their origin is the listener's position
    if (dist < S_CLOSE_DIST)
        return Audio::playSound(soundId, 1.0f, 1.0f, bStopOtherInstances);

    const uint32_t v = ((S_CLIPPING_DIST - dist) >> 16) * 255;

    if (v <= S_MIN_AUDIBLE_V)
        return NO_VOICE;

    // 255 at 200 units, falling linearly to 0 at 3600
    const int32_t vol = (int32_t) ((v / 8) / 425);

    // Positive when the source lies to the listener's left: -96 to 95
    const angle_t angle = PointToAngle(listener.x, listener.y, originX, originY);
    const int32_t sep = (gFineSine[(angle - listener.angle) >> ANGLETOFINESHIFT] * 96) >> 16;
    const int32_t left = (vol * (128 + sep)) >> 8;
    const int32_t right = (vol * (128 - sep)) >> 8;

    return Audio::playSound(soundId, (float) (left / 255.0), (float) (right / 255.0), bStopOtherInstances);
}

void S_StartSong(const uint32_t musicId) noexcept {
    if (musicId < NUM_SONG_LOOKUPS) {
        Audio::playMusic(SONG_LOOKUP[musicId]);
    }
}

void S_StopSong() noexcept {
    Audio::stopMusic();
}

void S_Clear() noexcept {
    Audio::stopAllSounds();
}
