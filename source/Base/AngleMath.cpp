// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/AngleMath.h"

#include "Base/Tables.h"

// Turns vectors into binary angles and rough lengths. PointToAngle reduces a vector to two
// unsigned magnitudes, and the signs and the larger magnitude pick one of eight octants. It passes
// SlopeAngle the smaller over the larger, then adds the result to the octant's base angle or takes
// it away. SlopeAngle clamps its table index to SLOPERANGE.
angle_t SlopeAngle(const uint32_t num, const uint32_t den) noexcept {
    // gIDivTable covers every integer part a 32-bit denominator can have
    static_assert(IDIV_TABLE_SIZE == (UINT32_MAX >> 16) + 1);
    const uint32_t q = (num >> 13) * (gIDivTable[den >> 16] >> 9);
    const uint32_t index = (q > 0x800FF) ? SLOPERANGE : (q >> 8);
    return gTanToAngle[index];
}

angle_t PointToAngle(const Fixed x1, const Fixed y1, const Fixed x2, const Fixed y2) noexcept {
    // Wrapping differences: map coordinates may be far apart
    const uint32_t udx = (uint32_t) x2 - (uint32_t) x1;
    const uint32_t udy = (uint32_t) y2 - (uint32_t) y1;

    // Equal points would otherwise ask SlopeAngle for 0/0 and get an angle near ANG90.
    if ((udx == 0) && (udy == 0))
        return 0;

    const bool bDxNeg = ((int32_t) udx < 0);
    const bool bDyNeg = ((int32_t) udy < 0);
    const uint32_t adx = bDxNeg ? (0u - udx) : udx;
    const uint32_t ady = bDyNeg ? (0u - udy) : udy;

    if (!bDxNeg) {
        if (!bDyNeg) {
            return (adx > ady) ? SlopeAngle(ady, adx) : ANG90 - 1 - SlopeAngle(adx, ady);
        } else {
            return (adx > ady) ? 0u - SlopeAngle(ady, adx) : ANG270 + SlopeAngle(adx, ady);
        }
    } else {
        if (!bDyNeg) {
            return (adx > ady) ? ANG180 - 1 - SlopeAngle(ady, adx) : ANG90 + SlopeAngle(adx, ady);
        } else {
            return (adx > ady) ? ANG180 + SlopeAngle(ady, adx) : ANG270 - 1 - SlopeAngle(adx, ady);
        }
    }
}

Fixed GetApproxDistance(const Fixed dx, const Fixed dy) noexcept {
    // Unsigned magnitudes so that FRACMIN does not overflow
    const uint32_t adx = (dx < 0) ? 0u - (uint32_t) dx : (uint32_t) dx;
    const uint32_t ady = (dy < 0) ? 0u - (uint32_t) dy : (uint32_t) dy;
    // Magnitudes 100 and 100 give 100 + 50 = 150, where the true length is about 141.
    return (Fixed) ((adx < ady) ? ady + (adx >> 1) : adx + (ady >> 1));
}
