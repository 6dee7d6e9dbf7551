// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstdint>

// Lookup tables that replace trigonometry and division. All are filled during
// static initialisation, before any game code runs, and never change afterwards.

// sin((i + 0.5) * 2P / 8192) * 65536 truncated, P = 3.141592657 (not the exact pi:
// the slightly larger value is what makes the stored entries come out as they are).
// Five quarter turns, so that the cosine can be a view of the same table.
static constexpr uint32_t FINE_SINE_TABLE_SIZE = FINEANGLES + FINEANGLES / 4;
extern Fixed gFineSine[FINE_SINE_TABLE_SIZE];

// gFineCosine[i] = gFineSine[i + 2048] for fine angles 0..8191
extern const Fixed* const gFineCosine;

// atan(i / 2048) as angle_t, i = 0..2048 (same P as above)
extern angle_t gTanToAngle[SLOPERANGE + 1];

// Entry 0 is 0xFFFFFFFF; entry i is floor(2^25 / i). The classic table has 8192
// entries; it is extended by the same rule to every integer part a 32-bit
// magnitude can have, so that vectors of 8192 map units or more stay in range.
static constexpr uint32_t IDIV_TABLE_SIZE = 65536;
extern uint32_t gIDivTable[IDIV_TABLE_SIZE];

namespace Tables {
    // Fills gIDivTable again (already filled at start-up; harmless to repeat)
    void initIDivTable() noexcept;
}
