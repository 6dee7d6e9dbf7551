// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/FMath.h"
#include "Base/Tables.h"

#include <gtest/gtest.h>

// Checks the stored lookup tables at chosen entries, and the fixed-point and angle conversions
// where rounding matters. Most expected values are literal numbers, so a change of one unit at
// these places fails. Loops over the sine and arctangent tables check what has to hold throughout:
// no sine entry is 0 or beyond 65535 either way, and the angles rise strictly.
TEST(TablesTest, FineSineStoredEntries) {
    EXPECT_EQ(gFineSine[0], 25);
    EXPECT_EQ(gFineSine[2047], 65535);
    EXPECT_EQ(gFineSine[2048], 65535);
    EXPECT_EQ(gFineSine[4096], -25);
    // These two come out one unit smaller in magnitude with the exact value of pi
    EXPECT_EQ(gFineSine[4551], -22433);
    EXPECT_EQ(gFineSine[8647], 22433);
    EXPECT_EQ(gFineCosine[0], 65535);
    // The cosine has no storage of its own: it is the sine table entered 2048 entries, a quarter
    // turn, later.
    EXPECT_EQ(&gFineCosine[0], &gFineSine[2048]);

    for (uint32_t i = 0; i < FINE_SINE_TABLE_SIZE; ++i) {
        ASSERT_NE(gFineSine[i], 0) << i;
        ASSERT_LE(gFineSine[i], 65535) << i;
        ASSERT_GE(gFineSine[i], -65535) << i;
    }
}

TEST(TablesTest, TanToAngleStoredEntries) {
    EXPECT_EQ(gTanToAngle[0], 0u);
    EXPECT_EQ(gTanToAngle[1], 333772u);
    EXPECT_EQ(gTanToAngle[115], 38343525u);
    EXPECT_EQ(gTanToAngle[2048], ANG45 - 1);

    for (uint32_t i = 1; i <= SLOPERANGE; ++i) {
        ASSERT_GT(gTanToAngle[i], gTanToAngle[i - 1]) << i;
    }
}

TEST(TablesTest, IDivTableEntriesAndExtension) {
    // Entry 0 holds the largest 32-bit value in place of a division by zero. The others checked
    // are 33554432 / i rounded down: for 10 that is 3355443.
    EXPECT_EQ(gIDivTable[0], 0xFFFFFFFFu);
    EXPECT_EQ(gIDivTable[1], 33554432u);
    EXPECT_EQ(gIDivTable[10], 3355443u);
    EXPECT_EQ(gIDivTable[8191], 4096u);
    EXPECT_EQ(gIDivTable[8192], 4096u);
    EXPECT_EQ(gIDivTable[65535], 512u);
}

TEST(FixedTest, ArithmeticAndConversions) {
    EXPECT_EQ(fixed16Mul(3 * FRACUNIT, FRACUNIT / 2), 3 * FRACUNIT / 2);
    EXPECT_EQ(fixed16Mul(-FRACUNIT, 1), -1);                                // Arithmetic shift rounds down
    EXPECT_EQ(fixed16Mul(0x7FFF0000, 2 * FRACUNIT), (Fixed) 0xFFFE0000);    // Kept in 32 bits
    EXPECT_EQ(fixed16Div(FRACUNIT, 3 * FRACUNIT), 21845);
    EXPECT_EQ(fixed16Div(-FRACUNIT, 3 * FRACUNIT), -21845);    // Truncates toward zero
    EXPECT_EQ(intToFixed16(-2), -131072);
    EXPECT_EQ(fixed16ToInt(-1), -1);
    EXPECT_EQ(floatToFixed16(-1.5f), -98304);
    EXPECT_EQ(floatToFixed16(1.0f / 131072.0f * 3.0f), 1);    // Truncation: 1.5 -> 1
    EXPECT_FLOAT_EQ(fixed16ToFloat(98304), 1.5f);
    EXPECT_NEAR(bamAngleToRadians(ANG180), 3.14159265f, 1e-6f);
    // A float carries 24 significant bits, so the lowest 8 of the 32-bit angle are left out of the
    // comparison.
    EXPECT_EQ(radiansToBamAngle(1.57079637f) >> 8, ANG90 >> 8);
}
