#include "Game/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
    CommandLine::ParseResult parse(std::vector<const char*> args, CommandLine::Options& options) {
        args.insert(args.begin(), "ostrelzorv");
        std::string error;
        return CommandLine::parse((int) args.size(), args.data(), options, error);
    }
}

TEST(CommandLine, AcceptsTheOptionsAndRejectsBadOnes) {
    CommandLine::Options options;
    ASSERT_EQ(parse({ "--quit-after-ticks", "120", "--screenshot", "out.png" }, options), CommandLine::ParseResult::OK);
    EXPECT_EQ(options.quitAfterTicks, 120u);
    EXPECT_EQ(options.screenshotPath, "out.png");

    ASSERT_EQ(parse({ "--help" }, options), CommandLine::ParseResult::OK);
    EXPECT_TRUE(options.bShowHelp);

    const std::vector<std::vector<const char*>> bad = {
        { "--bogus" },
        { "--quit-after-ticks" },
        { "--quit-after-ticks", "-5" },
        { "--quit-after-ticks", "12x" },
        { "--quit-after-ticks", "0" },
        { "--screenshot" },
        { "extra" },
    };

    for (const auto& args : bad) {
        EXPECT_EQ(parse(args, options), CommandLine::ParseResult::ERROR) << args[0];
    }
}
