// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "World/MovePlane.h"

struct line_t;
struct mobj_t;

// Doors: ceilings that rise, wait and fall

static constexpr Fixed VDOORSPEED = 6 * FRACUNIT;    // Units per tick
static constexpr uint32_t VDOORWAIT = 280;           // Ticks a raised door waits before closing

// Scoped: 'open' and 'close' are also the names of POSIX functions
enum class vldoor_e : uint32_t {
    normaldoor,    // Open, wait, close
    close30ThenOpen,
    close,
    open,
    raiseIn5Mins
};

struct vldoor_t {
    moverkind_e kind;    // mk_door
    sector_t* sector;
    Fixed topheight;
    Fixed speed;
    int32_t direction;    // 1 up, 0 waiting at the top, -1 down, 2 initial wait
    uint32_t topwait;     // Ticks to wait at the top
    uint32_t topcountdown;
    vldoor_e type;
};

void T_VerticalDoor(void* pDoor) noexcept;

// Remote doors: starts doors in the tagged sectors that have no mover; true if any started
bool EV_DoDoor(line_t& line, vldoor_e type) noexcept;

// A door used by hand: the sector behind the line. Players need the key that the line's special asks for.
void EV_VerticalDoor(line_t& line, mobj_t& thing) noexcept;

// Level start: the sector's open door closes after 30 seconds
void P_SpawnDoorCloseIn30(sector_t& sec) noexcept;

// Level start: the sector's door opens after 5 minutes
void P_SpawnDoorRaiseIn5Mins(sector_t& sec) noexcept;
