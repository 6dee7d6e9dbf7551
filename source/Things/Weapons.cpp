// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Weapons.h"

#include "Things/Info.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"
#include "Things/Pickups.h"
#include "Things/Shoot.h"
#include "Things/States.h"
#include "Audio/Audio.h"
#include "Audio/Sound.h"
#include "Base/Random.h"
#include "Base/Tables.h"
#include "Config/Controls.h"
#include "World/Game.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"

// Runs the player's weapon as a chain of states on two overlays, and lets the actions of those
// states fire, switch weapons and make noise. MovePSprites counts the states down each tick;
// SetPlayerSprite enters a state and calls its action, which may enter another state in turn. The
// ready action starts an attack or a change of weapon, the lowering action swaps in the pending
// weapon at the bottom, and the raising action leads back to the ready state. Attacks report their
// victim through the global gpLineTarget, so it has to be read straight after the call that aims.
mobj_t* gpSoundTarget;

// This table and the ones below are indexed by weapontype_e, so their entries must keep the order
// of that enum.
static constexpr statenum_t WEAPON_UP_STATES[NUMWEAPONS] = { S_PUNCHUP,   S_PISTOLUP, S_SGUNUP, S_CHAINUP,
                                                             S_MISSILEUP, S_PLASMAUP, S_BFGUP,  S_SAWUP };

static constexpr statenum_t WEAPON_DOWN_STATES[NUMWEAPONS] = { S_PUNCHDOWN,   S_PISTOLDOWN, S_SGUNDOWN, S_CHAINDOWN,
                                                               S_MISSILEDOWN, S_PLASMADOWN, S_BFGDOWN,  S_SAWDOWN };

static constexpr statenum_t WEAPON_READY_STATES[NUMWEAPONS] = { S_PUNCH,   S_PISTOL, S_SGUN, S_CHAIN,
                                                                S_MISSILE, S_PLASMA, S_BFG,  S_SAW };

// FireWeapon enters the attack here; the actions of the states that follow do the shooting and
// take the ammunition.
static constexpr statenum_t WEAPON_ATTACK_STATES[NUMWEAPONS] = { S_PUNCH1,   S_PISTOL1, S_SGUN2, S_CHAIN1,
                                                                 S_MISSILE1, S_PLASMA1, S_BFG1,  S_SAW1 };

// S_NULL: the weapon has no flash
static constexpr statenum_t WEAPON_FLASH_STATES[NUMWEAPONS] = { S_NULL,        S_PISTOLFLASH,   S_SGUNFLASH1,
                                                                S_CHAINFLASH1, S_MISSILEFLASH1, S_PLASMAFLASH1,
                                                                S_BFGFLASH1,   S_NULL };

static constexpr angle_t ANG90_BY_20 = 53687091;
static constexpr angle_t ANG90_BY_21 = 51130563;

// A weapon number read from the player record, kept inside the tables
static weapontype_e validWeapon(const weapontype_e weapon) noexcept {
    // A number outside the tables falls back to the fist, which needs no ammunition.
    return (weapon < NUMWEAPONS) ? weapon : wp_fist;
}

// S_NULL becomes a null pointer, which SetPlayerSprite takes as the order to switch the overlay
// off.
static const state_t* stateOrNull(const statenum_t state) noexcept {
    return (state == S_NULL) ? nullptr : &gStates[state];
}

// The attack control doesn't count while the options menu is active, so a press meant for the menu
// fires nothing.
static bool isAttackHeld(const player_t& player) noexcept {
    return Controls::GameActions::areActive(Controls::GameActions::ATTACK) && (!player.isOptionsMenuActive());
}

// Loops until the overlay rests in a state with a non-zero time or is switched off. An action may
// call this again for the same overlay, so after each action the loop goes by what psp holds, not
// by pState.
void SetPlayerSprite(player_t& player, const psprnum_e position, const state_t* pState) noexcept {
    pspdef_t& psp = player.psprites[position];

    for (;;) {
        if (!pState) {
            // An overlay that is off has a null state and an infinite time; MovePSprites skips it
            // on either sign.
            psp.StatePtr = nullptr;
            psp.Time = TIME_INF;
            return;
        }

        // State and time are stored before the action runs, because actions look at psp.StatePtr
        // and may replace both.
        psp.StatePtr = pState;
        psp.Time = pState->Time;

        if (pState->pspAction) {
            pState->pspAction(player, psp);

            // The action switched this overlay off, so there is no next state to follow.
            if (!psp.StatePtr)
                return;
        }

        if (psp.Time != 0)
            return;

        // Taken from psp and not from pState, since the action may have moved the overlay to
        // another state.
        pState = psp.StatePtr->nextstate;
    }
}

void MovePSprites(player_t& player) noexcept {
    for (uint32_t i = 0; i < NUMPSPRITES; ++i) {
        pspdef_t& psp = player.psprites[i];

        if ((!psp.StatePtr) || (psp.Time == TIME_INF))
            continue;

        // A state with time 3 is counted down to 2, then to 1, and left on the third tick, so it
        // lasts exactly its time.
        if (psp.Time >= 2) {
            psp.Time -= 1;
        } else {
            SetPlayerSprite(player, (psprnum_e) i, psp.StatePtr->nextstate);
        }
    }

    // Copied after both overlays have advanced, so the flash stays on the weapon as it bobs, rises
    // or sinks.
    player.psprites[ps_flash].WeaponX = player.psprites[ps_weapon].WeaponX;
    player.psprites[ps_flash].WeaponY = player.psprites[ps_weapon].WeaponY;
}

void BringUpWeapon(player_t& player) noexcept {
    // Nothing pending: the ready weapon comes up again
    if (player.pendingweapon >= NUMWEAPONS) {
        player.pendingweapon = validWeapon(player.readyweapon);
    }

    if ((player.pendingweapon == wp_chainsaw) && player.mo) {
        S_StartSound(&player.mo->x, sfx_sawup);
    }

    // A_Raise only subtracts from WeaponY, so the climb has to start from the bottom before the
    // first raising state is entered.
    player.psprites[ps_weapon].WeaponY = WEAPONBOTTOM;
    const weapontype_e weapon = player.pendingweapon;
    // Cleared before the state is entered; a weapon left pending would make A_WeaponReady lower
    // the new weapon again.
    player.pendingweapon = wp_nochange;
    SetPlayerSprite(player, ps_weapon, &gStates[WEAPON_UP_STATES[weapon]]);
}

void SetupPSprites(player_t& player) noexcept {
    for (pspdef_t& psp : player.psprites) {
        psp.StatePtr = nullptr;
        psp.Time = TIME_INF;
    }

    // With the ready weapon made pending, the spawn goes through the same raising path as a change
    // of weapon.
    player.pendingweapon = player.readyweapon;
    BringUpWeapon(player);
}

void LowerPlayerWeapon(player_t& player) noexcept {
    SetPlayerSprite(player, ps_weapon, &gStates[WEAPON_DOWN_STATES[validWeapon(player.readyweapon)]]);
}

// The ready weapon needs 1 round, or BFGCELLS for the BFG. If it has too few, the first usable
// weapon in the fixed order below becomes pending and the lowering starts at once, so on false the
// caller must not change the weapon overlay further.
bool CheckAmmo(player_t& player) noexcept {
    const weapontype_e ready = validWeapon(player.readyweapon);
    const ammotype_e ammo = gWeaponAmmos[ready];

    if (ammo == am_noammo)
        return true;

    // With 39 cells the BFG can't fire, but the plasma gun, which comes first in the search, still
    // can.
    const uint32_t needed = (ready == wp_bfg) ? BFGCELLS : 1;

    if (player.ammo[ammo] >= needed)
        return true;

    const bool* const owned = player.weaponowned;
    const uint32_t* const count = player.ammo;

    if (owned[wp_plasma] && (count[am_cell] > 0)) {
        player.pendingweapon = wp_plasma;
    } else if (owned[wp_chaingun] && (count[am_clip] > 0)) {
        player.pendingweapon = wp_chaingun;
    } else if (owned[wp_shotgun] && (count[am_shell] > 0)) {
        player.pendingweapon = wp_shotgun;
    } else if (count[am_clip] > 0) {
        // Ownership of the pistol isn't checked, only its ammunition.
        player.pendingweapon = wp_pistol;
    } else if (owned[wp_chainsaw]) {
        player.pendingweapon = wp_chainsaw;
    } else if (owned[wp_missile] && (count[am_misl] > 0)) {
        player.pendingweapon = wp_missile;
    } else if (owned[wp_bfg] && (count[am_cell] >= BFGCELLS)) {
        player.pendingweapon = wp_bfg;
    } else {
        player.pendingweapon = wp_fist;
    }

    SetPlayerSprite(player, ps_weapon, &gStates[WEAPON_DOWN_STATES[ready]]);
    return false;
}

// Floods depth first through two-sided lines. A sector's soundtraversed is 1 when it was reached
// without crossing a sound-blocking line and 2 when one was crossed.
void RecursiveSound(sector_t& sec, const uint32_t soundblocks) noexcept {
    // A sector is visited again in the same flood only by a better path: one marked 2 is redone
    // when reached with no block, since the sound can then pass one more blocking line from there.
    if ((sec.validcount == gValidCount) && (sec.soundtraversed <= soundblocks + 1))
        return;

    // Marked before the recursion; neighbours lead back here, and the mark is what ends the loop.
    sec.validcount = gValidCount;
    sec.soundtraversed = soundblocks + 1;
    sec.soundtarget = gpSoundTarget;

    for (uint32_t i = 0; i < sec.linecount; ++i) {
        const line_t& line = *sec.lines[i];
        sector_t* const pBack = line.backsector;

        if (!pBack)
            continue;

        sector_t* const pFront = line.frontsector;

        // No gap is left between the higher floor and the lower ceiling, as at a closed door, so
        // no sound passes.
        if ((pFront->floorheight >= pBack->ceilingheight) || (pBack->floorheight >= pFront->ceilingheight))
            continue;

        sector_t& other = (pFront == &sec) ? *pBack : *pFront;

        if (line.flags & ML_SOUNDBLOCK) {
            // One blocking line is let through by raising the count to 1; at the second the sound
            // ends.
            if (soundblocks == 0) {
                RecursiveSound(other, 1);
            }
        } else {
            RecursiveSound(other, soundblocks);
        }
    }
}

void NoiseAlert(player_t& player) noexcept {
    if (!player.mo)
        return;

    sector_t* const pSector = player.mo->subsector->sector;

    // Firing again from the same sector starts no new flood.
    if (pSector == player.lastsoundsector)
        return;

    // A new count makes the marks of all earlier floods stale without clearing the sectors.
    gValidCount += 1;
    player.lastsoundsector = pSector;
    gpSoundTarget = player.mo;
    RecursiveSound(*pSector, 0);
}

void FireWeapon(player_t& player) noexcept {
    if (player.mo) {
        SetMObjState(*player.mo, &gStates[S_PLAY_ATK1]);
    }

    pspdef_t& weapon = player.psprites[ps_weapon];
    // Removes the bob, so that the attack starts from the centred, fully raised position.
    weapon.WeaponX = 0;
    weapon.WeaponY = WEAPONTOP;
    SetPlayerSprite(player, ps_weapon, &gStates[WEAPON_ATTACK_STATES[validWeapon(player.readyweapon)]]);
    NoiseAlert(player);
}

void A_WeaponReady(player_t& player, pspdef_t& psp) noexcept {
    const weapontype_e ready = validWeapon(player.readyweapon);

    // The sound is started only in S_SAW itself, not in other states that may share this action.
    if ((ready == wp_chainsaw) && (psp.StatePtr == &gStates[S_SAW]) && player.mo) {
        S_StartSound(&player.mo->x, sfx_sawidl);
        Audio::stopAllInstancesOfSound(sfx_sawful);
    }

    // Tested before the trigger, so a pending change or death wins over a held attack.
    if ((player.pendingweapon != wp_nochange) || (player.health == 0)) {
        SetPlayerSprite(player, ps_weapon, &gStates[WEAPON_DOWN_STATES[ready]]);
        return;
    }

    if (isAttackHeld(player)) {
        if (CheckAmmo(player)) {
            FireWeapon(player);
        }

        // Either way the overlay has already entered another state; the bob below would shift the
        // position that FireWeapon has just set.
        return;
    }

    // The fraction is dropped before multiplying, which keeps the product small and gives whole
    // pixels. The sideways swing repeats every 128 ticks and the vertical one every 64.
    const int32_t bob = player.bob >> FRACBITS;
    psp.WeaponX = (bob * gFineCosine[(gTotalGameTicks & 127) * 64]) >> FRACBITS;
    psp.WeaponY = ((bob * gFineSine[(gTotalGameTicks & 63) * 64]) >> FRACBITS) + WEAPONTOP;
}

// Decides at the end of an attack whether to fire again. The refire flag set here makes gunShot
// spread its bullets; letting go clears it, so the next single shot is exact.
void A_ReFire(player_t& player, pspdef_t&) noexcept {
    if (isAttackHeld(player) && (player.pendingweapon == wp_nochange) && (player.health != 0)) {
        player.refire = true;

        if (CheckAmmo(player)) {
            FireWeapon(player);
        }
    } else {
        player.refire = false;
        // The result isn't needed: the call is made for its side effect of switching away from an
        // empty weapon.
        CheckAmmo(player);
    }
}

void A_Lower(player_t& player, pspdef_t& psp) noexcept {
    if (player.readyweapon == wp_chainsaw) {
        Audio::stopAllInstancesOfSound(sfx_sawful);
    }

    // From 32, steps of 18 give 50, 68, 86, 104, 122 and 140, so the sixth step passes 128 and the
    // swap follows.
    psp.WeaponY += LOWERSPEED;

    // A dead player's weapon is held at the bottom and nothing is brought up again.
    if (player.playerstate == PST_DEAD) {
        psp.WeaponY = WEAPONBOTTOM;
        return;
    }

    if (psp.WeaponY < WEAPONBOTTOM)
        return;

    if (player.health == 0) {
        SetPlayerSprite(player, ps_weapon, nullptr);
        return;
    }

    if (player.pendingweapon < NUMWEAPONS) {
        // Only the ready weapon changes here; pendingweapon stays set because BringUpWeapon reads
        // it to pick the raising state, then clears it.
        player.readyweapon = player.pendingweapon;
    }

    BringUpWeapon(player);
}

void A_Raise(player_t& player, pspdef_t& psp) noexcept {
    psp.WeaponY -= RAISESPEED;

    if (psp.WeaponY > WEAPONTOP)
        return;

    // From 128 the sixth step reaches 20, above the resting height, so it is set back to 32.
    psp.WeaponY = WEAPONTOP;
    SetPlayerSprite(player, ps_weapon, &gStates[WEAPON_READY_STATES[validWeapon(player.readyweapon)]]);
}

void A_GunFlash(player_t& player, pspdef_t&) noexcept {
    SetPlayerSprite(player, ps_flash, stateOrNull(WEAPON_FLASH_STATES[validWeapon(player.readyweapon)]));
}

void A_Light0(player_t& player, pspdef_t&) noexcept {
    player.extralight = 0;
}
void A_Light1(player_t& player, pspdef_t&) noexcept {
    player.extralight = 1;
}
void A_Light2(player_t& player, pspdef_t&) noexcept {
    player.extralight = 2;
}

// Up to about 5.6 degrees either way
static angle_t playerSpread() noexcept {
    // Signed arithmetic lets the spread go both ways. A roll of 511 gives -256 * 2^18, which wraps
    // as an angle_t and, when added, turns the aim back by 1/64 of a circle.
    return (angle_t) ((255 - (int32_t) Random::nextU32(511)) * (1 << 18));
}

// The pistol's and the chaingun's bullet: exact unless the trigger is held
static void gunShot(player_t& player) noexcept {
    mobj_t& body = *player.mo;
    // A roll of 2 gives 12 damage.
    const uint32_t damage = (Random::nextU32(3) * 4) + 4;
    angle_t angle = body.angle;

    if (player.refire) {
        angle += playerSpread();
    }

    LineAttack(body, angle, MISSILERANGE, AUTO_AIM_SLOPE, damage);
}

// Stops at zero, as the unsigned count would otherwise wrap to a huge number: taking 40 cells from
// 30 leaves 0.
static void takeAmmo(player_t& player, const ammotype_e ammo, const uint32_t amount) noexcept {
    player.ammo[ammo] = (player.ammo[ammo] > amount) ? player.ammo[ammo] - amount : 0;
}

void A_Punch(player_t& player, pspdef_t&) noexcept {
    if (!player.mo)
        return;

    mobj_t& body = *player.mo;
    const uint32_t roll = Random::nextU32(7);
    // Strength multiplies the damage by ten: a roll of 4 gives 150 instead of 15.
    const uint32_t damage = player.powers[pw_strength] ? (roll * 30) + 30 : (roll * 3) + 3;
    const angle_t angle = body.angle + playerSpread();
    LineAttack(body, angle, MELEERANGE, AUTO_AIM_SLOPE, damage);

    if (gpLineTarget) {
        S_StartSound(&body.x, sfx_punch);
        // Only a hit turns the player, to face the victim exactly.
        body.angle = PointToAngle(body.x, body.y, gpLineTarget->x, gpLineTarget->y);
    }
}

void A_Saw(player_t& player, pspdef_t&) noexcept {
    if (!player.mo)
        return;

    mobj_t& body = *player.mo;
    const uint32_t damage = (Random::nextU32(7) * 3) + 3;
    const angle_t angle = body.angle + playerSpread();
    // Reaches one unit further than the punch.
    LineAttack(body, angle, MELEERANGE + FRACUNIT, AUTO_AIM_SLOPE, damage);

    if (!gpLineTarget) {
        S_StartSound(&body.x, sfx_sawful, true);
        return;
    }

    S_StartSound(&body.x, sfx_sawhit, true);

    // Turn toward the victim, at most a little per tick, and lunge at it
    const angle_t targetAngle = PointToAngle(body.x, body.y, gpLineTarget->x, gpLineTarget->y);
    // The unsigned difference wraps, so a value above ANG180 means that the shorter turn is toward
    // smaller angles.
    const angle_t delta = targetAngle - body.angle;

    if (delta > ANG180) {
        // A victim more than 4.5 degrees off is brought to about 4.29 degrees at once: facing 0
        // with the victim at -30, the player ends at about -25.71. A nearer one gets a full step
        // of 4.5 degrees, which can swing past it and makes the view sway.
        if ((int32_t) delta < -(int32_t) ANG90_BY_20) {
            body.angle = targetAngle + ANG90_BY_21;
        } else {
            body.angle -= ANG90_BY_20;
        }
    } else {
        if (delta > ANG90_BY_20) {
            body.angle = targetAngle - ANG90_BY_21;
        } else {
            body.angle += ANG90_BY_20;
        }
    }

    body.flags |= MF_JUSTATTACKED;
}

static void setFlash(player_t& player, const statenum_t state) noexcept {
    SetPlayerSprite(player, ps_flash, stateOrNull(state));
}

void A_FirePistol(player_t& player, pspdef_t&) noexcept {
    if (!player.mo)
        return;

    S_StartSound(&player.mo->x, sfx_pistol);
    takeAmmo(player, am_clip, 1);
    setFlash(player, WEAPON_FLASH_STATES[validWeapon(player.readyweapon)]);
    gunShot(player);
}

void A_FireShotgun(player_t& player, pspdef_t&) noexcept {
    if (!player.mo)
        return;

    mobj_t& body = *player.mo;
    S_StartSound(&body.x, sfx_shotgn);
    takeAmmo(player, am_shell, 1);
    setFlash(player, WEAPON_FLASH_STATES[validWeapon(player.readyweapon)]);
    // Aimed once along the centre, so the seven pellets share one slope and spread only sideways.
    const Fixed slope = AimLineAttack(body, body.angle, MISSILERANGE);

    for (uint32_t i = 0; i < 7; ++i) {
        const uint32_t damage = (Random::nextU32(3) * 4) + 4;
        const angle_t angle = body.angle + playerSpread();
        LineAttack(body, angle, MISSILERANGE, slope, damage);
    }
}

void A_CockSgun(player_t& player, pspdef_t&) noexcept {
    if (player.mo) {
        S_StartSound(&player.mo->x, sfx_sgcock);
    }
}

void A_FireCGun(player_t& player, pspdef_t& psp) noexcept {
    if (!player.mo)
        return;

    S_StartSound(&player.mo->x, sfx_pistol);

    // CheckAmmo asked for just one round when the attack began, so a later shot of the same attack
    // can find none. The sound has been played by then, but no bullet leaves.
    if (player.ammo[am_clip] == 0)
        return;

    takeAmmo(player, am_clip, 1);
    // The state that called tells which of the two flashes goes with this shot.
    setFlash(player, (psp.StatePtr == &gStates[S_CHAIN2]) ? S_CHAINFLASH2 : S_CHAINFLASH1);
    gunShot(player);
}

void A_FireMissile(player_t& player, pspdef_t&) noexcept {
    if (!player.mo)
        return;

    takeAmmo(player, am_misl, 1);
    SpawnPlayerMissile(*player.mo, gMObjInfo[MT_ROCKET]);
}

void A_FirePlasma(player_t& player, pspdef_t&) noexcept {
    if (!player.mo)
        return;

    takeAmmo(player, am_cell, 1);
    setFlash(player, Random::nextU32(1) ? S_PLASMAFLASH2 : S_PLASMAFLASH1);
    SpawnPlayerMissile(*player.mo, gMObjInfo[MT_PLASMA]);
}

void A_FireBFG(player_t& player, pspdef_t&) noexcept {
    if (!player.mo)
        return;

    takeAmmo(player, am_cell, BFGCELLS);
    SpawnPlayerMissile(*player.mo, gMObjInfo[MT_BFG]);
}

void A_BFGsound(player_t& player, pspdef_t&) noexcept {
    if (player.mo) {
        S_StartSound(&player.mo->x, sfx_bfg);
    }
}

// The rays start at the shooter, wherever he is now, but their directions come from the ball's
// angle.
void A_BFGSpray(mobj_t& mo) noexcept {
    static constexpr angle_t RAY_STEP = 26843545;    // A quarter turn over 40 rays

    mobj_t* const pShooter = mo.target;

    if (!pShooter)
        return;

    for (uint32_t i = 0; i < 40; ++i) {
        // The fan runs from 45 degrees on one side to 42.75 on the other in steps of 2.25.
        const angle_t angle = mo.angle - ANG45 + i * RAY_STEP;
        AimLineAttack(*pShooter, angle, 1024 * FRACUNIT);
        // Copied from the global at once, so the calls below work on this victim whatever they do
        // to gpLineTarget.
        mobj_t* const pHit = gpLineTarget;

        if (!pHit)
            continue;

        SpawnMObj(pHit->x, pHit->y, pHit->z + (pHit->height >> 2), gMObjInfo[MT_EXTRABFG]);
        // Starts at 15 and adds fifteen rolls. Each ray aims anew, so a victim that spans several
        // rays is hurt once for each.
        uint32_t damage = 15;

        for (uint32_t roll = 0; roll < 15; ++roll) {
            damage += Random::nextU32(7);
        }

        DamageMObj(*pHit, pShooter, pShooter, damage);
    }
}
