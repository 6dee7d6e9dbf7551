// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/RadiusAttack.h"

#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "World/Sight.h"
#include "Things/Interactions.h"
#include "Things/MapObj.h"

#include <algorithm>
#include <cstdlib>

// Deals blast damage by scanning the block map cells around a spot. RadiusAttack puts the blast's
// parameters into these globals, because the callback receives just the thing, and
// PIT_RadiusAttack reads them again for each one; they must keep their values until the scan ends.
mobj_t* gpBombSpot;
mobj_t* gpBombSource;
uint32_t gBombDamage;

bool PIT_RadiusAttack(mobj_t& thing) noexcept {
    if (!(thing.flags & MF_SHOOTABLE))
        return true;

    const int64_t dx = std::llabs((int64_t) thing.x - gpBombSpot->x);
    const int64_t dy = std::llabs((int64_t) thing.y - gpBombSpot->y);
    // The distance is the larger axis offset less the thing's radius, in whole units. Offsets of
    // 100 and 40 with radius 20 give 80, so a blast of 128 deals 48. Touching things get 0 and
    // take full damage.
    const int64_t dist = std::max<int64_t>((std::max(dx, dy) - thing.radius) >> FRACBITS, 0);

    if (dist >= gBombDamage)
        return true;

    if (CheckSight(thing, *gpBombSpot, false)) {
        DamageMObj(thing, gpBombSpot, gpBombSource, gBombDamage - (uint32_t) dist);
    }

    return true;
}

void RadiusAttack(mobj_t& spot, mobj_t* const pSource, const uint32_t damage) noexcept {
    gBombDamage = damage;
    gpBombSpot = &spot;
    gpBombSource = pSource;

    // The cells covering the square of half-side 'damage' units around the spot, in 64 bits so that a
    // blast near the edge of the map's coordinates does not wrap
    const int64_t reach = (int64_t) damage << FRACBITS;
    const int64_t top = ((int64_t) spot.y + reach - gBlockMapOriginY) >> MAPBLOCKSHIFT;
    const int64_t bottom = ((int64_t) spot.y - reach - gBlockMapOriginY) >> MAPBLOCKSHIFT;
    const int64_t right = ((int64_t) spot.x + reach - gBlockMapOriginX) >> MAPBLOCKSHIFT;
    const int64_t left = ((int64_t) spot.x - reach - gBlockMapOriginX) >> MAPBLOCKSHIFT;

    if ((top < -1) || (right < -1))
        return;

    const int64_t lastY = std::min<int64_t>(top, gBlockMapHeight);
    const int64_t lastX = std::min<int64_t>(right, gBlockMapWidth);

    // Starting at 0 keeps a negative cell from turning into a huge number in the unsigned casts.
    for (int64_t y = std::max<int64_t>(bottom, 0); y <= lastY; ++y) {
        for (int64_t x = std::max<int64_t>(left, 0); x <= lastX; ++x) {
            BlockThingsIterator((uint32_t) x, (uint32_t) y, PIT_RadiusAttack);
        }
    }
}
