// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Fixed.h"

#include <cstdint>

struct line_t;
struct mobj_t;

// Movement and collision of map objects. Two paths move things, each with its own check:
// the momentum path (P_RunMobjBase: every object but player bodies, carried by its momentum in
// steps of at most 16 units) and the try-move path (P_TryMove: one jump to a new position, for
// walking monsters, the player's body, teleports and missile launches). Both leave their working
// values in the globals below for the caller to read right after the call.

static constexpr Fixed STOPSPEED = 4096;           // 1/16 unit: slower things stop
static constexpr Fixed MAXSTEP = 24 * FRACUNIT;    // Highest step either path climbs

// The try-move path's working values
extern mobj_t* gpTmpThing;    // The object being moved or checked
extern Fixed gTmpX;           // Its destination
extern Fixed gTmpY;
extern uint32_t gTmpFlags;
extern Fixed gTmpBBox[4];    // Its box at the destination (BOXTOP etc.)
extern Fixed gTmpFloorZ;     // The opening found at the destination
extern Fixed gTmpCeilingZ;
extern Fixed gTmpDropoffZ;     // Lowest floor under the box
extern mobj_t* gpMoveThing;    // Latched: what a missile or skull hit, or an item to pick up
extern line_t* gpBlockLine;    // A two-sided line that blocked because a side is closed, or null
extern bool gbCheckPosOnly;    // Request: check only, do not move (cleared by the check)
extern bool gbTryMove2;        // Result of the last check
extern bool gbFloatOk;         // The object would fit in the opening's height

// Moves and animates every map object that is not a player's body for one tick
void P_RunMobjBase() noexcept;

// Moves the thing to (x, y) if the position is free and reachable; applies missile and skull hits
// and item pickups found on the way (pickups whether or not the move succeeds); true if moved
bool P_TryMove(mobj_t& thing, Fixed x, Fixed y) noexcept;

// The thing and line checks at (x, y) without height tests and without moving. The opening is left
// in gTmpFloorZ, gTmpCeilingZ and gTmpDropoffZ; true if no solid thing or blocking line was met.
bool P_CheckPosition(mobj_t& thing, Fixed x, Fixed y) noexcept;

// The core of both, working on gpTmpThing, gTmpX and gTmpY
void P_TryMove2() noexcept;

// The state countdown of one map object: when the state's time runs out the next state is entered.
// False if that removed the object.
bool P_AdvanceMObjState(mobj_t& mobj) noexcept;

// A missile's flight ended: damage what it hit (if anything), then explode
void L_MissileHit(mobj_t& mo, mobj_t* pMissile) noexcept;

// A charging skull's flight ended: damage what it hit (if anything), then stop
void L_SkullBash(mobj_t& mo, mobj_t* pSkull) noexcept;
