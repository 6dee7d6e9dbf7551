// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstdint>

// A developer's look at a map: the 3D view from the map's player start, moved freely with the
// bound move, turn and strafe actions and the mouse (no collision, eye height follows the floor).
namespace MapViewer {
    constexpr Fixed EYE_HEIGHT = 41 * FRACUNIT;

    // Runs the viewer screen until a quit is requested. The game data, the resources and the
    // renderer are up (the program driver brings them up at start-up).
    void run(uint32_t mapNum) noexcept;

    // Loads a map for viewing: the level model, its textures and sky, and its player start.
    // Needs the resources and the renderer to be up.
    void loadLevel(uint32_t mapNum) noexcept;
    void unloadLevel() noexcept;
    void getPlayerStart(float& x, float& y, angle_t& angle) noexcept;

    // Eye height over the floor under a point
    Fixed getEyeZ(float x, float y) noexcept;
}
