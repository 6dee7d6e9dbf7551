#include "Game/CommandLine.h"
#include "Game/Config.h"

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

    ASSERT_EQ(parse({ "--config-dir", "some/folder" }, options), CommandLine::ParseResult::OK);
    EXPECT_EQ(options.configDir, "some/folder");

    ASSERT_EQ(parse({ "--help" }, options), CommandLine::ParseResult::OK);
    EXPECT_TRUE(options.bShowHelp);

    const std::vector<std::vector<const char*>> bad = {
        { "--bogus" },
        { "--quit-after-ticks" },
        { "--quit-after-ticks", "-5" },
        { "--quit-after-ticks", "12x" },
        { "--quit-after-ticks", "0" },
        { "--screenshot" },
        { "--cdimage" },
        { "--datadir", "" },
        { "--cdimage", "a.img", "--datadir", "dir" },
        { "--config-dir" },
        { "--config-dir", "" },
        { "extra" },
    };

    for (const auto& args : bad) {
        EXPECT_EQ(parse(args, options), CommandLine::ParseResult::ERROR) << args[0];
    }
}

TEST(CommandLine, DataSourceOptionsOverrideTheConfigForTheRun) {
    CommandLine::Options options;
    Config::gbUseGameDataDirectory = true;
    Config::gGameDataCDImagePath = "Zorv3DO.img";
    Config::gGameDataDirectoryPath = "extracted";

    ASSERT_EQ(parse({}, options), CommandLine::ParseResult::OK);
    CommandLine::applyDataSourceOverrides(options);
    EXPECT_TRUE(Config::gbUseGameDataDirectory);
    EXPECT_EQ(Config::gGameDataCDImagePath, "Zorv3DO.img");

    ASSERT_EQ(parse({ "--cdimage", "build/demo/ZorvDemo.img" }, options), CommandLine::ParseResult::OK);
    CommandLine::applyDataSourceOverrides(options);
    EXPECT_FALSE(Config::gbUseGameDataDirectory);
    EXPECT_EQ(Config::gGameDataCDImagePath, "build/demo/ZorvDemo.img");

    ASSERT_EQ(parse({ "--datadir", "/data/zorv" }, options), CommandLine::ParseResult::OK);
    CommandLine::applyDataSourceOverrides(options);
    EXPECT_TRUE(Config::gbUseGameDataDirectory);
    EXPECT_EQ(Config::gGameDataDirectoryPath, "/data/zorv");
}
