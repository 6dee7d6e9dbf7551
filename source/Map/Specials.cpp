#include "Specials.h"

anim_t gFlatAnims[MAXANIMS];
uint32_t gNumFlatAnims;
uint32_t gSecretsFoundInLevel;

void P_InitPicAnims() noexcept {
    // Liquids: slime, water, lava
    gFlatAnims[0] = { 6, 4, 4 };
    gFlatAnims[1] = { 36, 33, 33 };
    gFlatAnims[2] = { 40, 37, 37 };
    gNumFlatAnims = MAXANIMS;
}

// Specials do not act yet: no sector or line effect is started or advanced.
void SpawnSpecials() noexcept {}
void P_UpdateSpecials() noexcept {}

// Lines and sectors have no effect yet: crossing, using or standing on them does nothing.
void P_CrossSpecialLine(line_t&, mobj_t&) noexcept {}
bool P_UseSpecialLine(mobj_t&, line_t&) noexcept { return false; }
void PlayerInSpecialSector(player_t&, sector_t&) noexcept {}
void P_ShootSpecialLine(mobj_t&, line_t&) noexcept {}
