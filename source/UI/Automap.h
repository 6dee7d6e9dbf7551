// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Fixed.h"

#include <cstdint>

struct player_t;

// The automap: the top-down line map of the level shown in place of the 3D view, above the status bar. It
// draws the lines the renderer marked as seen (or every line, with the map power or the reveal cheat), the
// player as an arrow and, at the cheat's second reveal step, every thing as a triangle. It follows the player
// or moves freely, and zooms smoothly by buttons or an analog axis.

// The reveal state, stepped by the map reveal cheat: off, all lines, all lines and things. Cleared at level start.
extern bool gShowAllAutomapLines;
extern bool gShowAllAutomapThings;

// The zoom, map units to reference pixels (1/32 to 1.0), and the drawing scale, map units to framebuffer pixels:
// the zoom of the tick before times the render scale, so a zoom step shows one tick later
extern Fixed gUnscaledMapScale;
extern Fixed gMapScale;

static constexpr Fixed MINSCALES = 2048;
static constexpr Fixed MAXSCALES = 65536;
static constexpr Fixed START_MAP_SCALE = 4096;

// Line colours, 1-5-5-5 with red highest
static constexpr uint16_t COLOR_RED = 26624;          // One-sided walls, secret lines
static constexpr uint16_t COLOR_YELLOW = 31680;       // Two-sided lines between different floor heights
static constexpr uint16_t COLOR_BROWN = 16642;        // Two-sided lines with equal floor heights
static constexpr uint16_t COLOR_BLUE = 30;            // Two-sided lines with a special
static constexpr uint16_t COLOR_GREEN = 896;          // Teleporter lines and the player arrow
static constexpr uint16_t COLOR_LIGHTGREY = 25368;    // Revealed lines the player has not seen
static constexpr uint16_t COLOR_LILAC = 27294;        // Things

// Resets the zoom, the map area and the reveal state for a new level, and closes the automap
void AM_Start() noexcept;

// One tick of automap input: the toggles, the free camera and the zoom
void AM_Control(player_t& player) noexcept;

// Draws the automap over the rows above the status bar; the caller draws the bar and ends the frame. When 4
// lines or fewer could be drawn, the view goes back to where it was at the start of the tick, so the free
// camera and the zoom cannot leave the map.
void AM_Drawer() noexcept;

// One line of the map in pixels relative to the map area's centre, y up: plotted pixel by pixel from
// (x1, y1), stepping the longer axis (x on ties), only where it falls inside the map area
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t color) noexcept;
