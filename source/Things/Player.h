// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstdint>

struct mobj_t;
struct sector_t;
struct state_t;

enum weapontype_e : uint32_t {
    wp_fist,
    wp_pistol,
    wp_shotgun,
    wp_chaingun,
    wp_missile,
    wp_plasma,
    wp_bfg,
    wp_chainsaw,
    NUMWEAPONS,
    wp_nochange = 9    // No weapon change pending
};

enum ammotype_e : uint32_t {
    am_clip,
    am_shell,
    am_cell,
    am_misl,
    NUMAMMO,
    am_noammo = 5    // A weapon that needs no ammunition
};

enum powertype_e : uint32_t {
    pw_invulnerability,
    pw_strength,
    pw_ironfeet,
    pw_allmap,
    pw_invisibility,
    NUMPOWERS
};

enum card_e : uint32_t {
    it_bluecard,
    it_yellowcard,
    it_redcard,
    it_blueskull,
    it_yellowskull,
    it_redskull,
    NUMCARDS
};

enum playerstate_e : uint32_t {
    PST_LIVE,     // Playing
    PST_DEAD,     // Dead on the ground
    PST_REBORN    // Ready to start again
};

enum psprnum_e : uint32_t {
    ps_weapon,
    ps_flash,
    NUMPSPRITES
};

// Automap and cheat flags of the player (player_t::AutomapFlags)
static constexpr uint32_t AF_ACTIVE = 1;    // Automap shown
static constexpr uint32_t AF_FOLLOW = 2;
static constexpr uint32_t AF_ALLLINES = 4;
static constexpr uint32_t AF_ALLMOBJ = 8;
static constexpr uint32_t AF_NOCLIP = 16;
static constexpr uint32_t AF_GODMODE = 32;
static constexpr uint32_t AF_OPTIONSACTIVE = 128;    // Options menu open
static constexpr uint32_t AF_FREE_CAM = 256;

// A weapon overlay
struct pspdef_t {
    const state_t* StatePtr;    // Null when the overlay is off
    uint32_t Time;              // Ticks left in the state
    int32_t WeaponX;            // Screen offset of the weapon in whole pixels
    int32_t WeaponY;
};

struct player_t {
    mobj_t* mo;         // The player's body
    uint32_t health;    // Mirrors the body's MObjHealth
    uint32_t armorpoints;
    uint32_t armortype;    // 0 none, 1 green (absorbs a third), 2 blue (absorbs half)
    uint32_t ammo[NUMAMMO];
    uint32_t maxammo[NUMAMMO];
    uint32_t killcount;
    uint32_t itemcount;
    uint32_t secretcount;
    const char* message;    // For the status bar, or null
    mobj_t* attacker;       // Who last hurt the player
    uint32_t extralight;    // Muzzle flash light: 0, 1 or 2
    uint32_t fixedcolormap;
    uint32_t colormap;
    pspdef_t psprites[NUMPSPRITES];
    sector_t* lastsoundsector;    // Sector the last weapon noise spread from
    Fixed forwardmove;            // Thrust built from the controls this tick
    Fixed sidemove;
    Fixed viewz;              // Eye height in the world
    Fixed viewheight;         // Eye height above the floor
    Fixed deltaviewheight;    // Recovery speed of viewheight after a landing
    Fixed bob;
    Fixed automapx;
    Fixed automapy;
    angle_t angleturn;       // Turn built from the controls this tick
    uint32_t turnheld;       // Ticks a turn control has been held, at most 10
    uint32_t damagecount;    // Strength of the red pain tint
    uint32_t bonuscount;     // Strength of the gold pickup tint
    uint32_t cheatFxTicksLeft;
    uint32_t powers[NUMPOWERS];    // Ticks left of each power (pw_strength: non-zero marker)
    uint32_t AutomapFlags;         // AF_ bits
    weapontype_e readyweapon;
    weapontype_e pendingweapon;    // Or wp_nochange
    playerstate_e playerstate;
    bool cards[NUMCARDS];
    bool backpack;
    uint32_t attackdown;    // Ticks the attack control has been held
    bool weaponowned[NUMWEAPONS];
    bool refire;

    bool isAutomapActive() const noexcept {
        return ((AutomapFlags & AF_ACTIVE) != 0);
    }
    bool isAutomapFollowModeActive() const noexcept {
        return ((AutomapFlags & AF_FOLLOW) != 0);
    }
    bool isOptionsMenuActive() const noexcept {
        return ((AutomapFlags & AF_OPTIONSACTIVE) != 0);
    }
};
