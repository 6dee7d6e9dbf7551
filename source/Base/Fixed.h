// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// Signed 16.16 fixed point: the unit of map distances, heights, speeds and momenta
typedef int32_t Fixed;

static constexpr int32_t FRACBITS = 16;
static constexpr Fixed FRACUNIT = 65536;
static constexpr Fixed FRACMASK = 65535;
static constexpr Fixed FRACMIN = INT32_MIN;
static constexpr Fixed FRACMAX = INT32_MAX;

inline constexpr Fixed fixed16Mul(const Fixed num1, const Fixed num2) noexcept {
    return (Fixed) (((int64_t) num1 * (int64_t) num2) >> FRACBITS);
}

// The caller guarantees that num2 is not 0
inline constexpr Fixed fixed16Div(const Fixed num1, const Fixed num2) noexcept {
    return (Fixed) (((int64_t) num1 * FRACUNIT) / (int64_t) num2);
}

inline constexpr Fixed intToFixed16(const int32_t num) noexcept {
    return (Fixed) ((uint32_t) num << FRACBITS);
}

// Rounds down, not towards zero: -0.5 (-32768) gives -1.
inline constexpr int32_t fixed16ToInt(const Fixed num) noexcept {
    return num >> FRACBITS;
}

inline constexpr Fixed floatToFixed16(const float value) noexcept {
    return (Fixed) (value * 65536.0f);
}

inline constexpr float fixed16ToFloat(const Fixed fixed) noexcept {
    return (float) fixed * (1.0f / 65536.0f);
}
