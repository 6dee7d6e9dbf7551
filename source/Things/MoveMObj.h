#pragma once

#include "Base/Fixed.h"

struct mobj_t;

// Moves and animates every map object that is not a player's body for one tick
void P_RunMobjBase() noexcept;

// The opening at the position last checked: floor, ceiling and lowest floor within the thing's reach
extern Fixed gTmpFloorZ;
extern Fixed gTmpCeilingZ;
extern Fixed gTmpDropoffZ;

// Checks the thing at (x, y) without moving it and leaves the opening there in gTmpFloorZ, gTmpCeilingZ
// and gTmpDropoffZ; true if nothing solid is in the way
bool P_CheckPosition(mobj_t& thing, Fixed x, Fixed y) noexcept;

// Moves the thing to (x, y) if the position is free and reachable; true if moved
bool P_TryMove(mobj_t& thing, Fixed x, Fixed y) noexcept;

// The state countdown of one map object: when the state's time runs out the next state is entered.
// False if that removed the object.
bool P_AdvanceMObjState(mobj_t& mobj) noexcept;
