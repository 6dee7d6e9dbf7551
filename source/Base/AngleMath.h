// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstdint>

// Directions and lengths of vectors in map units, by shifts, one multiplication and table lookups
// (no division, no floating point): the simulation, the level and the sound placement all use them.

// The angle of the slope num/den, both unsigned magnitudes with num <= den: 0..ANG45-1
angle_t SlopeAngle(uint32_t num, uint32_t den) noexcept;

// Direction from (x1, y1) to (x2, y2); 0 when the points are the same
angle_t PointToAngle(Fixed x1, Fixed y1, Fixed x2, Fixed y2) noexcept;

// Larger magnitude plus half the smaller one
Fixed GetApproxDistance(Fixed dx, Fixed dy) noexcept;
