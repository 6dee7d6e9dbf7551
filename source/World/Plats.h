// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "World/MovePlane.h"

struct line_t;

// Platforms (lifts): floors that lower, wait and return

static constexpr Fixed PLATSPEED = 2 * FRACUNIT;    // Base speed, units per tick
static constexpr uint32_t PLATWAIT = 180;           // Ticks a platform waits

enum plattype_e : uint32_t {
    perpetualRaise,
    downWaitUpStay,
    raiseAndChange,
    raiseToNearestAndChange
};

enum plat_e : uint32_t {
    up,
    down,
    waiting,
    in_stasis
};

struct plat_t {
    moverkind_e kind;    // mk_plat
    sector_t* sector;
    plat_t* next;    // The platform list
    Fixed speed;
    Fixed low;
    Fixed high;
    uint32_t wait;
    uint32_t count;
    uint32_t tag;
    plat_e status;
    plat_e oldstatus;
    plattype_e type;
    bool crush;
};

// Every platform of the level, newest first
extern plat_t* gpMainPlatPtr;

void T_PlatRaise(void* pPlat) noexcept;

// Starts platforms in the tagged sectors that have no mover ('amount' units for raiseAndChange); perpetual
// platforms first resume frozen ones. True if any started.
bool EV_DoPlat(line_t& line, plattype_e type, uint32_t amount) noexcept;

// Freezes the tagged platforms
void EV_StopPlat(line_t& line) noexcept;

// Empties the platform list (level start)
void ResetPlats() noexcept;
