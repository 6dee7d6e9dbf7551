#pragma once

#include <cstdint>

struct line_t;
struct mobj_t;
struct player_t;
struct sector_t;

// An animated flat: the sectors that use LastPicNum show the frames BasePic..LastPicNum in turn
struct anim_t {
    uint32_t    LastPicNum;
    uint32_t    BasePic;
    uint32_t    CurrentPic;
};

static constexpr uint32_t MAXANIMS = 3;
extern anim_t gFlatAnims[MAXANIMS];
extern uint32_t gNumFlatAnims;

void P_InitPicAnims() noexcept;

// Secrets found in the current level
extern uint32_t gSecretsFoundInLevel;

// The level's sector specials and line effects, at level start
void SpawnSpecials() noexcept;

// Once per tick: animated flats and textures, timed switches
void P_UpdateSpecials() noexcept;

// What lines and sectors do to the things that meet them
// A walk-over line: 'thing' has just crossed 'line' (start and end of its move on different sides)
void P_CrossSpecialLine(line_t& line, mobj_t& thing) noexcept;

// 'thing' uses 'line', which has a special; false if nothing happened
bool P_UseSpecialLine(mobj_t& thing, line_t& line) noexcept;

// The player stands in a sector with a special (damage floors, secrets)
void PlayerInSpecialSector(player_t& player, sector_t& sector) noexcept;

// A hitscan shot from 'thing' hit 'line', which has a special
void P_ShootSpecialLine(mobj_t& thing, line_t& line) noexcept;
