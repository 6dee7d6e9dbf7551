// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

struct mobj_t;

// An explosion: every shootable thing near the blast point that can see it is hurt, less with distance
extern mobj_t* gpBombSpot;      // The blast point
extern mobj_t* gpBombSource;    // Who is to blame
extern uint32_t gBombDamage;    // Damage at the centre, and the radius in whole units

// Blast of 'damage' at 'spot', credited to 'source' (may be null)
void RadiusAttack(mobj_t& spot, mobj_t* pSource, uint32_t damage) noexcept;

// Block map callback of the blast; always true
bool PIT_RadiusAttack(mobj_t& thing) noexcept;
