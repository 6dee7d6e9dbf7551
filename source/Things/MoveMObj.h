#pragma once

#include "Base/Fixed.h"

struct line_t;
struct mobj_t;

// The try-move path's working values
extern Fixed        gTmpFloorZ;         // The opening found at the destination
extern line_t*      gpBlockLine;        // A two-sided line that blocked because a side is closed, or null
extern bool         gbFloatOk;          // The object would fit in the opening's height

// Moves and animates every map object that is not a player's body for one tick
void P_RunMobjBase() noexcept;

// Moves the thing to (x, y) if the position is free and reachable; true if moved
bool P_TryMove(mobj_t& thing, Fixed x, Fixed y) noexcept;

// The state countdown of one map object: when the state's time runs out the next state is entered.
// False if that removed the object.
bool P_AdvanceMObjState(mobj_t& mobj) noexcept;
