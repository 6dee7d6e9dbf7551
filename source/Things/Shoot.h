// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"
#include "Map/MapData.h"

#include <cstdint>

struct mobj_t;

// Hitscan shooting: bullets, pellets, punches and bites are instant traces through the BSP tree from
// near to far. A vertical aiming window narrows at every two-sided line until it closes, a wall stops
// the shot, or a thing inside the window is hit.

// Request and result of the current trace
extern mobj_t* gpShooter;    // The attacker
extern angle_t gAttackAngle;
extern Fixed gAttackRange;    // Whole units below 32768
extern Fixed gAimTopSlope;    // The aiming window: height change per unit of distance
extern Fixed gAimBottomSlope;
extern mobj_t* gpLineTarget;    // The thing hit or aimed at by the last attack or aim, or null

// A slope that asks LineAttack to aim automatically within the normal window
static constexpr Fixed AUTO_AIM_SLOPE = 0x7FFFFFFF;

// The vertical slope at which a shot from 'source' along 'angle' would hit a thing within 'range',
// 0 if none; gpLineTarget is that thing, or null
Fixed AimLineAttack(mobj_t& source, angle_t angle, Fixed range) noexcept;

// Fires a shot: blood or a puff where it hits, damage to the thing hit, the special of a line hit.
// The window is slope - 1 .. slope + 1, or the normal window for AUTO_AIM_SLOPE.
void LineAttack(mobj_t& source, angle_t angle, Fixed range, Fixed slope, uint32_t damage) noexcept;

namespace Shoot {
    // A candidate of the subsector being crossed: a line or a thing, at a fraction along the shot
    struct Intercept {
        Fixed frac;    // 0..1 along the shot
        void* pObj;    // line_t* or mobj_t*
        bool bIsLine;

        bool operator<(const Intercept& other) const noexcept {
            return frac < other.frac;
        }
    };

    extern vector_t gShootDiv;    // The shot: start and direction (range x cosine, x sine)
    extern Fixed gShootX2;        // End of the shot
    extern Fixed gShootY2;
    extern Fixed gShootZ;    // Start height during the trace, hit height afterwards
    extern Fixed gAimMidSlope;
    extern line_t* gpShootLine;    // First line the middle of the window ran into, or null
    extern Fixed gFirstLineFrac;
    extern mobj_t* gpShootMObj;    // The thing hit, or null
    extern Fixed gShootSlope;      // The slope at which it was hit
    extern Fixed gShootX;          // The hit point (for the puff or blood)
    extern Fixed gShootY;

    void init() noexcept;
    void shutdown() noexcept;

    // The trace, on the request globals
    void P_Shoot2() noexcept;

    // False once the shot has stopped
    bool PA_CrossBSPNode(const node_t* pNode) noexcept;
    bool PA_CrossSubsector(const subsector_t& sub) noexcept;

    // Fraction along the shot at which it crosses the segment lineV1..lineV2, or -1 if it does not
    Fixed PA_SightCrossLine(const vertex_t& lineV1, const vertex_t& lineV2) noexcept;

    // Narrows the window at a line; false if the shot stops there
    bool PA_ShootLine(line_t& li, Fixed frac) noexcept;

    // Hits the thing if it is inside the window; false if hit
    bool PA_ShootThing(mobj_t& th, Fixed frac) noexcept;
}
