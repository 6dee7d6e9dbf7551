// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "World/MovePlane.h"

struct line_t;

// Moving floors: floor changers, stairs and the donut

static constexpr Fixed FLOORSPEED = 3 * FRACUNIT;    // Units per tick

enum floor_e : uint32_t {
    lowerFloor,             // To the highest neighbour floor
    lowerFloorToLowest,     // To the lowest neighbour floor
    turboLower,             // Fast, to 8 units above the highest neighbour floor
    raiseFloor,             // To the lowest neighbour ceiling
    raiseFloorToNearest,    // To the next higher neighbour floor
    raiseToTexture,         // By the height of the shortest lower texture around
    lowerAndChange,         // To the lowest neighbour floor, taking its flat and special
    raiseFloor24,
    raiseFloor24AndChange,
    raiseFloorCrush,
    donutRaise
};

struct floormove_t {
    moverkind_e kind;    // mk_floor
    sector_t* sector;
    Fixed floordestheight;
    Fixed speed;
    uint32_t newspecial;    // Special set at the end (lowerAndChange, donutRaise)
    uint32_t texture;       // Floor flat set at the end
    int32_t direction;      // 1 up, -1 down
    floor_e type;
    bool crush;
};

void T_MoveFloor(void* pFloor) noexcept;

// Starts floor movers in the tagged sectors that have none; true if any started
bool EV_DoFloor(line_t& line, floor_e floortype) noexcept;

// Starts a rising staircase from each tagged sector
bool EV_BuildStairs(line_t& line) noexcept;

// The donut: a ring rises to the floor outside it, its centre lowers to the same height
bool EV_DoDonut(line_t& line) noexcept;
