// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstdint>

struct player_t;

// Thrust per tick of a full forward or strafe input, walking (0) or running (1)
static constexpr Fixed FORWARD_MOVE[2] = { 0xE000, 0x18000 };
static constexpr Fixed SIDE_MOVE[2] = { 0xE000, 0x16000 };

// Turn per tick of a full turn input by the ticks it has been held (0..10), in units of 65536 angle units
static constexpr Fixed ANGLE_TURN[11] = { 300 << 16, 300 << 16, 350 << 16, 400 << 16, 450 << 16, 450 << 16,
                                          500 << 16, 500 << 16, 550 << 16, 550 << 16, 600 << 16 };

// The same when running in place
static constexpr Fixed FAST_ANGLE_TURN[11] = { 600 << 16, 600 << 16, 650 << 16, 700 << 16, 700 << 16, 750 << 16,
                                               750 << 16, 800 << 16, 850 << 16, 850 << 16, 900 << 16 };

static constexpr float MOUSE_TURN_SCALE = 0.06666667f;    // Mouse x movement to turn input
static constexpr Fixed MAXBOB = 16 * FRACUNIT;            // Largest walking bob
static constexpr angle_t ANG5 = 59652323;                 // 5 degrees

// One tick of the player: body movement, the move built from the controls, death, view height,
// weapon change, use, and the countdowns of powers and screen tints
void P_PlayerThink(player_t& player) noexcept;

// Walking bob, view height recovery and the eye height in the world (viewz)
void PlayerCalcHeight(player_t& player) noexcept;

// The body was on its floor when thrust was last applied
extern bool gbOnGround;

// Height added to the view by the debug camera controls (config.ini allows them), in map units
extern float gDebugCameraZOffset;
