// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "World/LineSpecials.h"

#include <cstdint>

struct line_t;
struct player_t;
struct sector_t;

// An animated flat: the sectors that use LastPicNum show the frames BasePic..LastPicNum in turn
struct anim_t {
    uint32_t LastPicNum;
    uint32_t BasePic;
    uint32_t CurrentPic;
};

static constexpr uint32_t MAXANIMS = 3;
extern anim_t gFlatAnims[MAXANIMS];
extern uint32_t gNumFlatAnims;

void P_InitPicAnims() noexcept;

// Secrets in the current level
extern uint32_t gSecretsFoundInLevel;

// The lines whose front texture scrolls
extern line_t** gppLineSpecialList;
extern uint32_t gNumLineSpecials;

// The level's sector specials (lights, timed doors, secrets) and scrolling lines, at level start
void SpawnSpecials() noexcept;

// Once per tick: animated flats and scrolling walls
void P_UpdateSpecials() noexcept;

// Frees the scrolling list (end of a level)
void PurgeLineSpecials() noexcept;

// Each tick the player's body is in a sector with a special: damaging floors and secrets
void PlayerInSpecialSector(player_t& player, sector_t& sector) noexcept;
