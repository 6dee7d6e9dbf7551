// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/MovePlane.h"

#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "World/Sectors.h"
#include "Base/Random.h"
#include "World/Game.h"
#include "Things/Interactions.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/MoveMObj.h"
#include "Things/States.h"

bool gbCrushChange;
bool gbNoFit;

// Damage a squeezed thing takes four times a second while a crusher holds it
static constexpr uint32_t CRUSH_DAMAGE = 10;

void releaseSectorMover(sector_t& sector, const void* const pMover) noexcept {
    if (sector.specialdata == pMover) {
        sector.specialdata = nullptr;
    }
}

bool PIT_ChangeSector(mobj_t& thing) noexcept {
    const bool bOnFloor = (thing.z == thing.floorz);
    P_CheckPosition(thing, thing.x, thing.y);
    thing.floorz = gTmpFloorZ;
    thing.ceilingz = gTmpCeilingZ;

    // A thing that stood on the floor follows it, and one that a rising floor went past is lifted onto
    // it: nothing is left inside a floor. A missile that a plane meets this way explodes on it, as one
    // that flies into a floor or a ceiling does.
    bool bMetByPlane = false;

    if (bOnFloor) {
        bMetByPlane = (thing.z != thing.floorz);
        thing.z = thing.floorz;
    } else {
        bMetByPlane = P_FitHeightInOpening(thing);
    }

    if (bMetByPlane && (thing.flags & MF_MISSILE)) {
        ExplodeMissile(thing);
        return true;
    }

    if ((int64_t) thing.ceilingz - thing.floorz >= thing.height)
        return true;

    if (thing.MObjHealth == 0) {
        // A corpse is crushed into gibs that no longer block
        SetMObjState(thing, &gStates[S_GIBS]);
        thing.flags &= ~MF_SOLID;
        thing.radius = 0;
        thing.height = 0;
        return true;
    }

    if (thing.flags & MF_DROPPED) {
        P_RemoveMobj(thing);
        return true;
    }

    if (!(thing.flags & MF_SHOOTABLE))
        return true;

    gbNoFit = true;

    if (gbCrushChange && gbTick4) {
        DamageMObj(thing, nullptr, nullptr, CRUSH_DAMAGE);
        mobj_t& blood = SpawnMObj(thing.x, thing.y, thing.z + thing.height / 2, gMObjInfo[MT_BLOOD]);
        blood.momx = (Fixed) ((255 - (int32_t) Random::nextU32(511)) * (1 << 12));
        blood.momy = (Fixed) ((255 - (int32_t) Random::nextU32(511)) * (1 << 12));
    }

    return true;
}

bool ChangeSector(sector_t& sector, const bool bCrunch) noexcept {
    gbNoFit = false;
    gbCrushChange = bCrunch;
    gPlayer.lastsoundsector = nullptr;

    for (uint32_t x = sector.blockbox[BOXLEFT]; x < sector.blockbox[BOXRIGHT]; ++x) {
        for (uint32_t y = sector.blockbox[BOXBOTTOM]; y < sector.blockbox[BOXTOP]; ++y) {
            BlockThingsIterator(x, y, PIT_ChangeSector);
        }
    }

    // Things kept out of the block map (missiles, puffs, blood) are not in its cells: those standing in
    // the sector are fitted to its new heights here, or they would be left inside a floor that rose or
    // above a ceiling that came down
    for (mobj_t* pThing = sector.thinglist; pThing;) {
        mobj_t* const pNext = pThing->snext;

        if (pThing->flags & MF_NOBLOCKMAP) {
            PIT_ChangeSector(*pThing);
        }

        pThing = pNext;
    }

    return gbNoFit;
}

result_e T_MovePlane(
    sector_t& sector,
    const Fixed speed,
    const Fixed dest,
    const bool bCrush,
    const bool bCeiling,
    const int32_t direction) noexcept {
    if ((direction != 1) && (direction != -1))
        return moveok;

    Fixed& height = (bCeiling) ? sector.ceilingheight : sector.floorheight;
    const Fixed lastpos = height;

    // A step that lands exactly on the destination is an ordinary step: the destination is reached on the
    // next tick. Steps saturate at the ends of the range.
    const Fixed next = addHeightSaturated(lastpos, (int64_t) speed * direction);
    const bool bReachesDest = (direction < 0) ? (next < dest) : (next > dest);

    if (bReachesDest) {
        height = dest;

        if (ChangeSector(sector, bCrush)) {
            height = lastpos;
            ChangeSector(sector, bCrush);
        }

        return pastdest;
    }

    height = next;

    // A rising ceiling never fails
    if (!ChangeSector(sector, bCrush) || (bCeiling && (direction > 0)))
        return moveok;

    // Something does not fit. A crushing floor rising or ceiling lowering keeps its new height; a lowering
    // floor goes back and re-fits as it moved, a plane without crushing goes back and re-fits without.
    if (bCrush && ((direction > 0) != bCeiling))
        return crushed;

    height = lastpos;
    ChangeSector(sector, bCrush && (!bCeiling) && (direction < 0));
    return crushed;
}
