// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstdint>

// Sound effects: value n from 1 to 64 is the file "Sounds/Sound%02d.AIFF" of n
enum sfxenum_e : uint8_t {
    sfx_None,
    sfx_pistol,
    sfx_shotgn,
    sfx_sgcock,
    sfx_plasma,
    sfx_bfg,
    sfx_sawup,
    sfx_sawidl,
    sfx_sawful,
    sfx_sawhit,
    sfx_rlaunc,
    sfx_rfly,
    sfx_rxplod,
    sfx_firsht,
    sfx_firbal,
    sfx_firxpl,
    sfx_pstart,
    sfx_pstop,
    sfx_doropn,
    sfx_dorcls,
    sfx_stnmov,
    sfx_swtchn,
    sfx_swtchx,
    sfx_plpain,
    sfx_dmpain,
    sfx_popain,
    sfx_slop,
    sfx_itemup,
    sfx_wpnup,
    sfx_oof,
    sfx_telept,
    sfx_posit1,
    sfx_posit2,
    sfx_posit3,
    sfx_bgsit1,
    sfx_bgsit2,
    sfx_sgtsit,
    sfx_cacsit,
    sfx_brssit,
    sfx_cybsit,
    sfx_spisit,
    sfx_sklatk,
    sfx_sgtatk,
    sfx_claw,
    sfx_pldeth,
    sfx_podth1,
    sfx_podth2,
    sfx_podth3,
    sfx_bgdth1,
    sfx_bgdth2,
    sfx_sgtdth,
    sfx_cacdth,
    sfx_skldth,
    sfx_brsdth,
    sfx_cybdth,
    sfx_spidth,
    sfx_posact,
    sfx_bgact,
    sfx_dmact,
    sfx_noway,
    sfx_barexp,
    sfx_punch,
    sfx_hoof,
    sfx_metal,
    sfx_itmbk,
    NUMSFX
};

static_assert(NUMSFX == 65);

// Music numbers: map m plays music number m + 4
enum musicnum_e : uint8_t {
    Song_None,
    Song_intro,
    Song_final,
    Song_bunny,
    Song_intermission,
    Song_e1m1,
    NUMMUSIC = 29
};

// Music number to track number: the track is the file "Music/Song%d"
constexpr uint32_t NUM_SONG_LOOKUPS = 36;
extern const uint8_t SONG_LOOKUP[NUM_SONG_LOOKUPS];

// Where positioned sounds are heard from: the player's map object while a level is played
struct SoundListener {
    Fixed x;
    Fixed y;
    angle_t angle;
};

// Fills in the listener, or returns false when there is none (between levels, in the other screens)
using SoundListenerFunc = bool (*)(SoundListener& listener) noexcept;

// The play code hands over how to find the listener; null (the start) means there never is one. Without a
// listener every sound plays at full volume.
void S_SetListenerFunc(SoundListenerFunc func) noexcept;

// Plays a sound effect, 1 to 64. pOriginXY points at an x and a y that follow each other in memory (a map
// object's or a sector's sound origin); null, the player's own position or no listener plays at full volume.
// Otherwise the volume falls with the distance to the listener (nothing plays beyond 3600 units) and the
// balance follows the direction. Returns the voice index, or 0xFFFFFFFF when nothing plays.
uint32_t S_StartSound(const Fixed* pOriginXY, uint32_t soundId, bool bStopOtherInstances = false) noexcept;

// Plays the track of a music number, looped; numbers past the song table do nothing
void S_StartSong(uint32_t musicId) noexcept;
void S_StopSong() noexcept;

// Stops every sound effect
void S_Clear() noexcept;

// Told of every S_StartSound call (before anything plays), for tools that watch what the game asks
// to hear; null (the default) for none
typedef void (*SoundStartObserver)(const Fixed* pOriginXY, uint32_t soundId) noexcept;
extern SoundStartObserver gpSoundStartObserver;
