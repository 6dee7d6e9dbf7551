// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/CommandLine.h"

#include <gtest/gtest.h>

// Checks that --seed takes the whole unsigned 32-bit range and nothing outside it, and that
// bSeedForced tells whether a seed was given. The options are reused, so the parse without
// arguments must also clear the flag set by the one before.
TEST(CommandLineSeedTest, SeedOption) {
    CommandLine::Options options;
    std::string error;

    const char* const pGood[] = { "ostrelzorv", "--seed", "4294967295" };
    ASSERT_EQ(CommandLine::parse(3, pGood, options, error), CommandLine::ParseResult::OK);
    EXPECT_TRUE(options.bSeedForced);
    EXPECT_EQ(options.seed, 4294967295u);

    const char* const pNone[] = { "ostrelzorv" };
    ASSERT_EQ(CommandLine::parse(1, pNone, options, error), CommandLine::ParseResult::OK);
    EXPECT_FALSE(options.bSeedForced);

    // 4294967296 is one more than the largest seed accepted above; cut to 32 bits it would turn
    // into 0, so it has to be refused.
    for (const char* pBad : { "4294967296", "-1", "x", "" }) {
        const char* const args[] = { "ostrelzorv", "--seed", pBad };
        EXPECT_EQ(CommandLine::parse(3, args, options, error), CommandLine::ParseResult::ERROR) << pBad;
        EXPECT_NE(error.find("--seed"), std::string::npos);
    }

    const char* const pMissing[] = { "ostrelzorv", "--seed" };
    EXPECT_EQ(CommandLine::parse(2, pMissing, options, error), CommandLine::ParseResult::ERROR);
}
