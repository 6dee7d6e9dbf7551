// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Fixed.h"

#include <cstdint>

struct state_t;

enum mobjtype_t : uint32_t {
    MT_PLAYER,
    MT_POSSESSED,
    MT_SHOTGUY,
    MT_TROOP,
    MT_SERGEANT,
    MT_SHADOWS,
    MT_HEAD,
    MT_BRUISER,
    MT_SKULL,
    MT_BARREL,
    MT_TROOPSHOT,
    MT_HEADSHOT,
    MT_BRUISERSHOT,
    MT_ROCKET,
    MT_PLASMA,
    MT_BFG,
    MT_PUFF,
    MT_BLOOD,
    MT_TFOG,
    MT_IFOG,
    MT_TELEPORTMAN,
    MT_EXTRABFG,
    MT_MISC0,
    MT_MISC1,
    MT_MISC2,
    MT_MISC3,
    MT_MISC4,
    MT_MISC5,
    MT_MISC6,
    MT_MISC7,
    MT_MISC8,
    MT_MISC9,
    MT_MISC10,
    MT_MISC11,
    MT_MISC12,
    MT_INVULNERABILITY,
    MT_MISC13,
    MT_INVISIBILITY,
    MT_MISC14,
    MT_MISC15,
    MT_MISC16,
    MT_CLIP,
    MT_MISC17,
    MT_MISC18,
    MT_MISC19,
    MT_MISC20,
    MT_MISC21,
    MT_MISC22,
    MT_MISC23,
    MT_MISC24,
    MT_MISC25,
    MT_CHAINGUN,
    MT_MISC26,
    MT_MISC27,
    MT_MISC28,
    MT_SHOTGUN,
    MT_MISC29,
    MT_MISC30,
    MT_MISC31,
    MT_MISC32,
    MT_MISC33,
    MT_MISC34,
    MT_MISC35,
    MT_MISC36,
    MT_MISC37,
    MT_MISC38,
    MT_MISC39,
    MT_MISC40,
    MT_MISC41,
    MT_MISC42,
    MT_DEADCACODEMON,
    MT_MISC44,
    MT_MISC45,
    MT_DEADIMP,
    MT_DEADSHOTGUY,
    MT_GROSSPLAYER1,
    MT_GROSSPLAYER2,
    MT_FIVESKULLS,
    MT_GIBS,
    MT_SKULLONPOLE,
    MT_IMPALEDHUMAN,
    MT_BURNINGBARREL,
    NUMMOBJTYPES
};

static_assert(NUMMOBJTYPES == 82);

// The kind of a map object: its states, size, health and sounds
struct mobjinfo_t {
    const state_t* spawnstate;    // Null: S_NULL
    const state_t* seestate;      // On noticing a target
    const state_t* painstate;
    const state_t* meleestate;      // Null if none
    const state_t* missilestate;    // Null if none
    const state_t* deathstate;      // For missiles: the explosion
    const state_t* xdeathstate;     // Gibbing death, null if none
    Fixed Radius;
    Fixed Height;
    uint32_t zorvednum;    // Thing type number in the level data; NOT_PLACED for kinds never placed
    uint32_t spawnhealth;
    uint32_t painchance;    // Chance in 256 of entering the pain state when hurt
    uint32_t mass;
    uint32_t flags;    // Initial MF_ bits
    uint8_t Speed;     // Walking step or missile speed in whole map units
    uint8_t reactiontime;
    uint8_t damage;      // Damage factor of a missile or charging skull
    uint8_t seesound;    // Sound ids (sfxenum_e); 0 = none
    uint8_t attacksound;
    uint8_t painsound;
    uint8_t deathsound;
    uint8_t activesound;
};

static constexpr uint32_t NOT_PLACED = UINT32_MAX;

// Every kind of map object, indexed by mobjtype_t. New games rewrite the speeds of the demons and the
// monsters' missiles for the skill (G_InitNew); nothing else changes.
extern mobjinfo_t gMObjInfo[NUMMOBJTYPES];

inline mobjtype_t getMObjType(const mobjinfo_t& info) noexcept {
    return (mobjtype_t) (&info - gMObjInfo);
}
