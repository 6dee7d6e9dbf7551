// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Binary angle: a full turn is 2^32, 0 points east (+x), angles grow counter-clockwise.
// The difference of two angles read as int32_t is the signed turn between them.
typedef uint32_t angle_t;

static constexpr angle_t ANG45 = 0x20000000;
static constexpr angle_t ANG90 = 0x40000000;
static constexpr angle_t ANG180 = 0x80000000;
static constexpr angle_t ANG270 = 0xC0000000;

static constexpr uint32_t FINEANGLES = 8192;
static constexpr uint32_t FINEMASK = FINEANGLES - 1;
static constexpr uint32_t ANGLETOFINESHIFT = 19;    // angle_t >> 19 = fine angle index 0..8191

static constexpr uint32_t SLOPERANGE = 2048;    // Slope resolution of gTanToAngle
static constexpr uint32_t SLOPEBITS = 11;
