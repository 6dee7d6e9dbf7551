// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Things/Player.h"

#include <cstdint>

struct mobj_t;
struct sector_t;
struct state_t;

// Player weapons: two overlays (the weapon and its muzzle flash) run weapon states; their actions raise,
// lower and fire the weapons, use ammunition and switch weapons when it runs out

static constexpr int32_t WEAPONTOP = 32;        // WeaponY of a raised weapon (pixels)
static constexpr int32_t WEAPONBOTTOM = 128;    // WeaponY of a lowered weapon
static constexpr int32_t RAISESPEED = 18;
static constexpr int32_t LOWERSPEED = 18;
static constexpr uint32_t BFGCELLS = 40;    // Cells per BFG shot

// The thing whose noise is being spread
extern mobj_t* gpSoundTarget;

// The actions of the weapon overlay states
void A_WeaponReady(player_t& player, pspdef_t& psp) noexcept;
void A_ReFire(player_t& player, pspdef_t& psp) noexcept;
void A_Lower(player_t& player, pspdef_t& psp) noexcept;
void A_Raise(player_t& player, pspdef_t& psp) noexcept;
void A_GunFlash(player_t& player, pspdef_t& psp) noexcept;
void A_Punch(player_t& player, pspdef_t& psp) noexcept;
void A_Saw(player_t& player, pspdef_t& psp) noexcept;
void A_FirePistol(player_t& player, pspdef_t& psp) noexcept;
void A_FireShotgun(player_t& player, pspdef_t& psp) noexcept;
void A_CockSgun(player_t& player, pspdef_t& psp) noexcept;
void A_FireCGun(player_t& player, pspdef_t& psp) noexcept;
void A_FireMissile(player_t& player, pspdef_t& psp) noexcept;
void A_FirePlasma(player_t& player, pspdef_t& psp) noexcept;
void A_FireBFG(player_t& player, pspdef_t& psp) noexcept;
void A_BFGsound(player_t& player, pspdef_t& psp) noexcept;
void A_Light0(player_t& player, pspdef_t& psp) noexcept;
void A_Light1(player_t& player, pspdef_t& psp) noexcept;
void A_Light2(player_t& player, pspdef_t& psp) noexcept;

// The BFG ball's explosion: 40 rays from the shooter hurt what they find
void A_BFGSpray(mobj_t& mo) noexcept;

// At spawn: both overlays off, then the ready weapon is brought up
void SetupPSprites(player_t& player) noexcept;

// Advances both overlays one tick
void MovePSprites(player_t& player) noexcept;

// Enters a state on one overlay; zero-time states are passed through in the same tick
void SetPlayerSprite(player_t& player, psprnum_e position, const state_t* pState) noexcept;

// Starts raising the pending weapon
void BringUpWeapon(player_t& player) noexcept;

// Starts lowering the ready weapon (on death)
void LowerPlayerWeapon(player_t& player) noexcept;

// True if the ready weapon can fire; otherwise picks another weapon and starts lowering
bool CheckAmmo(player_t& player) noexcept;

// Starts the attack animation and alerts the monsters that hear it
void FireWeapon(player_t& player) noexcept;

// Spreads the player's noise from his sector through open lines; a second sound-blocking line stops it
void NoiseAlert(player_t& player) noexcept;
void RecursiveSound(sector_t& sec, uint32_t soundblocks) noexcept;
