// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Floor.h"

#include "Map/MapData.h"
#include "World/Sectors.h"
#include "Audio/Sound.h"
#include "World/Game.h"
#include "World/Thinkers.h"
#include "GFX/Textures.h"

#include <algorithm>

// Moves floors: single floors by type, staircases and donuts. EV_DoFloor, EV_BuildStairs and
// EV_DoDonut look up sectors by the line's tag and attach a floormove_t to them through
// startFloorMover, which marks the sector busy in specialdata. T_MoveFloor then moves the floor
// once per call toward floordestheight, and on arrival frees the sector, applies a pending flat
// and special, and removes the thinker. Destinations are fixed when the mover is set up, so a
// neighbour that moves later does not change them.
static constexpr Fixed STAIR_STEP = 8 * FRACUNIT;
static constexpr Fixed STAIR_SPEED = 0x18000;    // 1.5 units per tick, also the donut's speed

// Texture numbers with bit 15 set mean no texture
static constexpr uint32_t NO_TEXTURE_BIT = 0x8000;

void T_MoveFloor(void* const pThinker) noexcept {
    floormove_t& floor = *(floormove_t*) pThinker;
    sector_t& sector = *floor.sector;
    const result_e res = T_MovePlane(sector, floor.speed, floor.floordestheight, floor.crush, false, floor.direction);

    if (gbTick4) {
        S_StartSound(&sector.SoundX, sfx_stnmov);
    }

    if (res != pastdest)
        return;

    releaseSectorMover(sector, &floor);

    // These two types change the sector on arrival, using the values stored at the start. The
    // values live in the mover, so they are copied before it is removed.
    if (((floor.direction > 0) && (floor.type == donutRaise)) ||
        ((floor.direction < 0) && (floor.type == lowerAndChange))) {
        sector.special = floor.newspecial;
        sector.FloorPic = floor.texture;
    }

    RemoveThinker(&floor);
}

// Gives the mover the default speed, which callers may replace. Direction and destination are left
// to the caller.
static floormove_t& startFloorMover(sector_t& sector) noexcept {
    floormove_t& floor = *(floormove_t*) AddThinker(T_MoveFloor, sizeof(floormove_t));
    floor.kind = mk_floor;
    floor.sector = &sector;
    floor.speed = FLOORSPEED;
    sector.specialdata = &floor;
    return floor;
}

// The smallest height of the lower textures on both sides of the sector's two-sided lines, in units;
// numbers with the no-texture bit or past the texture table do not count
static uint32_t getShortestLowerTexture(const sector_t& sector) noexcept {
    const uint32_t numTextures = Textures::getNumWallTextures();
    // Also the result when no texture counts, which makes raiseToTexture aim as high as the
    // saturating addition allows.
    uint32_t minSize = 32767;

    for (uint32_t i = 0; i < sector.linecount; ++i) {
        if (!twoSided(sector, i))
            continue;

        for (uint32_t side = 0; side < 2; ++side) {
            const side_t* const pSide = getSide(sector, i, side);

            if ((!pSide) || (pSide->bottomtexture & NO_TEXTURE_BIT) || (pSide->bottomtexture >= numTextures))
                continue;

            minSize = std::min(minSize, Textures::getWall(pSide->bottomtexture)->data.height);
        }
    }

    return minSize;
}

// Destination and extras of a floor mover by type; false when there is nothing to move toward (a neighbour
// search found no neighbour)
static bool setUpFloorMove(floormove_t& floor, line_t& line, const floor_e type) noexcept {
    // The cases that return false have changed the mover alone, never the sector, so EV_DoFloor
    // can drop the mover and leave no trace.
    sector_t& sec = *floor.sector;
    floor.type = type;

    switch (type) {
        case lowerFloor:
            floor.direction = -1;
            floor.floordestheight = P_FindHighestFloorSurrounding(sec);
            return (floor.floordestheight != FRACMIN);

        case lowerFloorToLowest:
            floor.direction = -1;
            floor.floordestheight = P_FindLowestFloorSurrounding(sec);
            return true;

        case turboLower:
            floor.direction = -1;
            floor.speed = FLOORSPEED * 4;
            floor.floordestheight = P_FindHighestFloorSurrounding(sec);

            // The no-neighbour value is tested before the 8 units are added, since the sum would
            // no longer equal FRACMIN. With a highest neighbour floor at 64 the floor stops at 72.
            if (floor.floordestheight == FRACMIN)
                return false;

            floor.floordestheight = addHeightSaturated(floor.floordestheight, 8 * FRACUNIT);
            return true;

        case raiseFloorCrush:
            floor.crush = true;
            [[fallthrough]];
        case raiseFloor:
            floor.direction = 1;
            // The sector's own ceiling caps the rise: a lowest neighbour ceiling of 160 over an
            // own ceiling of 128 gives 128. It also replaces the FRACMAX that the search gives
            // without neighbours.
            floor.floordestheight = std::min(P_FindLowestCeilingSurrounding(sec), sec.ceilingheight);
            return true;

        case raiseFloorToNearest:
            floor.direction = 1;
            floor.floordestheight = P_FindNextHighestFloor(sec, sec.floorheight);
            return (floor.floordestheight != FRACMAX);

        case raiseToTexture:
            floor.direction = 1;
            // Widened to 64 bits because the sum can leave the 16.16 range: a floor at 64 plus
            // 32767 units does not fit.
            floor.floordestheight =
                addHeightSaturated(sec.floorheight, (int64_t) getShortestLowerTexture(sec) << FRACBITS);
            return true;

        case lowerAndChange: {
            floor.direction = -1;
            floor.floordestheight = P_FindLowestFloorSurrounding(sec);
            // The sector keeps its own flat unless a neighbour lies at the destination height. The
            // first such neighbour in line order supplies both flat and special.
            floor.texture = sec.FloorPic;

            for (uint32_t i = 0; i < sec.linecount; ++i) {
                if (!twoSided(sec, i))
                    continue;

                const sector_t* const pOther = getNextSector(*sec.lines[i], sec);

                if (pOther && (pOther->floorheight == floor.floordestheight)) {
                    floor.texture = pOther->FloorPic;
                    floor.newspecial = pOther->special;
                    break;
                }
            }

            return true;
        }

        case raiseFloor24:
            floor.direction = 1;
            floor.floordestheight = addHeightSaturated(sec.floorheight, 24 * FRACUNIT);
            return true;

        case raiseFloor24AndChange:
            floor.direction = 1;
            floor.floordestheight = addHeightSaturated(sec.floorheight, 24 * FRACUNIT);
            // Unlike lowerAndChange, the new flat and special come from the triggering line's
            // front sector and apply at once, before the floor has moved.
            sec.FloorPic = line.frontsector->FloorPic;
            sec.special = line.frontsector->special;
            return true;

        case donutRaise:
            // Donut movers are built by EV_DoDonut. Asked for here, the type has no destination
            // and ends in the false below.
            break;
    }

    return false;
}

bool EV_DoFloor(line_t& line, const floor_e floortype) noexcept {
    bool bStarted = false;

    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        sector_t& sec = gpSectors[secnum];

        if (sec.specialdata)
            continue;

        floormove_t& floor = startFloorMover(sec);

        // The mover exists before its destination is known, so a failed setup has to free the
        // sector and remove the thinker again. Such a sector does not count as started.
        if (!setUpFloorMove(floor, line, floortype)) {
            releaseSectorMover(sec, &floor);
            RemoveMeThink(&floor);
            continue;
        }

        bStarted = true;
    }

    return bStarted;
}

// The sector must not have a mover yet. Height is the absolute destination, not a rise.
static void startStairStep(sector_t& sec, const Fixed height) noexcept {
    floormove_t& floor = startFloorMover(sec);
    floor.direction = 1;
    floor.speed = STAIR_SPEED;
    floor.floordestheight = height;
}

bool EV_BuildStairs(line_t& line) noexcept {
    bool bStarted = false;

    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        sector_t* pSec = &gpSectors[secnum];

        if (pSec->specialdata)
            continue;

        bStarted = true;
        // Heights build on the first sector's floor, not on each step's own: from a floor at 0 the
        // steps go to 8, 16, 24 and so on.
        Fixed height = addHeightSaturated(pSec->floorheight, STAIR_STEP);
        const uint32_t texture = pSec->FloorPic;
        startStairStep(*pSec, height);

        // Each step is the sector behind the first line, led away from the current step, that has the same flat;
        // steps that are already moving are passed over but still count their 8 units
        for (bool bFoundStep = true; bFoundStep;) {
            bFoundStep = false;

            for (uint32_t i = 0; i < pSec->linecount; ++i) {
                const line_t& stepLine = *pSec->lines[i];

                if ((!(stepLine.flags & ML_TWOSIDED)) || (stepLine.frontsector != pSec) || (!stepLine.backsector))
                    continue;

                sector_t& next = *stepLine.backsector;

                if (next.FloorPic != texture)
                    continue;

                height = addHeightSaturated(height, STAIR_STEP);

                // This test also ends the walk: each started step is busy from then on, so a ring
                // of equal flats cannot be followed round for ever.
                if (next.specialdata)
                    continue;

                pSec = &next;
                startStairStep(next, height);
                bFoundStep = true;
                break;
            }
        }
    }

    return bStarted;
}

// Here s1 is the centre, s2 the ring around it and s3 the sector outside. The ring rises and the
// centre sinks to the floor height of s3, so all three end level.
bool EV_DoDonut(line_t& line) noexcept {
    bool bStarted = false;

    for (uint32_t secnum = P_FindSectorFromLineTag(line, NO_SECTOR); secnum != NO_SECTOR;
         secnum = P_FindSectorFromLineTag(line, secnum)) {
        sector_t& s1 = gpSectors[secnum];

        // The line count is checked because the ring is found through the centre's first line.
        if (s1.specialdata || (s1.linecount == 0))
            continue;

        sector_t* const pS2 = getNextSector(*s1.lines[0], s1);

        if (!pS2)
            continue;

        bStarted = true;
        sector_t& s2 = *pS2;

        // The ring's outside: the first sector beyond the ring that is not the centre
        for (uint32_t i = 0; i < s2.linecount; ++i) {
            const line_t& ringLine = *s2.lines[i];

            if ((!(ringLine.flags & ML_TWOSIDED)) || (!ringLine.backsector) || (ringLine.backsector == &s1))
                continue;

            const sector_t& s3 = *ringLine.backsector;

            floormove_t& ring = startFloorMover(s2);
            // This type makes T_MoveFloor give the ring the outside flat and clear its special on
            // arrival. The centre, a plain lowerFloor, keeps its own.
            ring.type = donutRaise;
            ring.direction = 1;
            ring.speed = STAIR_SPEED;
            ring.texture = s3.FloorPic;
            ring.newspecial = 0;
            ring.floordestheight = s3.floorheight;

            floormove_t& centre = startFloorMover(s1);
            centre.type = lowerFloor;
            centre.direction = -1;
            centre.speed = STAIR_SPEED;
            centre.floordestheight = s3.floorheight;
            // One outside sector is enough; going on would attach a second pair of movers to the
            // same two sectors.
            break;
        }
    }

    return bStarted;
}
