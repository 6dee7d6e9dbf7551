// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Sectors.h"

#include <algorithm>

// Answers questions about the sectors around a sector, and finds sectors by tag. The height and
// light searches fold a minimum or maximum over forEachNeighbourSector, which gets each neighbour
// from getNextSector. A neighbour that shares several lines is visited once per line, which does
// not change a minimum or maximum. A two-sided line with the same sector on both sides yields that
// sector itself.
sector_t* getNextSector(const line_t& line, const sector_t& sec) noexcept {
    if (!(line.flags & ML_TWOSIDED))
        return nullptr;

    return (line.frontsector == &sec) ? line.backsector : line.frontsector;
}

Fixed P_FindLowestFloorSurrounding(sector_t& sec) noexcept {
    Fixed floor = sec.floorheight;
    forEachNeighbourSector(sec, [&](const sector_t& other) noexcept { floor = std::min(floor, other.floorheight); });
    return floor;
}

Fixed P_FindHighestFloorSurrounding(sector_t& sec) noexcept {
    Fixed floor = FRACMIN;
    forEachNeighbourSector(sec, [&](const sector_t& other) noexcept { floor = std::max(floor, other.floorheight); });
    return floor;
}

// Neighbours level with currentHeight do not count: from 0, with neighbours at 0, 24 and 64, the
// result is 24.
Fixed P_FindNextHighestFloor(sector_t& sec, const Fixed currentHeight) noexcept {
    Fixed height = FRACMAX;
    forEachNeighbourSector(sec, [&](const sector_t& other) noexcept {
        if (other.floorheight > currentHeight) {
            height = std::min(height, other.floorheight);
        }
    });
    return height;
}

Fixed P_FindLowestCeilingSurrounding(sector_t& sec) noexcept {
    Fixed height = FRACMAX;
    forEachNeighbourSector(sec, [&](const sector_t& other) noexcept {
        height = std::min(height, other.ceilingheight);
    });
    return height;
}

Fixed P_FindHighestCeilingSurrounding(sector_t& sec) noexcept {
    Fixed height = FRACMIN;
    forEachNeighbourSector(sec, [&](const sector_t& other) noexcept {
        height = std::max(height, other.ceilingheight);
    });
    return height;
}

uint32_t P_FindMinSurroundingLight(sector_t& sec, const uint32_t max) noexcept {
    uint32_t light = max;
    forEachNeighbourSector(sec, [&](const sector_t& other) noexcept { light = std::min(light, other.lightlevel); });
    return light;
}

// NO_SECTOR + 1 wraps to 0, which is why it starts a search at the first sector. Passing each
// result back in visits the matches in ascending order.
uint32_t P_FindSectorFromLineTag(const line_t& line, const uint32_t start) noexcept {
    for (uint32_t i = start + 1; i < gNumSectors; ++i) {
        if (gpSectors[i].tag == line.tag)
            return i;
    }

    return NO_SECTOR;
}

bool twoSided(const sector_t& sec, const uint32_t line) noexcept {
    return (sec.lines[line]->flags & ML_TWOSIDED) != 0;
}

// No range check: 'line' must be below the sector's linecount. The result can be null, which
// getSector passes on.
side_t* getSide(const sector_t& sec, const uint32_t line, const uint32_t side) noexcept {
    return sec.lines[line]->SidePtr[side];
}

sector_t* getSector(const sector_t& sec, const uint32_t line, const uint32_t side) noexcept {
    const side_t* const pSide = getSide(sec, line, side);
    return pSide ? pSide->sector : nullptr;
}
