// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/CommandLine.h"

#include <gtest/gtest.h>

// Checks how the parser treats --warp, --skill and --dump-state. A good value lands in its options
// field, and a bad or missing one gives ERROR. The same options object goes through each call, so
// fields filled by one parse are still there when the next begins.
TEST(CommandLineGameTest, WarpSkillAndDumpState) {
    CommandLine::Options options;
    std::string error;

    const char* const pGood[] = { "ostrelzorv", "--warp", "24", "--skill", "1", "--dump-state", "state.json" };
    ASSERT_EQ(CommandLine::parse(7, pGood, options, error), CommandLine::ParseResult::OK) << error;
    EXPECT_EQ(options.warpMapNum, 24u);
    EXPECT_EQ(options.skillNum, 1u);
    EXPECT_EQ(options.dumpStatePath, "state.json");

    // The fields hold 24 and 1 from the parse above, so reading 0 here shows that a parse puts
    // back the defaults.
    const char* const pNone[] = { "ostrelzorv" };
    ASSERT_EQ(CommandLine::parse(1, pNone, options, error), CommandLine::ParseResult::OK);
    EXPECT_EQ(options.warpMapNum, 0u);
    EXPECT_EQ(options.skillNum, 0u);
    EXPECT_TRUE(options.dumpStatePath.empty());

    struct Case {
        const char* pOption;
        const char* pValue;
    };
    // Map 24 passes above and 25 fails here, which fixes the upper bound from both sides. 0 has to
    // fail because it is the value that means "not given".
    const Case BAD[] = {
        { "--warp", "0" },  { "--warp", "25" }, { "--warp", "-3" },   { "--warp", "x" }, { "--warp", "" },
        { "--skill", "0" }, { "--skill", "6" }, { "--skill", "2.5" }, { "--skill", "" }, { "--dump-state", "" },
    };

    for (const Case& c : BAD) {
        const char* const args[] = { "ostrelzorv", c.pOption, c.pValue };
        EXPECT_EQ(CommandLine::parse(3, args, options, error), CommandLine::ParseResult::ERROR)
            << c.pOption << " " << c.pValue;
        EXPECT_NE(error.find(c.pOption), std::string::npos) << error;
    }

    // With argc at 2 the option is the last argument, so the parser must not read past it for a
    // value.
    for (const char* pOption : { "--warp", "--skill", "--dump-state" }) {
        const char* const args[] = { "ostrelzorv", pOption };
        EXPECT_EQ(CommandLine::parse(2, args, options, error), CommandLine::ParseResult::ERROR) << pOption;
    }
}
