#pragma once

#include <cstdint>

struct line_t;

// Moving floors
enum floor_e : uint32_t {
    lowerFloor,
    lowerFloorToLowest,
    turboLower,
    raiseFloor,
    raiseFloorToNearest,
    raiseToTexture,
    lowerAndChange,
    raiseFloor24,
    raiseFloor24AndChange,
    raiseFloorCrush,
    donutRaise
};

// Starts floor movers in the sectors tagged like 'line'; true if any started
bool EV_DoFloor(line_t& line, floor_e floortype) noexcept;
