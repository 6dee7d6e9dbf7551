// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Teleport.h"

#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "World/Sectors.h"
#include "Audio/Sound.h"
#include "Base/Tables.h"
#include "Things/Interactions.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/MoveMObj.h"

// Carries a thing from a crossed line to a destination thing in a tagged sector. EV_Teleport turns
// away missiles and crossings from the back, looks up the destination, clears the arrival spot
// with telefrag and only then tries the move. Fog, sound, facing and the momentum reset follow
// only if the move succeeds.
static constexpr uint32_t TELEFRAG_DAMAGE = 10000;
static constexpr Fixed TELEFRAG_MARGIN = 4 * FRACUNIT;
static constexpr Fixed FOG_DISTANCE = 20 * FRACUNIT;    // The arrival fog stands this far ahead
static constexpr uint32_t ARRIVAL_FREEZE_TICKS = 72;

// The destination: the first teleport destination thing, in list order, standing in the first tagged sector
// that has one
static mobj_t* findDestination(const line_t& line) noexcept {
    // NO_SECTOR starts the search, and each later call continues from the sector last returned.
    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        const sector_t* const pSector = &gpSectors[secnum];
        mobj_t* pFound = nullptr;

        forEachMObj([&](mobj_t& mobj) noexcept {
            // forEachMObj has no early exit here, so the test on pFound is what keeps the first
            // match.
            if ((!pFound) && (mobj.InfoPtr == &gMObjInfo[MT_TELEPORTMAN]) && (mobj.subsector->sector == pSector)) {
                pFound = &mobj;
            }
        });

        if (pFound)
            return pFound;
    }

    return nullptr;
}

// Kills every shootable thing but the traveller that stands where the traveller arrives
static void telefrag(mobj_t& thing, const mobj_t& dest) noexcept {
    forEachMObj([&](mobj_t& other) noexcept {
        if ((&other == &thing) || (!(other.flags & MF_SHOOTABLE)))
            return;

        // Radii of 20 and 16 give a limit of 40 units: an offset of -40 is hit, one of +40 is not.
        // The sums take 64 bits because the difference of two map positions may not fit a Fixed.
        const int64_t limit = (int64_t) other.radius + thing.radius + TELEFRAG_MARGIN;
        const int64_t dx = (int64_t) other.x - dest.x;
        const int64_t dy = (int64_t) other.y - dest.y;

        if ((dx >= -limit) && (dx < limit) && (dy >= -limit) && (dy < limit)) {
            DamageMObj(other, &thing, &thing, TELEFRAG_DAMAGE);
            // Cleared at once, so that a victim cannot block the P_TryMove that follows.
            other.flags &= ~(MF_SOLID | MF_SHOOTABLE);
        }
    });
}

bool EV_TeleportCrossedFromFront(const line_t& line, const mobj_t& thing) noexcept {
    vector_t lineVec;
    MakeVector(line, lineVec);
    // Side 1 is the back. The test relies on the thing's position being the one after the
    // crossing.
    return PointOnVectorSide(thing.x, thing.y, lineVec) == 1;
}

bool EV_Teleport(line_t& line, mobj_t& thing) noexcept {
    if (thing.flags & MF_MISSILE)
        return false;

    if (!EV_TeleportCrossedFromFront(line, thing))
        return false;

    mobj_t* const pDest = findDestination(line);

    if (!pDest)
        return false;

    const mobj_t& dest = *pDest;
    // Saved now because the move overwrites them and the departure fog needs the old spot.
    const Fixed oldX = thing.x;
    const Fixed oldY = thing.y;
    const Fixed oldZ = thing.z;

    thing.flags |= MF_TELEPORT;
    telefrag(thing, dest);
    const bool bMoved = P_TryMove(thing, dest.x, dest.y);
    // Lowered before the result is tested, so that a failed move does not leave the flag set.
    thing.flags &= ~MF_TELEPORT;

    if (!bMoved)
        return false;

    // Must come before the arrival fog, which takes its height from thing.z.
    thing.z = thing.floorz;

    mobj_t& fogOut = SpawnMObj(oldX, oldY, oldZ, gMObjInfo[MT_TFOG]);
    S_StartSound(&fogOut.x, sfx_telept);

    const uint32_t an = dest.angle >> ANGLETOFINESHIFT;
    // An angle of 0 puts this fog about 20 units east of the destination.
    mobj_t& fogIn = SpawnMObj(
        dest.x + fixed16Mul(FOG_DISTANCE, gFineCosine[an]),
        dest.y + fixed16Mul(FOG_DISTANCE, gFineSine[an]),
        thing.z,
        gMObjInfo[MT_TFOG]);
    S_StartSound(&fogIn.x, sfx_telept);

    if (thing.player) {
        thing.reactiontime = ARRIVAL_FREEZE_TICKS;
    }

    thing.angle = dest.angle;
    thing.momx = 0;
    thing.momy = 0;
    thing.momz = 0;
    return true;
}
