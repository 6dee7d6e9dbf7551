// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/AngleMath.h"

#include <cstdint>

struct line_t;
struct subsector_t;
struct vector_t;

// Side of the directed partition line the point is on: 0 = front (right-hand side), 1 = back.
// A point exactly on the line is on the back side.
uint32_t PointOnVectorSide(Fixed x, Fixed y, const vector_t& line) noexcept;

// The BSP leaf of the current level that contains the point
const subsector_t& PointInSubsector(Fixed x, Fixed y) noexcept;

// The partition form of a line: start v1, direction v2 - v1
void MakeVector(const line_t& li, vector_t& dl) noexcept;

// The fraction (16.16) along 'first' at which it crosses the infinite line through 'second';
// -1 when they are parallel. Only the integer parts of the coordinates count.
Fixed InterceptVector(const vector_t& first, const vector_t& second) noexcept;

// Height of the gap through a two-sided line (lower ceiling minus higher floor, unsigned, so sectors
// that do not overlap give a large number); 0 for a one-sided line
uint32_t LineOpening(const line_t& linedef) noexcept;
