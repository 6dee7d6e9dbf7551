// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Fixed.h"

#include <cstdint>

struct line_t;
struct sector_t;
struct side_t;

// Searches of a sector's neighbourhood for the movers and lights. Each looks only through the sector's
// two-sided lines, at the sector on the other side.

// The lowest floor among the sector itself and its neighbours
Fixed P_FindLowestFloorSurrounding(sector_t& sec) noexcept;

// The highest neighbour floor; FRACMIN if there is none
Fixed P_FindHighestFloorSurrounding(sector_t& sec) noexcept;

// The lowest neighbour floor strictly above 'currentHeight'; FRACMAX if there is none
Fixed P_FindNextHighestFloor(sector_t& sec, Fixed currentHeight) noexcept;

// The lowest neighbour ceiling; FRACMAX if there is none
Fixed P_FindLowestCeilingSurrounding(sector_t& sec) noexcept;

// The highest neighbour ceiling; FRACMIN if there is none
Fixed P_FindHighestCeilingSurrounding(sector_t& sec) noexcept;

// The lowest of 'max' and the neighbours' light levels
uint32_t P_FindMinSurroundingLight(sector_t& sec, uint32_t max) noexcept;

// Index of the next sector after index 'start' whose tag equals the line's, or NO_SECTOR;
// start with NO_SECTOR to search from the first sector
static constexpr uint32_t NO_SECTOR = UINT32_MAX;
uint32_t P_FindSectorFromLineTag(const line_t& line, uint32_t start) noexcept;

// Whether the sector's line number 'line' is two-sided
bool twoSided(const sector_t& sec, uint32_t line) noexcept;

// Side 0 (front) or 1 (back) of the sector's line number 'line', and the sector of that side
side_t* getSide(const sector_t& sec, uint32_t line, uint32_t side) noexcept;
sector_t* getSector(const sector_t& sec, uint32_t line, uint32_t side) noexcept;

// The sector on the other side of the line from 'sec'; null if the line is one-sided
sector_t* getNextSector(const line_t& line, const sector_t& sec) noexcept;

// Calls func(neighbour) for the sector across each of the sector's two-sided lines
template <class Func>
inline void forEachNeighbourSector(const sector_t& sec, Func&& func) noexcept;

// A height plus or minus a distance, saturated at FRACMIN and FRACMAX
inline Fixed addHeightSaturated(const Fixed height, const int64_t delta) noexcept {
    const int64_t sum = (int64_t) height + delta;
    return (Fixed) ((sum > FRACMAX) ? FRACMAX : (sum < FRACMIN) ? FRACMIN : sum);
}

// ---------------------------------------------------------------------------------------------------------------------
#include "Map/MapData.h"

template <class Func>
inline void forEachNeighbourSector(const sector_t& sec, Func&& func) noexcept {
    for (uint32_t i = 0; i < sec.linecount; ++i) {
        const line_t& line = *sec.lines[i];

        if (line.flags & ML_TWOSIDED) {
            if (sector_t* const pOther = getNextSector(line, sec)) {
                func(*pOther);
            }
        }
    }
}
