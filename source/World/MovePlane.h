// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Fixed.h"

#include <cstdint>

struct mobj_t;
struct sector_t;

// One step of a moving floor or ceiling, and the re-fitting of the things around a sector whose heights changed

enum result_e : uint32_t {
    moveok,     // Moved
    crushed,    // Something did not fit
    pastdest    // The destination was reached
};

// The mover that occupies a sector's specialdata starts with its kind, so that a mover of one kind is never
// taken for another
enum moverkind_e : uint32_t {
    mk_floor = 1,
    mk_ceiling,
    mk_door,
    mk_plat
};

inline moverkind_e getMoverKind(const void* const pSpecialData) noexcept {
    return *(const moverkind_e*) pSpecialData;
}

// Frees the sector for new movers, unless another mover has taken it meanwhile
void releaseSectorMover(sector_t& sector, const void* pMover) noexcept;

extern bool gbCrushChange;    // The current change may crush
extern bool gbNoFit;          // Something did not fit

// One step of the floor (bCeiling false) or ceiling of the sector by 'speed' toward 'dest'; direction 1 up,
// -1 down, anything else does not move. Every height change re-fits the things around the sector.
result_e T_MovePlane(sector_t& sector, Fixed speed, Fixed dest, bool bCrush, bool bCeiling, int32_t direction) noexcept;

// Re-fits every thing of the block map cells the sector covers to its heights; true if something does not fit
bool ChangeSector(sector_t& sector, bool bCrunch) noexcept;

// The per-thing step of ChangeSector (always true)
bool PIT_ChangeSector(mobj_t& thing) noexcept;
