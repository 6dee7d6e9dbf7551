#include "Floor.h"

#include "MapData.h"

#include <algorithm>

// Floors do not move over time yet: lowering to the lowest neighbouring floor happens at once, and
// every other kind of move does nothing.
static Fixed findLowestFloorSurrounding(const sector_t& sector) noexcept {
    Fixed lowest = sector.floorheight;

    for (uint32_t i = 0; i < sector.linecount; ++i) {
        const line_t& line = *sector.lines[i];
        const sector_t* const pOther = (line.frontsector == &sector) ? line.backsector : line.frontsector;

        if (pOther) {
            lowest = std::min(lowest, pOther->floorheight);
        }
    }

    return lowest;
}

bool EV_DoFloor(line_t& line, const floor_e floortype) noexcept {
    if (floortype != lowerFloorToLowest)
        return false;

    bool bStarted = false;

    for (uint32_t i = 0; i < gNumSectors; ++i) {
        sector_t& sector = gpSectors[i];

        if ((sector.tag == line.tag) && (!sector.specialdata)) {
            sector.floorheight = findLowestFloorSurrounding(sector);
            bStarted = true;
        }
    }

    return bStarted;
}
