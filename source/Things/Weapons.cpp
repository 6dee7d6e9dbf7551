#include "Weapons.h"

#include "MapObj.h"
#include "Player.h"

// Weapons do not act yet: every action leaves the player and the overlay as they are.
void A_WeaponReady(player_t&, pspdef_t&) noexcept {}
void A_ReFire(player_t&, pspdef_t&) noexcept {}
void A_Lower(player_t&, pspdef_t&) noexcept {}
void A_Raise(player_t&, pspdef_t&) noexcept {}
void A_Punch(player_t&, pspdef_t&) noexcept {}
void A_Saw(player_t&, pspdef_t&) noexcept {}
void A_FirePistol(player_t&, pspdef_t&) noexcept {}
void A_FireShotgun(player_t&, pspdef_t&) noexcept {}
void A_FireCGun(player_t&, pspdef_t&) noexcept {}
void A_GunFlash(player_t&, pspdef_t&) noexcept {}
void A_FireMissile(player_t&, pspdef_t&) noexcept {}
void A_FirePlasma(player_t&, pspdef_t&) noexcept {}
void A_BFGsound(player_t&, pspdef_t&) noexcept {}
void A_FireBFG(player_t&, pspdef_t&) noexcept {}
void A_Light0(player_t&, pspdef_t&) noexcept {}
void A_Light1(player_t&, pspdef_t&) noexcept {}
void A_Light2(player_t&, pspdef_t&) noexcept {}
void A_BFGSpray(mobj_t&) noexcept {}
void SetupPSprites(player_t&) noexcept {}
void MovePSprites(player_t&) noexcept {}
