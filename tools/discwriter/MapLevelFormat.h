// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

// The level resources as the map compiler writes them: every field a big-endian 32-bit word, positions
// and offsets in 16.16 fixed point, angles as binary angles (a full turn is 2^32).
namespace MapCompiler {
    constexpr uint32_t LINE_FLAG_BLOCKING = 1;
    constexpr uint32_t LINE_FLAG_TWOSIDED = 4;
    constexpr uint32_t NO_BACK_SIDE = 0xFFFFFFFF;
    constexpr uint32_t NODE_CHILD_IS_SUBSECTOR = 0x8000;
    constexpr uint32_t SKY_FLAT = 0xFFFFFFFF;
    constexpr int64_t BLOCK_SIZE = 128;
    constexpr int64_t MAX_COORD = 30000;    // Keeps every sum and product of map units in range
    constexpr double ON_LINE_EPSILON = 1.0 / 1024.0;

    inline uint32_t toFixed(const int64_t units) noexcept {
        return (uint32_t) (int32_t) (units * 65536);
    }

    inline uint32_t toFixed(const double units) noexcept {
        return (uint32_t) (int32_t) std::llround(units * 65536.0);
    }

    // The binary angle of a direction, 0 = east, counter-clockwise
    inline uint32_t angleOf(const double dx, const double dy) noexcept {
        const double turns = std::atan2(dy, dx) / (2.0 * 3.14159265358979323846);
        return (uint32_t) (uint64_t) std::llround((turns - std::floor(turns)) * 4294967296.0);
    }
}
