#pragma once

struct mobj_t;
struct player_t;
struct pspdef_t;

// Player weapons: the actions of the weapon overlay states, and the BFG's spray
void A_WeaponReady(player_t& player, pspdef_t& psp) noexcept;
void A_ReFire(player_t& player, pspdef_t& psp) noexcept;
void A_Lower(player_t& player, pspdef_t& psp) noexcept;
void A_Raise(player_t& player, pspdef_t& psp) noexcept;
void A_Punch(player_t& player, pspdef_t& psp) noexcept;
void A_Saw(player_t& player, pspdef_t& psp) noexcept;
void A_FirePistol(player_t& player, pspdef_t& psp) noexcept;
void A_FireShotgun(player_t& player, pspdef_t& psp) noexcept;
void A_FireCGun(player_t& player, pspdef_t& psp) noexcept;
void A_GunFlash(player_t& player, pspdef_t& psp) noexcept;
void A_FireMissile(player_t& player, pspdef_t& psp) noexcept;
void A_FirePlasma(player_t& player, pspdef_t& psp) noexcept;
void A_BFGsound(player_t& player, pspdef_t& psp) noexcept;
void A_FireBFG(player_t& player, pspdef_t& psp) noexcept;
void A_Light0(player_t& player, pspdef_t& psp) noexcept;
void A_Light1(player_t& player, pspdef_t& psp) noexcept;
void A_Light2(player_t& player, pspdef_t& psp) noexcept;
void A_BFGSpray(mobj_t& mo) noexcept;

// At spawn: both overlays off, then the ready weapon is brought up
void SetupPSprites(player_t& player) noexcept;

// Once per tick: runs the weapon overlays' state countdowns and brings a pending weapon up
void MovePSprites(player_t& player) noexcept;
