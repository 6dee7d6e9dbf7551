#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

struct mobj_t;

// Hitscan shooting: what a shot along an angle hits
extern Fixed    gAttackRange;       // Range of the current attack
extern mobj_t*  gpLineTarget;       // The thing hit or aimed at by the last attack or aim, or null

// The vertical slope at which a shot from 'source' along 'angle' would hit a thing within 'range';
// gpLineTarget is that thing, or null
Fixed AimLineAttack(mobj_t& source, angle_t angle, Fixed range) noexcept;
