#pragma once

#include "Base/Fixed.h"

struct mobj_t;

// Moves and animates every map object that is not a player's body for one tick
void P_RunMobjBase() noexcept;

// Moves the thing to (x, y) if the position is free and reachable; true if moved
bool P_TryMove(mobj_t& thing, Fixed x, Fixed y) noexcept;

// The state countdown of one map object: when the state's time runs out the next state is entered.
// False if that removed the object.
bool P_AdvanceMObjState(mobj_t& mobj) noexcept;
