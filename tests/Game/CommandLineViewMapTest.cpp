// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/CommandLine.h"

#include <gtest/gtest.h>

// Checks that --view-map stores its map number and rejects values out of range, values that are
// not numbers and a missing value. The options object is reused, so the parse without arguments
// must bring the 3 back to 0.
TEST(CommandLineViewMapTest, ViewMapOption) {
    CommandLine::Options options;
    std::string error;

    const char* const pGood[] = { "ostrelzorv", "--view-map", "3" };
    ASSERT_EQ(CommandLine::parse(3, pGood, options, error), CommandLine::ParseResult::OK);
    EXPECT_EQ(options.viewMapNum, 3u);

    const char* const pNone[] = { "ostrelzorv" };
    ASSERT_EQ(CommandLine::parse(1, pNone, options, error), CommandLine::ParseResult::OK);
    EXPECT_EQ(options.viewMapNum, 0u);

    // 0 is refused because it already stands for "no map asked for", as the check above shows.
    for (const char* pBad : { "0", "100", "-1", "x", "" }) {
        const char* const args[] = { "ostrelzorv", "--view-map", pBad };
        EXPECT_EQ(CommandLine::parse(3, args, options, error), CommandLine::ParseResult::ERROR) << pBad;
        EXPECT_NE(error.find("--view-map"), std::string::npos);
    }

    const char* const pMissing[] = { "ostrelzorv", "--view-map" };
    EXPECT_EQ(CommandLine::parse(2, pMissing, options, error), CommandLine::ParseResult::ERROR);
}
