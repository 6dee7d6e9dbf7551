// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <algorithm>
#include <cstdint>

struct mapthing_t;
struct mobjinfo_t;
struct player_t;
struct state_t;
struct subsector_t;

static constexpr uint32_t TICKSPERSEC = 60;
static constexpr Fixed ONFLOORZ = FRACMIN;            // Spawn height: on the floor
static constexpr Fixed ONCEILINGZ = FRACMAX;          // Spawn height: hanging from the ceiling
static constexpr Fixed VIEWHEIGHT = 41 * FRACUNIT;    // Eye height of the player above the floor
static constexpr Fixed GRAVITY = 38229;               // Downward acceleration per tick
static constexpr Fixed MAXMOVE = 16 * FRACUNIT;       // Largest step of one movement iteration
static constexpr Fixed MAXRADIUS = 32 * FRACUNIT;     // Largest thing radius
static constexpr Fixed MELEERANGE = 70 * FRACUNIT;
static constexpr Fixed MISSILERANGE = 2048 * FRACUNIT;
static constexpr Fixed FLOATSPEED = 8 * FRACUNIT;
static constexpr Fixed SKULLSPEED = 40 * FRACUNIT;
static constexpr Fixed PLAYERRADIUS = 16 * FRACUNIT;
static constexpr Fixed USERANGE = 70 * FRACUNIT;
static constexpr uint32_t MAXHEALTH = 100;

// Map object flags (mobj_t::flags and mobjinfo_t::flags)
static constexpr uint32_t MF_SPECIAL = 0x1;           // An item: touching it picks it up
static constexpr uint32_t MF_SOLID = 0x2;             // Blocks movement
static constexpr uint32_t MF_SHOOTABLE = 0x4;         // Can be hit and damaged
static constexpr uint32_t MF_NOSECTOR = 0x8;          // Not in its sector's thing list: never drawn
static constexpr uint32_t MF_NOBLOCKMAP = 0x10;       // Not in the block map: never collided with
static constexpr uint32_t MF_AMBUSH = 0x20;           // Placed as an ambush
static constexpr uint32_t MF_JUSTHIT = 0x40;          // Was just hurt: attacks back at once
static constexpr uint32_t MF_JUSTATTACKED = 0x80;     // Has just attacked: takes a step first
static constexpr uint32_t MF_SPAWNCEILING = 0x100;    // Hangs from the ceiling
static constexpr uint32_t MF_NOGRAVITY = 0x200;
static constexpr uint32_t MF_DROPOFF = 0x400;    // May step down ledges of any height
static constexpr uint32_t MF_PICKUP = 0x800;     // Picks up items it touches
static constexpr uint32_t MF_NOCLIP = 0x1000;    // Passes through walls and things
static constexpr uint32_t MF_SLIDE = 0x2000;
static constexpr uint32_t MF_FLOAT = 0x4000;       // Changes height to reach its target
static constexpr uint32_t MF_TELEPORT = 0x8000;    // Being teleported: no step or head-room tests
static constexpr uint32_t MF_MISSILE = 0x10000;    // A flying missile
static constexpr uint32_t MF_DROPPED = 0x20000;    // Dropped by a dying monster
static constexpr uint32_t MF_SHADOW = 0x40000;     // Partly invisible: drawn translucent
static constexpr uint32_t MF_NOBLOOD = 0x80000;    // Hits make puffs, not blood
static constexpr uint32_t MF_CORPSE = 0x100000;
static constexpr uint32_t MF_INFLOAT = 0x200000;      // Floating up or down this tick
static constexpr uint32_t MF_COUNTKILL = 0x400000;    // Counts toward the kill total
static constexpr uint32_t MF_COUNTITEM = 0x800000;    // Counts toward the item total
static constexpr uint32_t MF_SKULLFLY = 0x1000000;    // A flying skull in its charge
static constexpr uint32_t MF_NOTDMATCH = 0x2000000;
static constexpr uint32_t MF_SEETARGET = 0x4000000;    // Has line of sight to its target

// Thing placement flags (mapthing_t::ThingFlags)
static constexpr uint32_t MTF_EASY = 1;      // Placed on the two easiest skills
static constexpr uint32_t MTF_NORMAL = 2;    // Placed on the medium skill
static constexpr uint32_t MTF_HARD = 4;      // Placed on the two hardest skills
static constexpr uint32_t MTF_AMBUSH = 8;
static constexpr uint32_t MTF_DEATHMATCH = 16;    // Only in deathmatch games, so never here

// A thing of the level. The first two fields link the list of all map objects (gMObjHead).
struct mobj_t {
    mobj_t* prev;
    mobj_t* next;
    Fixed x;
    Fixed y;          // Follows x: &x is the sound origin
    Fixed z;          // Height of the feet
    mobj_t* snext;    // Its sector's thing list
    mobj_t* sprev;
    angle_t angle;
    mobj_t* bnext;    // Its block map cell's thing list
    mobj_t* bprev;
    const subsector_t* subsector;
    Fixed floorz;    // Floor and ceiling that bound it at its position
    Fixed ceilingz;
    Fixed radius;
    Fixed height;
    Fixed momx;
    Fixed momy;
    Fixed momz;
    const mobjinfo_t* InfoPtr;
    uint32_t tics;    // Ticks left in the current state; TIME_INF never runs out
    uint32_t guid;    // Serial number from gNextMObjGUID
    const state_t* state;
    uint32_t flags;         // MF_ bits
    uint32_t MObjHealth;    // 0 = dead
    uint32_t movedir;       // Monster's walking direction (dirtype_t)
    uint32_t movecount;     // Steps left before a new direction
    mobj_t* target;         // Monster: what it chases; missile: who fired it
    uint32_t reactiontime;
    uint32_t threshold;    // Chase steps during which the current target is kept
    player_t* player;      // The player who owns this body, or null
};

// The list of all map objects: gMObjHead is its sentinel, never a thing. Zeroed links count as an empty list.
extern mobj_t gMObjHead;
extern mapthing_t gPlayerStarts;    // The level's player start
extern uint32_t gNextMObjGUID;
extern uint32_t gTotalKillsInLevel;    // Counted monsters placed in the level
extern uint32_t gItemsFoundInLevel;    // Counted items placed in the level

// Creates a map object of kind 'info' at (x, y) and height z (ONFLOORZ, ONCEILINGZ or absolute),
// links it into the world and appends it to the list. Its state's action is not called.
mobj_t& SpawnMObj(Fixed x, Fixed y, Fixed z, const mobjinfo_t& info) noexcept;

// Unlinks a map object from the world and the list and frees it. Every reference other map objects,
// the player and sectors hold to it is cleared.
void P_RemoveMobj(mobj_t& mobj) noexcept;

// Enters a state (calling its action), or removes the object for a null state.
// Returns 1 if the object still exists, 0 if it was removed.
uint32_t SetMObjState(mobj_t& mobj, const state_t* pState) noexcept;

// Shortens the current state by 0 to 3 ticks
void Sub1RandomTick(mobj_t& mobj) noexcept;

// Stops a missile and turns it into its explosion
void ExplodeMissile(mobj_t& mo) noexcept;

// Places one thing of the level's thing list for the current skill
void SpawnMapThing(const mapthing_t& mthing) noexcept;

void P_SpawnPuff(Fixed x, Fixed y, Fixed z) noexcept;
void P_SpawnBlood(Fixed x, Fixed y, Fixed z, uint32_t damage) noexcept;

// A monster's missile aimed at 'dest', and the player's missile with vertical auto-aim
void P_SpawnMissile(mobj_t& source, mobj_t& dest, const mobjinfo_t& info) noexcept;
void SpawnPlayerMissile(mobj_t& source, const mobjinfo_t& info) noexcept;

// The height of a thing that meets the ceiling above it: its top at the ceiling, but never below its
// floor. A thing taller than the opening rests on the floor with its top through the ceiling, which is
// where a crusher holds it, instead of sinking into the floor.
inline Fixed P_HeightUnderCeiling(const mobj_t& mo) noexcept {
    return (Fixed) std::max<int64_t>({ (int64_t) mo.ceilingz - mo.height, mo.floorz, FRACMIN });
}

// Puts a thing inside its floor and ceiling: onto the floor when it is below it, else under the ceiling
// when its top is above it. True if it had to move.
bool P_FitHeightInOpening(mobj_t& mo) noexcept;

// Frees every map object and empties the list
void P_FreeAllMobjs() noexcept;

// Calls func for every map object in list order; func may remove the object it is given
template <class Func>
inline void forEachMObj(Func&& func) noexcept {
    if (!gMObjHead.next)
        return;

    for (mobj_t* pMObj = gMObjHead.next; pMObj != &gMObjHead;) {
        mobj_t* const pNext = pMObj->next;
        func(*pMObj);
        pMObj = pNext;
    }
}
