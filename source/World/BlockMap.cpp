// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/BlockMap.h"

#include "Map/MapUtil.h"
#include "Things/MapObj.h"

// Keeps map objects in two sets of doubly linked lists, one list per sector (snext, sprev) and one
// per block map cell (bnext, bprev), and visits the lines and things of a cell. SetThingPosition
// pushes an object onto the front of its lists and UnsetThingPosition takes it out, so a move is
// unset, change x and y, set. The cell is not stored in the object: both work it out again from x
// and y.
static mobj_t** getBlockMapCellHead(const Fixed x, const Fixed y) noexcept {
    const uint32_t bx = getBlockMapCellX(x);
    const uint32_t by = getBlockMapCellY(y);

    if ((bx >= gBlockMapWidth) || (by >= gBlockMapHeight))
        return nullptr;

    return &gpBlockMapThingLists[by * gBlockMapWidth + bx];
}

// Call this before x, y, subsector or the two flags change. An object without a predecessor is the
// head of its list, and that head is found through these values.
void UnsetThingPosition(mobj_t& thing) noexcept {
    if (!(thing.flags & MF_NOSECTOR)) {
        if (thing.snext) {
            thing.snext->sprev = thing.sprev;
        }

        if (thing.sprev) {
            thing.sprev->snext = thing.snext;
        } else {
            thing.subsector->sector->thinglist = thing.snext;
        }

        thing.snext = nullptr;
        thing.sprev = nullptr;
    }

    if (!(thing.flags & MF_NOBLOCKMAP)) {
        if (thing.bnext) {
            thing.bnext->bprev = thing.bprev;
        }

        if (thing.bprev) {
            thing.bprev->bnext = thing.bnext;
        } else if (mobj_t** const ppHead = getBlockMapCellHead(thing.x, thing.y)) {
            // Only the head of the cell's list: an object outside the block map was never linked
            if (*ppHead == &thing) {
                *ppHead = thing.bnext;
            }
        }

        thing.bnext = nullptr;
        thing.bprev = nullptr;
    }
}

// Overwrites the old links, so an object that is still linked must go through UnsetThingPosition
// first.
void SetThingPosition(mobj_t& thing) noexcept {
    const subsector_t& subsector = PointInSubsector(thing.x, thing.y);
    thing.subsector = &subsector;

    if (!(thing.flags & MF_NOSECTOR)) {
        sector_t& sector = *subsector.sector;
        thing.sprev = nullptr;
        thing.snext = sector.thinglist;

        if (sector.thinglist) {
            sector.thinglist->sprev = &thing;
        }

        sector.thinglist = &thing;
    }

    if (!(thing.flags & MF_NOBLOCKMAP)) {
        // Cleared before the range check, so an object outside the block map carries null links
        // and unlinking it later touches no neighbour.
        thing.bnext = nullptr;
        thing.bprev = nullptr;

        if (mobj_t** const ppHead = getBlockMapCellHead(thing.x, thing.y)) {
            thing.bnext = *ppHead;

            if (*ppHead) {
                (*ppHead)->bprev = &thing;
            }

            *ppHead = &thing;
        }
    }
}

bool BlockLinesIterator(const uint32_t x, const uint32_t y, const BlockLinesIterCallback func) noexcept {
    if ((x >= gBlockMapWidth) || (y >= gBlockMapHeight))
        return true;

    for (line_t** ppLine = gpBlockMapLineLists[y * gBlockMapWidth + x]; *ppLine; ++ppLine) {
        line_t& line = **ppLine;

        // A line can be listed in several cells. The stamp makes one search see it once, provided
        // the caller changes gValidCount before the next search.
        if (line.validCount == gValidCount)
            continue;

        line.validCount = gValidCount;

        if (!func(line))
            return false;
    }

    return true;
}

bool BlockThingsIterator(const uint32_t x, const uint32_t y, const BlockThingsIterCallback func) noexcept {
    if ((x >= gBlockMapWidth) || (y >= gBlockMapHeight))
        return true;

    for (mobj_t* pThing = gpBlockMapThingLists[y * gBlockMapWidth + x]; pThing;) {
        // Read before the call because unlinking the thing in func sets its bnext to null, which
        // would end the walk early.
        mobj_t* const pNext = pThing->bnext;

        if (!func(*pThing))
            return false;

        pThing = pNext;
    }

    return true;
}
