#pragma once

#include "Base/AngleMath.h"

#include <cstdint>

struct subsector_t;
struct vector_t;

// Side of the directed partition line the point is on: 0 = front (right-hand side), 1 = back.
// A point exactly on the line is on the back side.
uint32_t PointOnVectorSide(Fixed x, Fixed y, const vector_t& line) noexcept;

// The BSP leaf of the current level that contains the point
const subsector_t& PointInSubsector(Fixed x, Fixed y) noexcept;
