// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/AngleMath.h"
#include "Base/Tables.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the fixed-point angle and distance helpers, where a full turn is 2^32 and one map unit is
// FRACUNIT. Axes, diagonals and clamped slopes are compared exactly, because the helpers round
// some results down by one. Directions in between go against floating-point trigonometry with a
// tolerance. The cases share no state, so their order is free.
TEST(PointToAngleTest, AxesDiagonalsAndSamePoint) {
    const Fixed U = FRACUNIT;
    EXPECT_EQ(PointToAngle(5 * U, 7 * U, 5 * U, 7 * U), 0u);
    EXPECT_EQ(PointToAngle(0, 0, 10 * U, 0), 0u);
    EXPECT_EQ(PointToAngle(0, 0, 0, 10 * U), 0x3FFFFFFFu);
    EXPECT_EQ(PointToAngle(0, 0, -10 * U, 0), 0x7FFFFFFFu);
    EXPECT_EQ(PointToAngle(0, 0, 0, -10 * U), 0xC0000000u);
    EXPECT_EQ(PointToAngle(0, 0, U, U), 0x20000000u);

    // The other diagonals take the "otherwise" rows
    EXPECT_EQ(PointToAngle(0, 0, -U, U), ANG90 + (ANG45 - 1));
    EXPECT_EQ(PointToAngle(0, 0, -U, -U), ANG270 - 1 - (ANG45 - 1));
    EXPECT_EQ(PointToAngle(0, 0, U, -U), ANG270 + (ANG45 - 1));
}

// The 0.37 offset keeps the 64 directions, eight to an octant, off the axes and diagonals.
TEST(PointToAngleTest, EveryOctantIsCloseToTheTrueAngle) {
    for (int i = 0; i < 64; ++i) {
        const double a = (i + 0.37) * 2.0 * 3.14159265358979 / 64.0;
        const Fixed dx = (Fixed) (std::cos(a) * 1000.0 * FRACUNIT);
        const Fixed dy = (Fixed) (std::sin(a) * 1000.0 * FRACUNIT);
        const angle_t expected = (angle_t) (int64_t) (a / (2.0 * 3.14159265358979) * 4294967296.0);
        // The unsigned difference wraps before it is read as signed, so angles on either side of
        // zero still give a small error.
        const int32_t error =
            (int32_t) (PointToAngle(FRACUNIT, 2 * FRACUNIT, FRACUNIT + dx, 2 * FRACUNIT + dy) - expected);
        EXPECT_LT(std::abs(error), 0x500000) << i;    // Within half a degree: the table lookups are coarse
    }
}

TEST(PointToAngleTest, HugeVectorsStayInTheTables) {
    // Components of 8192 map units and more, up to the whole 32-bit range: coarse but in range
    EXPECT_EQ(PointToAngle(0, 0, FRACMAX, 0), 0u);
    EXPECT_EQ(PointToAngle(FRACMAX, 0, FRACMIN, 0), 0u);    // Wrapping difference: dx = +1
    EXPECT_NEAR((double) PointToAngle(0, 0, 10000 * FRACUNIT, 10000 * FRACUNIT), (double) ANG45, 0x4000000);
    EXPECT_NEAR(
        (double) PointToAngle(0, 0, 20000 * FRACUNIT, 10000 * FRACUNIT),
        0.4636476 / 6.2831853 * 4294967296.0,
        0x4000000);
    // The ratio is about one half, so the result must stay below 45 degrees even with the top bit
    // set in both arguments.
    EXPECT_LT(SlopeAngle(0x80000000u, 0xFFFFFFFFu), ANG45);
    EXPECT_LT(PointToAngle(-0x40000000, -0x40000000, 0x3FFFFFFF, 0x3FFFFFFF), ANG90);
}

TEST(SlopeAngleTest, ZeroNumeratorAndClamp) {
    EXPECT_EQ(SlopeAngle(0, 0), 0u);
    EXPECT_EQ(SlopeAngle(0, 12345 * FRACUNIT), 0u);
    // The true ratio is two thirds, yet a denominator below FRACUNIT gives the clamped result.
    EXPECT_EQ(SlopeAngle(0x8000, 0xC000), ANG45 - 1);    // Sub-unit denominator
    EXPECT_EQ(SlopeAngle(FRACUNIT, FRACUNIT), ANG45 - 1);
}

TEST(GetApproxDistanceTest, LargerPlusHalfTheSmaller) {
    // 4 + 3 / 2 = 5.5 units, and 5.5 x 65536 = 360448.
    EXPECT_EQ(GetApproxDistance(3 * FRACUNIT, 4 * FRACUNIT), 360448);
    EXPECT_EQ(GetApproxDistance(-4 * FRACUNIT, 3 * FRACUNIT), 360448);
    EXPECT_EQ(GetApproxDistance(-65536, 0), 65536);
    EXPECT_EQ(GetApproxDistance(0, 0), 0);
}
