// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Map/MapData.h"

#include <cstdint>

struct line_t;
struct mobj_t;

// Links of map objects into their sector's thing list and their block map cell, and the visits of
// one block map cell's lines and things.

typedef bool (*BlockLinesIterCallback)(line_t& line) noexcept;
typedef bool (*BlockThingsIterCallback)(mobj_t& thing) noexcept;

// Block map cell of a point; a point left of or below the block map gives a huge index that fails
// the range check
inline uint32_t getBlockMapCellX(const Fixed x) noexcept {
    return ((uint32_t) x - (uint32_t) gBlockMapOriginX) >> MAPBLOCKSHIFT;
}

inline uint32_t getBlockMapCellY(const Fixed y) noexcept {
    return ((uint32_t) y - (uint32_t) gBlockMapOriginY) >> MAPBLOCKSHIFT;
}

// Unlinks a map object from its sector's and its block map cell's thing lists (as the flags allow)
void UnsetThingPosition(mobj_t& thing) noexcept;

// Finds the object's subsector from its position and links it into the thing lists (as the flags
// allow). An object outside the block map is linked into its sector only.
void SetThingPosition(mobj_t& thing) noexcept;

// Calls func for each line of cell (x, y) not yet stamped with gValidCount, stamping it.
// False as soon as func returns false; true otherwise, and for a cell outside the block map.
bool BlockLinesIterator(uint32_t x, uint32_t y, BlockLinesIterCallback func) noexcept;

// Calls func for each thing linked into cell (x, y); func may move or unlink the thing it is given.
// False as soon as func returns false; true otherwise, and for a cell outside the block map.
bool BlockThingsIterator(uint32_t x, uint32_t y, BlockThingsIterCallback func) noexcept;
