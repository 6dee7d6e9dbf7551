// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/States.h"

#include "Things/Enemy.h"
#include "Things/Weapons.h"
#include "Base/ZorvRez.h"

// Builds the table of animation states through which things and the player's weapon sprites run.
// Each entry packs a sprite and frame into one number and adds a duration, an optional action and
// a pointer to the state that follows, so an animation is a chain of entries: loops point back to
// an earlier state, while one-shot chains end in NULL_STATE. This helper and the one below it do
// the packing at compile time. Code elsewhere picks a starting state by its S_ index, so the order
// of the entries must match those indices.
static constexpr uint32_t frame(const uint32_t spriteResourceNum, const uint32_t frameNum) noexcept {
    // The parts are joined without masking. A frame number must therefore fit in the bits below
    // FF_SPRITESHIFT, or it would change the sprite number, and it must stay clear of the
    // FF_FULLBRIGHT bit.
    return (spriteResourceNum << FF_SPRITESHIFT) | frameNum;
}

// The same packing with the full-bright flag added, used for frames such as muzzle flashes,
// fireballs and explosions. The flag belongs to a single frame, so a chain can mix both helpers:
// S_PUFF1 is bright, and the three puff frames after it are not.
static constexpr uint32_t bright(const uint32_t spriteResourceNum, const uint32_t frameNum) noexcept {
    // The flag is a bit of the same number as the frame, so code that wants the plain frame number
    // has to mask it out.
    return frame(spriteResourceNum, frameNum) | FF_FULLBRIGHT;
}

// The entries are placed by position alone; the S_ names beside them are comments that the
// compiler does not check, so a state must be added or removed here and in the list of indices
// together. Weapon states name the member pspAction, the others fill the first member of the
// action field, and {} means no action. Every TIME_INF entry has NULL_STATE as its successor. A
// chain's length is the sum of its durations: S_PUNCH1 to S_PUNCH5 take 7 + 7 + 8 + 7 + 7 = 36
// before S_PUNCH returns.
state_t gStates[NUMSTATES] = {
    // rSPR_HEALTHBONUS
    /* S_NULL           */ { frame(rSPR_HEALTHBONUS, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BIGFISTS
    /* S_LIGHTDONE      */ { frame(rSPR_BIGFISTS, 0), 0, { .pspAction = A_Light0 }, NULL_STATE },
    /* S_PUNCH          */ { frame(rSPR_BIGFISTS, 0), 2, { .pspAction = A_WeaponReady }, &gStates[S_PUNCH] },
    /* S_PUNCHDOWN      */ { frame(rSPR_BIGFISTS, 0), 2, { .pspAction = A_Lower }, &gStates[S_PUNCHDOWN] },
    /* S_PUNCHUP        */ { frame(rSPR_BIGFISTS, 0), 2, { .pspAction = A_Raise }, &gStates[S_PUNCHUP] },
    /* S_PUNCH1         */ { frame(rSPR_BIGFISTS, 1), 7, {}, &gStates[S_PUNCH2] },
    /* S_PUNCH2         */ { frame(rSPR_BIGFISTS, 2), 7, { .pspAction = A_Punch }, &gStates[S_PUNCH3] },
    /* S_PUNCH3         */ { frame(rSPR_BIGFISTS, 3), 8, {}, &gStates[S_PUNCH4] },
    /* S_PUNCH4         */ { frame(rSPR_BIGFISTS, 2), 7, {}, &gStates[S_PUNCH5] },
    /* S_PUNCH5         */ { frame(rSPR_BIGFISTS, 1), 7, { .pspAction = A_ReFire }, &gStates[S_PUNCH] },
    // rSPR_BIGPISTOL
    /* S_PISTOL         */ { frame(rSPR_BIGPISTOL, 0), 2, { .pspAction = A_WeaponReady }, &gStates[S_PISTOL] },
    /* S_PISTOLDOWN     */ { frame(rSPR_BIGPISTOL, 0), 2, { .pspAction = A_Lower }, &gStates[S_PISTOLDOWN] },
    /* S_PISTOLUP       */ { frame(rSPR_BIGPISTOL, 0), 2, { .pspAction = A_Raise }, &gStates[S_PISTOLUP] },
    /* S_PISTOL1        */ { frame(rSPR_BIGPISTOL, 0), 7, {}, &gStates[S_PISTOL2] },
    /* S_PISTOL2        */ { frame(rSPR_BIGPISTOL, 1), 10, { .pspAction = A_FirePistol }, &gStates[S_PISTOL3] },
    /* S_PISTOL3        */ { frame(rSPR_BIGPISTOL, 2), 7, {}, &gStates[S_PISTOL4] },
    /* S_PISTOL4        */ { frame(rSPR_BIGPISTOL, 1), 9, { .pspAction = A_ReFire }, &gStates[S_PISTOL] },
    /* S_PISTOLFLASH    */ { bright(rSPR_BIGPISTOL, 3), 11, { .pspAction = A_Light1 }, &gStates[S_LIGHTDONE] },
    // rSPR_BIGSHOTGUN
    /* S_SGUN           */ { frame(rSPR_BIGSHOTGUN, 0), 2, { .pspAction = A_WeaponReady }, &gStates[S_SGUN] },
    /* S_SGUNDOWN       */ { frame(rSPR_BIGSHOTGUN, 0), 2, { .pspAction = A_Lower }, &gStates[S_SGUNDOWN] },
    /* S_SGUNUP         */ { frame(rSPR_BIGSHOTGUN, 0), 2, { .pspAction = A_Raise }, &gStates[S_SGUNUP] },
    /* S_SGUN1          */ { frame(rSPR_BIGSHOTGUN, 0), 5, {}, &gStates[S_SGUN2] },
    /* S_SGUN2          */ { frame(rSPR_BIGSHOTGUN, 0), 12, { .pspAction = A_FireShotgun }, &gStates[S_SGUN3] },
    /* S_SGUN3          */ { frame(rSPR_BIGSHOTGUN, 1), 9, {}, &gStates[S_SGUN4] },
    /* S_SGUN4          */ { frame(rSPR_BIGSHOTGUN, 2), 9, {}, &gStates[S_SGUN5] },
    /* S_SGUN5          */ { frame(rSPR_BIGSHOTGUN, 3), 7, {}, &gStates[S_SGUN6] },
    /* S_SGUN6          */ { frame(rSPR_BIGSHOTGUN, 2), 9, {}, &gStates[S_SGUN7] },
    /* S_SGUN7          */ { frame(rSPR_BIGSHOTGUN, 1), 9, {}, &gStates[S_SGUN8] },
    /* S_SGUN8          */ { frame(rSPR_BIGSHOTGUN, 0), 5, {}, &gStates[S_SGUN9] },
    /* S_SGUN9          */ { frame(rSPR_BIGSHOTGUN, 0), 12, { .pspAction = A_ReFire }, &gStates[S_SGUN] },
    /* S_SGUNFLASH1     */ { bright(rSPR_BIGSHOTGUN, 4), 7, { .pspAction = A_Light1 }, &gStates[S_SGUNFLASH2] },
    /* S_SGUNFLASH2     */ { bright(rSPR_BIGSHOTGUN, 5), 5, { .pspAction = A_Light2 }, &gStates[S_LIGHTDONE] },
    // rSPR_BIGCHAINGUN
    /* S_CHAIN          */ { frame(rSPR_BIGCHAINGUN, 0), 2, { .pspAction = A_WeaponReady }, &gStates[S_CHAIN] },
    /* S_CHAINDOWN      */ { frame(rSPR_BIGCHAINGUN, 0), 2, { .pspAction = A_Lower }, &gStates[S_CHAINDOWN] },
    /* S_CHAINUP        */ { frame(rSPR_BIGCHAINGUN, 0), 2, { .pspAction = A_Raise }, &gStates[S_CHAINUP] },
    /* S_CHAIN1         */ { frame(rSPR_BIGCHAINGUN, 0), 7, { .pspAction = A_FireCGun }, &gStates[S_CHAIN2] },
    /* S_CHAIN2         */ { frame(rSPR_BIGCHAINGUN, 1), 7, { .pspAction = A_FireCGun }, &gStates[S_CHAIN3] },
    /* S_CHAIN3         */ { frame(rSPR_BIGCHAINGUN, 1), 0, { .pspAction = A_ReFire }, &gStates[S_CHAIN] },
    /* S_CHAINFLASH1    */ { bright(rSPR_BIGCHAINGUN, 2), 9, { .pspAction = A_Light1 }, &gStates[S_LIGHTDONE] },
    /* S_CHAINFLASH2    */ { bright(rSPR_BIGCHAINGUN, 3), 9, { .pspAction = A_Light2 }, &gStates[S_LIGHTDONE] },
    // rSPR_BIGROCKET
    /* S_MISSILE        */ { frame(rSPR_BIGROCKET, 0), 2, { .pspAction = A_WeaponReady }, &gStates[S_MISSILE] },
    /* S_MISSILEDOWN    */ { frame(rSPR_BIGROCKET, 0), 2, { .pspAction = A_Lower }, &gStates[S_MISSILEDOWN] },
    /* S_MISSILEUP      */ { frame(rSPR_BIGROCKET, 0), 2, { .pspAction = A_Raise }, &gStates[S_MISSILEUP] },
    /* S_MISSILE1       */ { frame(rSPR_BIGROCKET, 1), 14, { .pspAction = A_GunFlash }, &gStates[S_MISSILE2] },
    /* S_MISSILE2       */ { frame(rSPR_BIGROCKET, 1), 21, { .pspAction = A_FireMissile }, &gStates[S_MISSILE3] },
    /* S_MISSILE3       */ { frame(rSPR_BIGROCKET, 1), 0, { .pspAction = A_ReFire }, &gStates[S_MISSILE] },
    /* S_MISSILEFLASH1  */ { bright(rSPR_BIGROCKET, 2), 5, { .pspAction = A_Light1 }, &gStates[S_MISSILEFLASH2] },
    /* S_MISSILEFLASH2  */ { bright(rSPR_BIGROCKET, 3), 7, {}, &gStates[S_MISSILEFLASH3] },
    /* S_MISSILEFLASH3  */ { bright(rSPR_BIGROCKET, 4), 7, { .pspAction = A_Light2 }, &gStates[S_MISSILEFLASH4] },
    /* S_MISSILEFLASH4  */ { bright(rSPR_BIGROCKET, 5), 7, { .pspAction = A_Light2 }, &gStates[S_LIGHTDONE] },
    // rSPR_BIGCHAINSAW
    /* S_SAW            */ { frame(rSPR_BIGCHAINSAW, 2), 7, { .pspAction = A_WeaponReady }, &gStates[S_SAWB] },
    /* S_SAWB           */ { frame(rSPR_BIGCHAINSAW, 3), 7, { .pspAction = A_WeaponReady }, &gStates[S_SAW] },
    /* S_SAWDOWN        */ { frame(rSPR_BIGCHAINSAW, 2), 2, { .pspAction = A_Lower }, &gStates[S_SAWDOWN] },
    /* S_SAWUP          */ { frame(rSPR_BIGCHAINSAW, 2), 2, { .pspAction = A_Raise }, &gStates[S_SAWUP] },
    /* S_SAW1           */ { frame(rSPR_BIGCHAINSAW, 0), 7, { .pspAction = A_Saw }, &gStates[S_SAW2] },
    /* S_SAW2           */ { frame(rSPR_BIGCHAINSAW, 1), 7, { .pspAction = A_Saw }, &gStates[S_SAW3] },
    /* S_SAW3           */ { frame(rSPR_BIGCHAINSAW, 1), 0, { .pspAction = A_ReFire }, &gStates[S_SAW] },
    // rSPR_BIGPLASMA
    /* S_PLASMA         */ { frame(rSPR_BIGPLASMA, 0), 2, { .pspAction = A_WeaponReady }, &gStates[S_PLASMA] },
    /* S_PLASMADOWN     */ { frame(rSPR_BIGPLASMA, 0), 2, { .pspAction = A_Lower }, &gStates[S_PLASMADOWN] },
    /* S_PLASMAUP       */ { frame(rSPR_BIGPLASMA, 0), 2, { .pspAction = A_Raise }, &gStates[S_PLASMAUP] },
    /* S_PLASMA1        */ { frame(rSPR_BIGPLASMA, 0), 5, { .pspAction = A_FirePlasma }, &gStates[S_PLASMA2] },
    /* S_PLASMA2        */ { frame(rSPR_BIGPLASMA, 1), 34, { .pspAction = A_ReFire }, &gStates[S_PLASMA] },
    /* S_PLASMAFLASH1   */ { bright(rSPR_BIGPLASMA, 2), 7, { .pspAction = A_Light1 }, &gStates[S_LIGHTDONE] },
    /* S_PLASMAFLASH2   */ { bright(rSPR_BIGPLASMA, 3), 7, { .pspAction = A_Light1 }, &gStates[S_LIGHTDONE] },
    // rSPR_BIGBFG
    /* S_BFG            */ { frame(rSPR_BIGBFG, 0), 2, { .pspAction = A_WeaponReady }, &gStates[S_BFG] },
    /* S_BFGDOWN        */ { frame(rSPR_BIGBFG, 0), 2, { .pspAction = A_Lower }, &gStates[S_BFGDOWN] },
    /* S_BFGUP          */ { frame(rSPR_BIGBFG, 0), 2, { .pspAction = A_Raise }, &gStates[S_BFGUP] },
    /* S_BFG1           */ { frame(rSPR_BIGBFG, 0), 34, { .pspAction = A_BFGsound }, &gStates[S_BFG2] },
    /* S_BFG2           */ { frame(rSPR_BIGBFG, 1), 17, { .pspAction = A_GunFlash }, &gStates[S_BFG3] },
    /* S_BFG3           */ { frame(rSPR_BIGBFG, 1), 17, { .pspAction = A_FireBFG }, &gStates[S_BFG4] },
    /* S_BFG4           */ { frame(rSPR_BIGBFG, 1), 34, { .pspAction = A_ReFire }, &gStates[S_BFG] },
    /* S_BFGFLASH1      */ { bright(rSPR_BIGBFG, 2), 19, { .pspAction = A_Light1 }, &gStates[S_BFGFLASH2] },
    /* S_BFGFLASH2      */ { bright(rSPR_BIGBFG, 3), 10, { .pspAction = A_Light2 }, &gStates[S_LIGHTDONE] },
    // rSPR_BLUD
    /* S_BLOOD1         */ { frame(rSPR_BLUD, 2), 16, {}, &gStates[S_BLOOD2] },
    /* S_BLOOD2         */ { frame(rSPR_BLUD, 1), 16, {}, &gStates[S_BLOOD3] },
    /* S_BLOOD3         */ { frame(rSPR_BLUD, 0), 16, {}, NULL_STATE },
    // rSPR_PUFF
    /* S_PUFF1          */ { bright(rSPR_PUFF, 0), 8, {}, &gStates[S_PUFF2] },
    /* S_PUFF2          */ { frame(rSPR_PUFF, 1), 8, {}, &gStates[S_PUFF3] },
    /* S_PUFF3          */ { frame(rSPR_PUFF, 2), 8, {}, &gStates[S_PUFF4] },
    /* S_PUFF4          */ { frame(rSPR_PUFF, 3), 8, {}, NULL_STATE },
    // rSPR_IMP
    /* S_TBALL1         */ { bright(rSPR_IMP, 21), 8, {}, &gStates[S_TBALL2] },
    /* S_TBALL2         */ { bright(rSPR_IMP, 22), 8, {}, &gStates[S_TBALL1] },
    /* S_TBALLX1        */ { bright(rSPR_IMP, 23), 12, {}, &gStates[S_TBALLX2] },
    /* S_TBALLX2        */ { bright(rSPR_IMP, 24), 12, {}, &gStates[S_TBALLX3] },
    /* S_TBALLX3        */ { bright(rSPR_IMP, 25), 12, {}, NULL_STATE },
    // rSPR_CACOBOLT
    /* S_RBALL1         */ { bright(rSPR_CACOBOLT, 0), 8, {}, &gStates[S_RBALL2] },
    /* S_RBALL2         */ { bright(rSPR_CACOBOLT, 1), 8, {}, &gStates[S_RBALL1] },
    /* S_RBALLX1        */ { bright(rSPR_CACOBOLT, 2), 12, {}, &gStates[S_RBALLX2] },
    /* S_RBALLX2        */ { bright(rSPR_CACOBOLT, 3), 12, {}, &gStates[S_RBALLX3] },
    /* S_RBALLX3        */ { bright(rSPR_CACOBOLT, 4), 12, {}, NULL_STATE },
    // rSPR_BARONBLT
    /* S_BRBALL1        */ { bright(rSPR_BARONBLT, 0), 8, {}, &gStates[S_BRBALL2] },
    /* S_BRBALL2        */ { bright(rSPR_BARONBLT, 1), 8, {}, &gStates[S_BRBALL1] },
    /* S_BRBALLX1       */ { bright(rSPR_BARONBLT, 2), 12, {}, &gStates[S_BRBALLX2] },
    /* S_BRBALLX2       */ { bright(rSPR_BARONBLT, 3), 12, {}, &gStates[S_BRBALLX3] },
    /* S_BRBALLX3       */ { bright(rSPR_BARONBLT, 4), 12, {}, NULL_STATE },
    // rSPR_PLSS
    /* S_PLASBALL       */ { bright(rSPR_PLSS, 0), 12, {}, &gStates[S_PLASBALL2] },
    /* S_PLASBALL2      */ { bright(rSPR_PLSS, 1), 12, {}, &gStates[S_PLASBALL] },
    // rSPR_PLSE
    /* S_PLASEXP        */ { bright(rSPR_PLSE, 0), 8, {}, &gStates[S_PLASEXP2] },
    /* S_PLASEXP2       */ { bright(rSPR_PLSE, 1), 8, {}, &gStates[S_PLASEXP3] },
    /* S_PLASEXP3       */ { bright(rSPR_PLSE, 2), 8, {}, &gStates[S_PLASEXP4] },
    /* S_PLASEXP4       */ { bright(rSPR_PLSE, 3), 8, {}, &gStates[S_PLASEXP5] },
    /* S_PLASEXP5       */ { bright(rSPR_PLSE, 4), 8, {}, NULL_STATE },
    // rSPR_MISL
    /* S_ROCKET         */ { bright(rSPR_MISL, 0), 4, {}, &gStates[S_ROCKET] },
    // rSPR_BFS1
    /* S_BFGSHOT        */ { bright(rSPR_BFS1, 0), 8, {}, &gStates[S_BFGSHOT2] },
    /* S_BFGSHOT2       */ { bright(rSPR_BFS1, 1), 8, {}, &gStates[S_BFGSHOT] },
    // rSPR_BFE1
    /* S_BFGLAND        */ { bright(rSPR_BFE1, 0), 16, {}, &gStates[S_BFGLAND2] },
    /* S_BFGLAND2       */ { bright(rSPR_BFE1, 1), 16, {}, &gStates[S_BFGLAND3] },
    /* S_BFGLAND3       */ { bright(rSPR_BFE1, 2), 16, { A_BFGSpray }, &gStates[S_BFGLAND4] },
    /* S_BFGLAND4       */ { bright(rSPR_BFE1, 3), 16, {}, &gStates[S_BFGLAND5] },
    /* S_BFGLAND5       */ { bright(rSPR_BFE1, 4), 16, {}, &gStates[S_BFGLAND6] },
    /* S_BFGLAND6       */ { bright(rSPR_BFE1, 5), 16, {}, NULL_STATE },
    // rSPR_BFE2
    /* S_BFGEXP         */ { bright(rSPR_BFE2, 0), 16, {}, &gStates[S_BFGEXP2] },
    /* S_BFGEXP2        */ { bright(rSPR_BFE2, 1), 16, {}, &gStates[S_BFGEXP3] },
    /* S_BFGEXP3        */ { bright(rSPR_BFE2, 2), 16, {}, &gStates[S_BFGEXP4] },
    /* S_BFGEXP4        */ { bright(rSPR_BFE2, 3), 16, {}, NULL_STATE },
    // rSPR_MISL
    /* S_EXPLODE1       */ { bright(rSPR_MISL, 1), 16, { A_Explode }, &gStates[S_EXPLODE2] },
    /* S_EXPLODE2       */ { bright(rSPR_MISL, 2), 12, {}, &gStates[S_EXPLODE3] },
    /* S_EXPLODE3       */ { bright(rSPR_MISL, 3), 8, {}, NULL_STATE },
    // rSPR_TELEFOG
    /* S_TFOG           */ { bright(rSPR_TELEFOG, 0), 12, {}, &gStates[S_TFOG01] },
    /* S_TFOG01         */ { bright(rSPR_TELEFOG, 1), 12, {}, &gStates[S_TFOG02] },
    /* S_TFOG02         */ { bright(rSPR_TELEFOG, 0), 12, {}, &gStates[S_TFOG2] },
    /* S_TFOG2          */ { bright(rSPR_TELEFOG, 1), 12, {}, &gStates[S_TFOG3] },
    /* S_TFOG3          */ { bright(rSPR_TELEFOG, 2), 12, {}, &gStates[S_TFOG4] },
    /* S_TFOG4          */ { bright(rSPR_TELEFOG, 3), 12, {}, &gStates[S_TFOG5] },
    /* S_TFOG5          */ { bright(rSPR_TELEFOG, 4), 12, {}, &gStates[S_TFOG6] },
    /* S_TFOG6          */ { bright(rSPR_TELEFOG, 5), 12, {}, &gStates[S_TFOG7] },
    /* S_TFOG7          */ { bright(rSPR_TELEFOG, 6), 12, {}, &gStates[S_TFOG8] },
    /* S_TFOG8          */ { bright(rSPR_TELEFOG, 7), 12, {}, &gStates[S_TFOG9] },
    /* S_TFOG9          */ { bright(rSPR_TELEFOG, 8), 12, {}, &gStates[S_TFOG10] },
    /* S_TFOG10         */ { bright(rSPR_TELEFOG, 9), 12, {}, NULL_STATE },
    // rSPR_IFOG
    /* S_IFOG           */ { bright(rSPR_IFOG, 0), 12, {}, &gStates[S_IFOG01] },
    /* S_IFOG01         */ { bright(rSPR_IFOG, 1), 12, {}, &gStates[S_IFOG02] },
    /* S_IFOG02         */ { bright(rSPR_IFOG, 0), 12, {}, &gStates[S_IFOG2] },
    /* S_IFOG2          */ { bright(rSPR_IFOG, 1), 12, {}, &gStates[S_IFOG3] },
    /* S_IFOG3          */ { bright(rSPR_IFOG, 2), 12, {}, &gStates[S_IFOG4] },
    /* S_IFOG4          */ { bright(rSPR_IFOG, 3), 12, {}, &gStates[S_IFOG5] },
    /* S_IFOG5          */ { bright(rSPR_IFOG, 4), 12, {}, NULL_STATE },
    // rSPR_OURHERO
    /* S_PLAY           */ { frame(rSPR_OURHERO, 0), TIME_INF, {}, NULL_STATE },
    /* S_PLAY_RUN1      */ { frame(rSPR_OURHERO, 0), 8, {}, &gStates[S_PLAY_RUN2] },
    /* S_PLAY_RUN2      */ { frame(rSPR_OURHERO, 1), 8, {}, &gStates[S_PLAY_RUN3] },
    /* S_PLAY_RUN3      */ { frame(rSPR_OURHERO, 2), 8, {}, &gStates[S_PLAY_RUN4] },
    /* S_PLAY_RUN4      */ { frame(rSPR_OURHERO, 3), 8, {}, &gStates[S_PLAY_RUN1] },
    /* S_PLAY_ATK1      */ { frame(rSPR_OURHERO, 4), 8, {}, &gStates[S_PLAY_ATK2] },
    /* S_PLAY_ATK2      */ { bright(rSPR_OURHERO, 5), 16, {}, &gStates[S_PLAY] },
    /* S_PLAY_PAIN      */ { frame(rSPR_OURHERO, 6), 8, {}, &gStates[S_PLAY_PAIN2] },
    /* S_PLAY_PAIN2     */ { frame(rSPR_OURHERO, 6), 8, { A_Pain }, &gStates[S_PLAY] },
    /* S_PLAY_DIE1      */ { frame(rSPR_OURHERO, 7), 20, {}, &gStates[S_PLAY_DIE2] },
    /* S_PLAY_DIE2      */ { frame(rSPR_OURHERO, 8), 20, { A_Scream }, &gStates[S_PLAY_DIE3] },
    /* S_PLAY_DIE3      */ { frame(rSPR_OURHERO, 9), 20, { A_Fall }, &gStates[S_PLAY_DIE4] },
    /* S_PLAY_DIE4      */ { frame(rSPR_OURHERO, 10), 20, {}, &gStates[S_PLAY_DIE5] },
    /* S_PLAY_DIE5      */ { frame(rSPR_OURHERO, 11), 20, {}, &gStates[S_PLAY_DIE6] },
    /* S_PLAY_DIE6      */ { frame(rSPR_OURHERO, 12), 20, {}, &gStates[S_PLAY_DIE7] },
    // rSPR_OURHEROBDY
    /* S_PLAY_DIE7      */ { frame(rSPR_OURHEROBDY, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_OURHERO
    /* S_PLAY_XDIE1     */ { frame(rSPR_OURHERO, 13), 8, {}, &gStates[S_PLAY_XDIE2] },
    /* S_PLAY_XDIE2     */ { frame(rSPR_OURHERO, 14), 8, { A_XScream }, &gStates[S_PLAY_XDIE3] },
    /* S_PLAY_XDIE3     */ { frame(rSPR_OURHERO, 15), 8, { A_Fall }, &gStates[S_PLAY_XDIE4] },
    /* S_PLAY_XDIE4     */ { frame(rSPR_OURHERO, 16), 8, {}, &gStates[S_PLAY_XDIE5] },
    /* S_PLAY_XDIE5     */ { frame(rSPR_OURHERO, 17), 8, {}, &gStates[S_PLAY_XDIE6] },
    /* S_PLAY_XDIE6     */ { frame(rSPR_OURHERO, 18), 8, {}, &gStates[S_PLAY_XDIE7] },
    /* S_PLAY_XDIE7     */ { frame(rSPR_OURHERO, 19), 8, {}, &gStates[S_PLAY_XDIE8] },
    /* S_PLAY_XDIE8     */ { frame(rSPR_OURHERO, 20), 8, {}, &gStates[S_PLAY_XDIE9] },
    // rSPR_OURHEROBDY
    /* S_PLAY_XDIE9     */ { frame(rSPR_OURHEROBDY, 1), TIME_INF, {}, NULL_STATE },
    // rSPR_ZOMBIE
    /* S_POSS_STND      */ { frame(rSPR_ZOMBIE, 0), 20, { A_Look }, &gStates[S_POSS_STND2] },
    /* S_POSS_STND2     */ { frame(rSPR_ZOMBIE, 1), 20, { A_Look }, &gStates[S_POSS_STND] },
    /* S_POSS_RUN1      */ { frame(rSPR_ZOMBIE, 0), 8, { A_Chase }, &gStates[S_POSS_RUN2] },
    /* S_POSS_RUN2      */ { frame(rSPR_ZOMBIE, 0), 8, { A_Chase }, &gStates[S_POSS_RUN3] },
    /* S_POSS_RUN3      */ { frame(rSPR_ZOMBIE, 1), 8, { A_Chase }, &gStates[S_POSS_RUN4] },
    /* S_POSS_RUN4      */ { frame(rSPR_ZOMBIE, 1), 8, { A_Chase }, &gStates[S_POSS_RUN5] },
    /* S_POSS_RUN5      */ { frame(rSPR_ZOMBIE, 2), 8, { A_Chase }, &gStates[S_POSS_RUN6] },
    /* S_POSS_RUN6      */ { frame(rSPR_ZOMBIE, 2), 8, { A_Chase }, &gStates[S_POSS_RUN7] },
    /* S_POSS_RUN7      */ { frame(rSPR_ZOMBIE, 3), 8, { A_Chase }, &gStates[S_POSS_RUN8] },
    /* S_POSS_RUN8      */ { frame(rSPR_ZOMBIE, 3), 8, { A_Chase }, &gStates[S_POSS_RUN1] },
    /* S_POSS_ATK1      */ { frame(rSPR_ZOMBIE, 4), 20, { A_FaceTarget }, &gStates[S_POSS_ATK2] },
    /* S_POSS_ATK2      */ { frame(rSPR_ZOMBIE, 5), 16, { A_PosAttack }, &gStates[S_POSS_ATK3] },
    /* S_POSS_ATK3      */ { frame(rSPR_ZOMBIE, 4), 16, {}, &gStates[S_POSS_RUN1] },
    /* S_POSS_PAIN      */ { frame(rSPR_ZOMBIE, 6), 4, {}, &gStates[S_POSS_PAIN2] },
    /* S_POSS_PAIN2     */ { frame(rSPR_ZOMBIE, 6), 8, { A_Pain }, &gStates[S_POSS_RUN1] },
    /* S_POSS_DIE1      */ { frame(rSPR_ZOMBIE, 7), 8, {}, &gStates[S_POSS_DIE2] },
    /* S_POSS_DIE2      */ { frame(rSPR_ZOMBIE, 8), 12, { A_Scream }, &gStates[S_POSS_DIE3] },
    /* S_POSS_DIE3      */ { frame(rSPR_ZOMBIE, 9), 8, { A_Fall }, &gStates[S_POSS_DIE4] },
    /* S_POSS_DIE4      */ { frame(rSPR_ZOMBIE, 10), 12, {}, &gStates[S_POSS_DIE5] },
    // rSPR_ZOMBIEBODY
    /* S_POSS_DIE5      */ { frame(rSPR_ZOMBIEBODY, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_ZOMBIE
    /* S_POSS_XDIE1     */ { frame(rSPR_ZOMBIE, 11), 8, {}, &gStates[S_POSS_XDIE2] },
    /* S_POSS_XDIE2     */ { frame(rSPR_ZOMBIE, 12), 12, { A_XScream }, &gStates[S_POSS_XDIE3] },
    /* S_POSS_XDIE3     */ { frame(rSPR_ZOMBIE, 13), 8, { A_Fall }, &gStates[S_POSS_XDIE4] },
    /* S_POSS_XDIE4     */ { frame(rSPR_ZOMBIE, 14), 12, {}, &gStates[S_POSS_XDIE5] },
    /* S_POSS_XDIE5     */ { frame(rSPR_ZOMBIE, 15), 8, {}, &gStates[S_POSS_XDIE6] },
    /* S_POSS_XDIE6     */ { frame(rSPR_ZOMBIE, 16), 12, {}, &gStates[S_POSS_XDIE7] },
    /* S_POSS_XDIE7     */ { frame(rSPR_ZOMBIE, 17), 8, {}, &gStates[S_POSS_XDIE8] },
    /* S_POSS_XDIE8     */ { frame(rSPR_ZOMBIE, 18), 12, {}, &gStates[S_POSS_XDIE9] },
    // rSPR_ZOMBIEBODY
    /* S_POSS_XDIE9     */ { frame(rSPR_ZOMBIEBODY, 1), TIME_INF, {}, NULL_STATE },
    // rSPR_SHOTGUY
    /* S_SPOS_STND      */ { frame(rSPR_SHOTGUY, 0), 20, { A_Look }, &gStates[S_SPOS_STND2] },
    /* S_SPOS_STND2     */ { frame(rSPR_SHOTGUY, 1), 20, { A_Look }, &gStates[S_SPOS_STND] },
    /* S_SPOS_RUN1      */ { frame(rSPR_SHOTGUY, 0), 4, { A_Chase }, &gStates[S_SPOS_RUN2] },
    /* S_SPOS_RUN2      */ { frame(rSPR_SHOTGUY, 0), 8, { A_Chase }, &gStates[S_SPOS_RUN3] },
    /* S_SPOS_RUN3      */ { frame(rSPR_SHOTGUY, 1), 4, { A_Chase }, &gStates[S_SPOS_RUN4] },
    /* S_SPOS_RUN4      */ { frame(rSPR_SHOTGUY, 1), 8, { A_Chase }, &gStates[S_SPOS_RUN5] },
    /* S_SPOS_RUN5      */ { frame(rSPR_SHOTGUY, 2), 4, { A_Chase }, &gStates[S_SPOS_RUN6] },
    /* S_SPOS_RUN6      */ { frame(rSPR_SHOTGUY, 2), 8, { A_Chase }, &gStates[S_SPOS_RUN7] },
    /* S_SPOS_RUN7      */ { frame(rSPR_SHOTGUY, 3), 4, { A_Chase }, &gStates[S_SPOS_RUN8] },
    /* S_SPOS_RUN8      */ { frame(rSPR_SHOTGUY, 3), 8, { A_Chase }, &gStates[S_SPOS_RUN1] },
    /* S_SPOS_ATK1      */ { frame(rSPR_SHOTGUY, 4), 20, { A_FaceTarget }, &gStates[S_SPOS_ATK2] },
    /* S_SPOS_ATK2      */ { bright(rSPR_SHOTGUY, 5), 20, { A_SPosAttack }, &gStates[S_SPOS_ATK3] },
    /* S_SPOS_ATK3      */ { frame(rSPR_SHOTGUY, 4), 20, {}, &gStates[S_SPOS_RUN1] },
    /* S_SPOS_PAIN      */ { frame(rSPR_SHOTGUY, 6), 4, {}, &gStates[S_SPOS_PAIN2] },
    /* S_SPOS_PAIN2     */ { frame(rSPR_SHOTGUY, 6), 8, { A_Pain }, &gStates[S_SPOS_RUN1] },
    /* S_SPOS_DIE1      */ { frame(rSPR_SHOTGUY, 7), 8, {}, &gStates[S_SPOS_DIE2] },
    /* S_SPOS_DIE2      */ { frame(rSPR_SHOTGUY, 8), 12, { A_Scream }, &gStates[S_SPOS_DIE3] },
    /* S_SPOS_DIE3      */ { frame(rSPR_SHOTGUY, 9), 8, { A_Fall }, &gStates[S_SPOS_DIE4] },
    /* S_SPOS_DIE4      */ { frame(rSPR_SHOTGUY, 10), 12, {}, &gStates[S_SPOS_DIE5] },
    /* S_SPOS_DIE5      */ { frame(rSPR_SHOTGUY, 11), TIME_INF, {}, NULL_STATE },
    /* S_SPOS_XDIE1     */ { frame(rSPR_SHOTGUY, 12), 8, {}, &gStates[S_SPOS_XDIE2] },
    /* S_SPOS_XDIE2     */ { frame(rSPR_SHOTGUY, 13), 12, { A_XScream }, &gStates[S_SPOS_XDIE3] },
    /* S_SPOS_XDIE3     */ { frame(rSPR_SHOTGUY, 14), 8, { A_Fall }, &gStates[S_SPOS_XDIE4] },
    /* S_SPOS_XDIE4     */ { frame(rSPR_SHOTGUY, 15), 12, {}, &gStates[S_SPOS_XDIE5] },
    /* S_SPOS_XDIE5     */ { frame(rSPR_SHOTGUY, 16), 8, {}, &gStates[S_SPOS_XDIE6] },
    /* S_SPOS_XDIE6     */ { frame(rSPR_SHOTGUY, 17), 12, {}, &gStates[S_SPOS_XDIE7] },
    /* S_SPOS_XDIE7     */ { frame(rSPR_SHOTGUY, 18), 8, {}, &gStates[S_SPOS_XDIE8] },
    /* S_SPOS_XDIE8     */ { frame(rSPR_SHOTGUY, 19), 12, {}, &gStates[S_SPOS_XDIE9] },
    /* S_SPOS_XDIE9     */ { frame(rSPR_SHOTGUY, 20), TIME_INF, {}, NULL_STATE },
    // rSPR_IMP
    /* S_TROO_STND      */ { frame(rSPR_IMP, 0), 20, { A_Look }, &gStates[S_TROO_STND2] },
    /* S_TROO_STND2     */ { frame(rSPR_IMP, 1), 20, { A_Look }, &gStates[S_TROO_STND] },
    /* S_TROO_RUN1      */ { frame(rSPR_IMP, 0), 4, { A_Chase }, &gStates[S_TROO_RUN2] },
    /* S_TROO_RUN2      */ { frame(rSPR_IMP, 0), 8, { A_Chase }, &gStates[S_TROO_RUN3] },
    /* S_TROO_RUN3      */ { frame(rSPR_IMP, 1), 4, { A_Chase }, &gStates[S_TROO_RUN4] },
    /* S_TROO_RUN4      */ { frame(rSPR_IMP, 1), 8, { A_Chase }, &gStates[S_TROO_RUN5] },
    /* S_TROO_RUN5      */ { frame(rSPR_IMP, 2), 4, { A_Chase }, &gStates[S_TROO_RUN6] },
    /* S_TROO_RUN6      */ { frame(rSPR_IMP, 2), 8, { A_Chase }, &gStates[S_TROO_RUN7] },
    /* S_TROO_RUN7      */ { frame(rSPR_IMP, 3), 4, { A_Chase }, &gStates[S_TROO_RUN8] },
    /* S_TROO_RUN8      */ { frame(rSPR_IMP, 3), 8, { A_Chase }, &gStates[S_TROO_RUN1] },
    /* S_TROO_ATK1      */ { frame(rSPR_IMP, 4), 16, { A_FaceTarget }, &gStates[S_TROO_ATK2] },
    /* S_TROO_ATK2      */ { frame(rSPR_IMP, 5), 16, { A_FaceTarget }, &gStates[S_TROO_ATK3] },
    /* S_TROO_ATK3      */ { frame(rSPR_IMP, 6), 12, { A_TroopAttack }, &gStates[S_TROO_RUN1] },
    /* S_TROO_PAIN      */ { frame(rSPR_IMP, 7), 4, {}, &gStates[S_TROO_PAIN2] },
    /* S_TROO_PAIN2     */ { frame(rSPR_IMP, 7), 4, { A_Pain }, &gStates[S_TROO_RUN1] },
    /* S_TROO_DIE1      */ { frame(rSPR_IMP, 8), 16, {}, &gStates[S_TROO_DIE2] },
    /* S_TROO_DIE2      */ { frame(rSPR_IMP, 9), 16, { A_Scream }, &gStates[S_TROO_DIE3] },
    /* S_TROO_DIE3      */ { frame(rSPR_IMP, 10), 12, {}, &gStates[S_TROO_DIE4] },
    /* S_TROO_DIE4      */ { frame(rSPR_IMP, 11), 12, { A_Fall }, &gStates[S_TROO_DIE5] },
    /* S_TROO_DIE5      */ { frame(rSPR_IMP, 12), TIME_INF, {}, NULL_STATE },
    /* S_TROO_XDIE1     */ { frame(rSPR_IMP, 13), 8, {}, &gStates[S_TROO_XDIE2] },
    /* S_TROO_XDIE2     */ { frame(rSPR_IMP, 14), 12, { A_XScream }, &gStates[S_TROO_XDIE3] },
    /* S_TROO_XDIE3     */ { frame(rSPR_IMP, 15), 8, {}, &gStates[S_TROO_XDIE4] },
    /* S_TROO_XDIE4     */ { frame(rSPR_IMP, 16), 12, { A_Fall }, &gStates[S_TROO_XDIE5] },
    /* S_TROO_XDIE5     */ { frame(rSPR_IMP, 17), 8, {}, &gStates[S_TROO_XDIE6] },
    /* S_TROO_XDIE6     */ { frame(rSPR_IMP, 18), 12, {}, &gStates[S_TROO_XDIE7] },
    /* S_TROO_XDIE7     */ { frame(rSPR_IMP, 19), 8, {}, &gStates[S_TROO_XDIE8] },
    /* S_TROO_XDIE8     */ { frame(rSPR_IMP, 20), TIME_INF, {}, NULL_STATE },
    // rSPR_DEMON
    /* S_SARG_STND      */ { frame(rSPR_DEMON, 0), 20, { A_Look }, &gStates[S_SARG_STND2] },
    /* S_SARG_STND2     */ { frame(rSPR_DEMON, 1), 20, { A_Look }, &gStates[S_SARG_STND] },
    /* S_SARG_RUN1      */ { frame(rSPR_DEMON, 0), 4, { A_Chase }, &gStates[S_SARG_RUN2] },
    /* S_SARG_RUN2      */ { frame(rSPR_DEMON, 0), 4, { A_Chase }, &gStates[S_SARG_RUN3] },
    /* S_SARG_RUN3      */ { frame(rSPR_DEMON, 1), 4, { A_Chase }, &gStates[S_SARG_RUN4] },
    /* S_SARG_RUN4      */ { frame(rSPR_DEMON, 1), 4, { A_Chase }, &gStates[S_SARG_RUN5] },
    /* S_SARG_RUN5      */ { frame(rSPR_DEMON, 2), 4, { A_Chase }, &gStates[S_SARG_RUN6] },
    /* S_SARG_RUN6      */ { frame(rSPR_DEMON, 2), 4, { A_Chase }, &gStates[S_SARG_RUN7] },
    /* S_SARG_RUN7      */ { frame(rSPR_DEMON, 3), 4, { A_Chase }, &gStates[S_SARG_RUN8] },
    /* S_SARG_RUN8      */ { frame(rSPR_DEMON, 3), 4, { A_Chase }, &gStates[S_SARG_RUN1] },
    /* S_SARG_ATK1      */ { frame(rSPR_DEMON, 4), 16, { A_FaceTarget }, &gStates[S_SARG_ATK2] },
    /* S_SARG_ATK2      */ { frame(rSPR_DEMON, 5), 16, { A_FaceTarget }, &gStates[S_SARG_ATK3] },
    /* S_SARG_ATK3      */ { frame(rSPR_DEMON, 6), 16, { A_SargAttack }, &gStates[S_SARG_RUN1] },
    /* S_SARG_PAIN      */ { frame(rSPR_DEMON, 7), 4, {}, &gStates[S_SARG_PAIN2] },
    /* S_SARG_PAIN2     */ { frame(rSPR_DEMON, 7), 4, { A_Pain }, &gStates[S_SARG_RUN1] },
    /* S_SARG_DIE1      */ { frame(rSPR_DEMON, 8), 16, {}, &gStates[S_SARG_DIE2] },
    /* S_SARG_DIE2      */ { frame(rSPR_DEMON, 9), 16, { A_Scream }, &gStates[S_SARG_DIE3] },
    /* S_SARG_DIE3      */ { frame(rSPR_DEMON, 10), 8, {}, &gStates[S_SARG_DIE4] },
    /* S_SARG_DIE4      */ { frame(rSPR_DEMON, 11), 8, { A_Fall }, &gStates[S_SARG_DIE5] },
    /* S_SARG_DIE5      */ { frame(rSPR_DEMON, 12), 8, {}, &gStates[S_SARG_DIE6] },
    /* S_SARG_DIE6      */ { frame(rSPR_DEMON, 13), TIME_INF, {}, NULL_STATE },
    // rSPR_CACODEMON
    /* S_HEAD_STND      */ { frame(rSPR_CACODEMON, 0), 20, { A_Look }, &gStates[S_HEAD_STND] },
    /* S_HEAD_RUN1      */ { frame(rSPR_CACODEMON, 0), 4, { A_Chase }, &gStates[S_HEAD_RUN1] },
    /* S_HEAD_ATK1      */ { frame(rSPR_CACODEMON, 1), 8, { A_FaceTarget }, &gStates[S_HEAD_ATK2] },
    /* S_HEAD_ATK2      */ { frame(rSPR_CACODEMON, 2), 8, { A_FaceTarget }, &gStates[S_HEAD_ATK3] },
    /* S_HEAD_ATK3      */ { bright(rSPR_CACODEMON, 3), 12, { A_HeadAttack }, &gStates[S_HEAD_RUN1] },
    /* S_HEAD_PAIN      */ { frame(rSPR_CACODEMON, 4), 4, {}, &gStates[S_HEAD_PAIN2] },
    /* S_HEAD_PAIN2     */ { frame(rSPR_CACODEMON, 4), 8, { A_Pain }, &gStates[S_HEAD_PAIN3] },
    /* S_HEAD_PAIN3     */ { frame(rSPR_CACODEMON, 5), 12, {}, &gStates[S_HEAD_RUN1] },
    // rSPR_CACODIE
    /* S_HEAD_DIE1      */ { frame(rSPR_CACODIE, 0), 16, {}, &gStates[S_HEAD_DIE2] },
    /* S_HEAD_DIE2      */ { frame(rSPR_CACODIE, 1), 16, { A_Scream }, &gStates[S_HEAD_DIE3] },
    /* S_HEAD_DIE3      */ { frame(rSPR_CACODIE, 2), 16, {}, &gStates[S_HEAD_DIE4] },
    /* S_HEAD_DIE4      */ { frame(rSPR_CACODIE, 3), 16, {}, &gStates[S_HEAD_DIE5] },
    /* S_HEAD_DIE5      */ { frame(rSPR_CACODIE, 4), 16, { A_Fall }, &gStates[S_HEAD_DIE6] },
    // rSPR_CACOBDY
    /* S_HEAD_DIE6      */ { frame(rSPR_CACOBDY, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BARON
    /* S_BOSS_STND      */ { frame(rSPR_BARON, 0), 20, { A_Look }, &gStates[S_BOSS_STND2] },
    /* S_BOSS_STND2     */ { frame(rSPR_BARON, 1), 20, { A_Look }, &gStates[S_BOSS_STND] },
    /* S_BOSS_RUN1      */ { frame(rSPR_BARON, 0), 4, { A_Chase }, &gStates[S_BOSS_RUN2] },
    /* S_BOSS_RUN2      */ { frame(rSPR_BARON, 0), 8, { A_Chase }, &gStates[S_BOSS_RUN3] },
    /* S_BOSS_RUN3      */ { frame(rSPR_BARON, 1), 4, { A_Chase }, &gStates[S_BOSS_RUN4] },
    /* S_BOSS_RUN4      */ { frame(rSPR_BARON, 1), 8, { A_Chase }, &gStates[S_BOSS_RUN5] },
    /* S_BOSS_RUN5      */ { frame(rSPR_BARON, 2), 4, { A_Chase }, &gStates[S_BOSS_RUN6] },
    /* S_BOSS_RUN6      */ { frame(rSPR_BARON, 2), 8, { A_Chase }, &gStates[S_BOSS_RUN7] },
    /* S_BOSS_RUN7      */ { frame(rSPR_BARON, 3), 4, { A_Chase }, &gStates[S_BOSS_RUN8] },
    /* S_BOSS_RUN8      */ { frame(rSPR_BARON, 3), 8, { A_Chase }, &gStates[S_BOSS_RUN1] },
    // rSPR_BARONATK
    /* S_BOSS_ATK1      */ { frame(rSPR_BARONATK, 0), 16, { A_FaceTarget }, &gStates[S_BOSS_ATK2] },
    /* S_BOSS_ATK2      */ { frame(rSPR_BARONATK, 1), 16, { A_FaceTarget }, &gStates[S_BOSS_ATK3] },
    /* S_BOSS_ATK3      */ { frame(rSPR_BARONATK, 2), 16, { A_BruisAttack }, &gStates[S_BOSS_RUN1] },
    /* S_BOSS_PAIN      */ { frame(rSPR_BARONATK, 3), 4, {}, &gStates[S_BOSS_PAIN2] },
    /* S_BOSS_PAIN2     */ { frame(rSPR_BARONATK, 3), 4, { A_Pain }, &gStates[S_BOSS_RUN1] },
    // rSPR_BARONDIE
    /* S_BOSS_DIE1      */ { frame(rSPR_BARONDIE, 0), 16, {}, &gStates[S_BOSS_DIE2] },
    /* S_BOSS_DIE2      */ { frame(rSPR_BARONDIE, 1), 16, { A_Scream }, &gStates[S_BOSS_DIE3] },
    /* S_BOSS_DIE3      */ { frame(rSPR_BARONDIE, 2), 16, {}, &gStates[S_BOSS_DIE4] },
    /* S_BOSS_DIE4      */ { frame(rSPR_BARONDIE, 3), 16, { A_Fall }, &gStates[S_BOSS_DIE5] },
    /* S_BOSS_DIE5      */ { frame(rSPR_BARONDIE, 4), 16, {}, &gStates[S_BOSS_DIE6] },
    /* S_BOSS_DIE6      */ { frame(rSPR_BARONDIE, 5), 16, {}, &gStates[S_BOSS_DIE7] },
    // rSPR_BARONBDY
    /* S_BOSS_DIE7      */ { frame(rSPR_BARONBDY, 0), TIME_INF, { A_BossDeath }, NULL_STATE },
    // rSPR_LOSTSOUL
    /* S_SKULL_STND     */ { bright(rSPR_LOSTSOUL, 0), 20, { A_Look }, &gStates[S_SKULL_STND2] },
    /* S_SKULL_STND2    */ { bright(rSPR_LOSTSOUL, 1), 20, { A_Look }, &gStates[S_SKULL_STND] },
    /* S_SKULL_RUN1     */ { bright(rSPR_LOSTSOUL, 0), 12, { A_Chase }, &gStates[S_SKULL_RUN2] },
    /* S_SKULL_RUN2     */ { bright(rSPR_LOSTSOUL, 1), 12, { A_Chase }, &gStates[S_SKULL_RUN1] },
    /* S_SKULL_ATK1     */ { bright(rSPR_LOSTSOUL, 2), 20, { A_FaceTarget }, &gStates[S_SKULL_ATK2] },
    /* S_SKULL_ATK2     */ { bright(rSPR_LOSTSOUL, 3), 8, { A_SkullAttack }, &gStates[S_SKULL_ATK3] },
    /* S_SKULL_ATK3     */ { bright(rSPR_LOSTSOUL, 2), 8, {}, &gStates[S_SKULL_ATK4] },
    /* S_SKULL_ATK4     */ { bright(rSPR_LOSTSOUL, 3), 8, {}, &gStates[S_SKULL_ATK3] },
    /* S_SKULL_PAIN     */ { bright(rSPR_LOSTSOUL, 4), 4, {}, &gStates[S_SKULL_PAIN2] },
    /* S_SKULL_PAIN2    */ { bright(rSPR_LOSTSOUL, 4), 8, { A_Pain }, &gStates[S_SKULL_RUN1] },
    /* S_SKULL_DIE1     */ { bright(rSPR_LOSTSOUL, 5), 12, {}, &gStates[S_SKULL_DIE2] },
    /* S_SKULL_DIE2     */ { bright(rSPR_LOSTSOUL, 6), 12, { A_Scream }, &gStates[S_SKULL_DIE3] },
    /* S_SKULL_DIE3     */ { bright(rSPR_LOSTSOUL, 7), 12, {}, &gStates[S_SKULL_DIE4] },
    /* S_SKULL_DIE4     */ { bright(rSPR_LOSTSOUL, 8), 12, { A_Fall }, &gStates[S_SKULL_DIE5] },
    /* S_SKULL_DIE5     */ { frame(rSPR_LOSTSOUL, 9), 12, {}, &gStates[S_SKULL_DIE6] },
    /* S_SKULL_DIE6     */ { frame(rSPR_LOSTSOUL, 10), 12, {}, NULL_STATE },
    // rSPR_GREENARMOR
    /* S_ARM1           */ { frame(rSPR_GREENARMOR, 0), 12, {}, &gStates[S_ARM1A] },
    /* S_ARM1A          */ { bright(rSPR_GREENARMOR, 1), 12, {}, &gStates[S_ARM1] },
    // rSPR_BLUEARMOR
    /* S_ARM2           */ { frame(rSPR_BLUEARMOR, 0), 12, {}, &gStates[S_ARM2A] },
    /* S_ARM2A          */ { bright(rSPR_BLUEARMOR, 1), 12, {}, &gStates[S_ARM2] },
    // rSPR_BARREL
    /* S_BAR1           */ { frame(rSPR_BARREL, 0), 12, {}, &gStates[S_BAR2] },
    /* S_BAR2           */ { frame(rSPR_BARREL, 1), 12, {}, &gStates[S_BAR1] },
    /* S_BEXP           */ { bright(rSPR_BARREL, 2), 8, {}, &gStates[S_BEXP2] },
    /* S_BEXP2          */ { bright(rSPR_BARREL, 3), 12, { A_Scream }, &gStates[S_BEXP3] },
    /* S_BEXP3          */ { bright(rSPR_BARREL, 4), 12, {}, &gStates[S_BEXP4] },
    /* S_BEXP4          */ { bright(rSPR_BARREL, 5), 20, { A_Explode }, &gStates[S_BEXP5] },
    /* S_BEXP5          */ { bright(rSPR_BARREL, 6), 20, {}, NULL_STATE },
    // rSPR_FIRECAN
    /* S_BBAR1          */ { bright(rSPR_FIRECAN, 0), 8, {}, &gStates[S_BBAR2] },
    /* S_BBAR2          */ { bright(rSPR_FIRECAN, 1), 8, {}, &gStates[S_BBAR3] },
    /* S_BBAR3          */ { bright(rSPR_FIRECAN, 2), 8, {}, &gStates[S_BBAR1] },
    // rSPR_HEALTHBONUS
    /* S_BON1           */ { frame(rSPR_HEALTHBONUS, 0), 12, {}, &gStates[S_BON1A] },
    /* S_BON1A          */ { frame(rSPR_HEALTHBONUS, 1), 12, {}, &gStates[S_BON1B] },
    /* S_BON1B          */ { frame(rSPR_HEALTHBONUS, 2), 12, {}, &gStates[S_BON1C] },
    /* S_BON1C          */ { frame(rSPR_HEALTHBONUS, 3), 12, {}, &gStates[S_BON1D] },
    /* S_BON1D          */ { frame(rSPR_HEALTHBONUS, 2), 12, {}, &gStates[S_BON1E] },
    /* S_BON1E          */ { frame(rSPR_HEALTHBONUS, 1), 12, {}, &gStates[S_BON1] },
    // rSPR_ARMORBONUS
    /* S_BON2           */ { frame(rSPR_ARMORBONUS, 0), 12, {}, &gStates[S_BON2A] },
    /* S_BON2A          */ { frame(rSPR_ARMORBONUS, 1), 12, {}, &gStates[S_BON2B] },
    /* S_BON2B          */ { frame(rSPR_ARMORBONUS, 2), 12, {}, &gStates[S_BON2C] },
    /* S_BON2C          */ { frame(rSPR_ARMORBONUS, 3), 12, {}, &gStates[S_BON2D] },
    /* S_BON2D          */ { frame(rSPR_ARMORBONUS, 2), 12, {}, &gStates[S_BON2E] },
    /* S_BON2E          */ { frame(rSPR_ARMORBONUS, 1), 12, {}, &gStates[S_BON2] },
    // rSPR_BLUEKEYCARD
    /* S_BKEY           */ { frame(rSPR_BLUEKEYCARD, 0), 20, {}, &gStates[S_BKEY2] },
    /* S_BKEY2          */ { bright(rSPR_BLUEKEYCARD, 1), 20, {}, &gStates[S_BKEY] },
    // rSPR_REDKEYCARD
    /* S_RKEY           */ { frame(rSPR_REDKEYCARD, 0), 20, {}, &gStates[S_RKEY2] },
    /* S_RKEY2          */ { bright(rSPR_REDKEYCARD, 1), 20, {}, &gStates[S_RKEY] },
    // rSPR_YELLOWKEYCARD
    /* S_YKEY           */ { frame(rSPR_YELLOWKEYCARD, 0), 20, {}, &gStates[S_YKEY2] },
    /* S_YKEY2          */ { bright(rSPR_YELLOWKEYCARD, 1), 20, {}, &gStates[S_YKEY] },
    // rSPR_BLUESKULLKEY
    /* S_BSKULL         */ { frame(rSPR_BLUESKULLKEY, 0), 20, {}, &gStates[S_BSKULL2] },
    /* S_BSKULL2        */ { bright(rSPR_BLUESKULLKEY, 1), 20, {}, &gStates[S_BSKULL] },
    // rSPR_REDSKULLKEY
    /* S_RSKULL         */ { frame(rSPR_REDSKULLKEY, 0), 20, {}, &gStates[S_RSKULL2] },
    /* S_RSKULL2        */ { bright(rSPR_REDSKULLKEY, 1), 20, {}, &gStates[S_RSKULL] },
    // rSPR_YELLOWSKULLKEY
    /* S_YSKULL         */ { frame(rSPR_YELLOWSKULLKEY, 0), 20, {}, &gStates[S_YSKULL2] },
    /* S_YSKULL2        */ { bright(rSPR_YELLOWSKULLKEY, 1), 20, {}, &gStates[S_YSKULL] },
    // rSPR_STIMPACK
    /* S_STIM           */ { frame(rSPR_STIMPACK, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_MEDIKIT
    /* S_MEDI           */ { frame(rSPR_MEDIKIT, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_SOULSPHERE
    /* S_SOUL           */ { bright(rSPR_SOULSPHERE, 0), 12, {}, &gStates[S_SOUL2] },
    /* S_SOUL2          */ { bright(rSPR_SOULSPHERE, 1), 12, {}, &gStates[S_SOUL3] },
    /* S_SOUL3          */ { bright(rSPR_SOULSPHERE, 2), 12, {}, &gStates[S_SOUL4] },
    /* S_SOUL4          */ { bright(rSPR_SOULSPHERE, 3), 12, {}, &gStates[S_SOUL5] },
    /* S_SOUL5          */ { bright(rSPR_SOULSPHERE, 2), 12, {}, &gStates[S_SOUL6] },
    /* S_SOUL6          */ { bright(rSPR_SOULSPHERE, 1), 12, {}, &gStates[S_SOUL] },
    // rSPR_INVULNERABILITY
    /* S_PINV           */ { bright(rSPR_INVULNERABILITY, 0), 12, {}, &gStates[S_PINV2] },
    /* S_PINV2          */ { bright(rSPR_INVULNERABILITY, 1), 12, {}, &gStates[S_PINV3] },
    /* S_PINV3          */ { bright(rSPR_INVULNERABILITY, 2), 12, {}, &gStates[S_PINV4] },
    /* S_PINV4          */ { bright(rSPR_INVULNERABILITY, 3), 12, {}, &gStates[S_PINV] },
    // rSPR_BERZERKER
    /* S_PSTR           */ { bright(rSPR_BERZERKER, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_INVISIBILITY
    /* S_PINS           */ { bright(rSPR_INVISIBILITY, 0), 12, {}, &gStates[S_PINS2] },
    /* S_PINS2          */ { bright(rSPR_INVISIBILITY, 1), 12, {}, &gStates[S_PINS3] },
    /* S_PINS3          */ { bright(rSPR_INVISIBILITY, 2), 12, {}, &gStates[S_PINS4] },
    /* S_PINS4          */ { bright(rSPR_INVISIBILITY, 3), 12, {}, &gStates[S_PINS] },
    // rSPR_RADIATIONSUIT
    /* S_SUIT           */ { bright(rSPR_RADIATIONSUIT, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_COMPUTERMAP
    /* S_PMAP           */ { bright(rSPR_COMPUTERMAP, 0), 12, {}, &gStates[S_PMAP2] },
    /* S_PMAP2          */ { bright(rSPR_COMPUTERMAP, 1), 12, {}, &gStates[S_PMAP3] },
    /* S_PMAP3          */ { bright(rSPR_COMPUTERMAP, 2), 12, {}, &gStates[S_PMAP4] },
    /* S_PMAP4          */ { bright(rSPR_COMPUTERMAP, 3), 12, {}, &gStates[S_PMAP5] },
    /* S_PMAP5          */ { bright(rSPR_COMPUTERMAP, 2), 12, {}, &gStates[S_PMAP6] },
    /* S_PMAP6          */ { bright(rSPR_COMPUTERMAP, 1), 12, {}, &gStates[S_PMAP] },
    // rSPR_IRGOGGLES
    /* S_PVIS           */ { bright(rSPR_IRGOGGLES, 0), 12, {}, &gStates[S_PVIS2] },
    /* S_PVIS2          */ { frame(rSPR_IRGOGGLES, 1), 12, {}, &gStates[S_PVIS] },
    // rSPR_CLIP
    /* S_CLIP           */ { frame(rSPR_CLIP, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BOXAMMO
    /* S_AMMO           */ { frame(rSPR_BOXAMMO, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_ROCKET
    /* S_ROCK           */ { frame(rSPR_ROCKET, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BOXROCKETS
    /* S_BROK           */ { frame(rSPR_BOXROCKETS, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_CELL
    /* S_CELL           */ { frame(rSPR_CELL, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_CELLPACK
    /* S_CELP           */ { frame(rSPR_CELLPACK, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_SHELLS
    /* S_SHEL           */ { frame(rSPR_SHELLS, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BOXSHELLS
    /* S_SBOX           */ { frame(rSPR_BOXSHELLS, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BACKPACK
    /* S_BPAK           */ { frame(rSPR_BACKPACK, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BFG9000
    /* S_BFUG           */ { frame(rSPR_BFG9000, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_CHAINGUN
    /* S_MGUN           */ { frame(rSPR_CHAINGUN, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_CHAINSAW
    /* S_CSAW           */ { frame(rSPR_CHAINSAW, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_ROCKETLAUNCHER
    /* S_LAUN           */ { frame(rSPR_ROCKETLAUNCHER, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_PLASMARIFLE
    /* S_PLAS           */ { frame(rSPR_PLASMARIFLE, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_SHOTGUN
    /* S_SHOT           */ { frame(rSPR_SHOTGUN, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_LIGHTCOLUMN
    /* S_COLU           */ { bright(rSPR_LIGHTCOLUMN, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_SMALLSTAL
    /* S_STALAG         */ { frame(rSPR_SMALLSTAL, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_OURHERO
    /* S_DEADTORSO      */ { frame(rSPR_OURHERO, 13), TIME_INF, {}, NULL_STATE },
    /* S_DEADBOTTOM     */ { frame(rSPR_OURHERO, 18), TIME_INF, {}, NULL_STATE },
    // rSPR_FIVESKULLPOLE
    /* S_HEADSONSTICK   */ { frame(rSPR_FIVESKULLPOLE, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_POOLBLOOD
    /* S_GIBS           */ { frame(rSPR_POOLBLOOD, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_TALLSKULLPOLE
    /* S_HEADONASTICK   */ { frame(rSPR_TALLSKULLPOLE, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_BODYPOLE
    /* S_DEADSTICK      */ { frame(rSPR_BODYPOLE, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_HANGINGRUMP
    /* S_MEAT5          */ { frame(rSPR_HANGINGRUMP, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_LARGESTAL
    /* S_STALAGTITE     */ { frame(rSPR_LARGESTAL, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_SHORTGREENPILLAR
    /* S_SHRTGRNCOL     */ { frame(rSPR_SHORTGREENPILLAR, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_SHORTREDPILLAR
    /* S_SHRTREDCOL     */ { frame(rSPR_SHORTREDPILLAR, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_CANDLE
    /* S_CANDLESTIK     */ { bright(rSPR_CANDLE, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_CANDLEABRA
    /* S_CANDELABRA     */ { bright(rSPR_CANDLEABRA, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_MEDDEADTREE
    /* S_TORCHTREE      */ { frame(rSPR_MEDDEADTREE, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_TECHPILLAR
    /* S_TECHPILLAR     */ { frame(rSPR_TECHPILLAR, 0), TIME_INF, {}, NULL_STATE },
    // rSPR_FLAMINGSKULLS
    /* S_FLOATSKULL     */ { bright(rSPR_FLAMINGSKULLS, 0), 12, {}, &gStates[S_FLOATSKULL2] },
    /* S_FLOATSKULL2    */ { bright(rSPR_FLAMINGSKULLS, 1), 12, {}, &gStates[S_FLOATSKULL3] },
    /* S_FLOATSKULL3    */ { bright(rSPR_FLAMINGSKULLS, 2), 12, {}, &gStates[S_FLOATSKULL] },
    // rSPR_BLUETORCH
    /* S_BTORCHSHRT     */ { bright(rSPR_BLUETORCH, 0), 8, {}, &gStates[S_BTORCHSHRT2] },
    /* S_BTORCHSHRT2    */ { bright(rSPR_BLUETORCH, 1), 8, {}, &gStates[S_BTORCHSHRT3] },
    /* S_BTORCHSHRT3    */ { bright(rSPR_BLUETORCH, 2), 8, {}, &gStates[S_BTORCHSHRT4] },
    /* S_BTORCHSHRT4    */ { bright(rSPR_BLUETORCH, 3), 8, {}, &gStates[S_BTORCHSHRT] },
    // rSPR_GREENTORCH
    /* S_GTORCHSHRT     */ { bright(rSPR_GREENTORCH, 0), 8, {}, &gStates[S_GTORCHSHRT2] },
    /* S_GTORCHSHRT2    */ { bright(rSPR_GREENTORCH, 1), 8, {}, &gStates[S_GTORCHSHRT3] },
    /* S_GTORCHSHRT3    */ { bright(rSPR_GREENTORCH, 2), 8, {}, &gStates[S_GTORCHSHRT4] },
    /* S_GTORCHSHRT4    */ { bright(rSPR_GREENTORCH, 3), 8, {}, &gStates[S_GTORCHSHRT] },
    // rSPR_REDTORCH
    /* S_RTORCHSHRT     */ { bright(rSPR_REDTORCH, 0), 8, {}, &gStates[S_RTORCHSHRT2] },
    /* S_RTORCHSHRT2    */ { bright(rSPR_REDTORCH, 1), 8, {}, &gStates[S_RTORCHSHRT3] },
    /* S_RTORCHSHRT3    */ { bright(rSPR_REDTORCH, 2), 8, {}, &gStates[S_RTORCHSHRT4] },
    /* S_RTORCHSHRT4    */ { bright(rSPR_REDTORCH, 3), 8, {}, &gStates[S_RTORCHSHRT] },
};
