// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "World/MovePlane.h"

struct line_t;

// Moving ceilings and crushers

static constexpr Fixed CEILSPEED = 2 * FRACUNIT;    // Units per tick

enum ceiling_e : uint32_t {
    lowerToFloor,
    raiseToHighest,
    lowerAndCrush,
    crushAndRaise,
    fastCrushAndRaise
};

struct ceiling_t {
    moverkind_e kind;    // mk_ceiling
    sector_t* sector;
    ceiling_t* next;    // The active ceiling list
    Fixed bottomheight;
    Fixed topheight;
    Fixed speed;
    uint32_t tag;            // The sector's tag
    int32_t direction;       // 1 up, -1 down, 0 paused
    int32_t olddirection;    // Direction before a pause
    ceiling_e type;
    bool crush;
};

// Every ceiling mover of the level, newest first
extern ceiling_t* gpMainCeilingPtr;

void T_MoveCeiling(void* pCeiling) noexcept;

// Starts ceiling movers in the tagged sectors that have none (crushers first resume paused ones); true if any started
bool EV_DoCeiling(line_t& line, ceiling_e type) noexcept;

// Pauses the tagged crushers that are moving; true if any was paused
bool EV_CeilingCrushStop(line_t& line) noexcept;

// Empties the active ceiling list (level start)
void ResetCeilings() noexcept;
