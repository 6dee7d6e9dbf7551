#pragma once

#include <cstdint>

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
