// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/CommandLine.h"
#include "Config/Config.h"
#include "Platform/PrefsFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {
    // Runs the parser on the arguments alone and drops the error text, so tests that check the
    // message call CommandLine::parse themselves. The vector is taken by value, which lets the
    // insertion below leave the caller's list as it was.
    CommandLine::ParseResult parse(std::vector<const char*> args, CommandLine::Options& options) {
        // The program name fills slot 0, as in a real argv: { "--help" } becomes two entries, and
        // an empty list still gives an argc of 1.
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

    ASSERT_EQ(parse({ "--print-data-folder" }, options), CommandLine::ParseResult::OK);
    EXPECT_TRUE(options.bPrintDataFolder);

    // Each row must fail on its own. --cdimage and --datadir are each accepted alone in the next
    // test, so the row with both checks that they exclude each other. "12x" checks that digits
    // followed by other characters are not read as 12.
    const std::vector<std::vector<const char*>> bad = {
        { "--bogus" },
        { "--quit-after-ticks" },
        { "--quit-after-ticks", "-5" },
        { "--quit-after-ticks", " -5" },    // Once read as 2^64 - 5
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

    // Printing args[0] relies on no row being empty.
    for (const auto& args : bad) {
        EXPECT_EQ(parse(args, options), CommandLine::ParseResult::ERROR) << args[0];
    }
}

// Walks one set of Config globals through three runs, each starting from what the one before left.
// The flag therefore has to change both ways: --cdimage turns it from true to false, and --datadir
// turns it back to true.
TEST(CommandLine, DataSourceOptionsOverrideTheConfigForTheRun) {
    CommandLine::Options options;
    Config::gbUseGameDataDirectory = true;
    Config::gGameDataCDImagePath = "Zorv3DO.img";
    Config::gGameDataDirectoryPath = "extracted";

    // Without a source option, chooseDataSource must leave directory mode on and the image path as
    // it was.
    ASSERT_EQ(parse({}, options), CommandLine::ParseResult::OK);
    CommandLine::chooseDataSource(options);
    EXPECT_TRUE(Config::gbUseGameDataDirectory);
    EXPECT_EQ(Config::gGameDataCDImagePath, "Zorv3DO.img");

    ASSERT_EQ(parse({ "--cdimage", "build/demo/ZorvDemo.img" }, options), CommandLine::ParseResult::OK);
    CommandLine::chooseDataSource(options);
    EXPECT_FALSE(Config::gbUseGameDataDirectory);
    EXPECT_EQ(Config::gGameDataCDImagePath, "build/demo/ZorvDemo.img");

    ASSERT_EQ(parse({ "--datadir", "/data/zorv" }, options), CommandLine::ParseResult::OK);
    CommandLine::chooseDataSource(options);
    EXPECT_TRUE(Config::gbUseGameDataDirectory);
    EXPECT_EQ(Config::gGameDataDirectoryPath, "/data/zorv");
}

// Checks the order in which an image is chosen by creating or leaving out two files, the
// configured image and the demo disc in the prefs folder. The prefs folder is redirected to a
// temporary one, so a demo disc in the user's own folder cannot change the result.
TEST(CommandLine, DataSourceIsTheCommandLineElseConfigElseTheDemoDisc) {
    TestSupport::TempDir tmp;
    const std::filesystem::path prefs = tmp / "prefs";
    std::filesystem::create_directories(prefs);
    PrefsFolder::setOverride(prefs.string());
    const std::string own = (tmp / "own.img").string();
    const std::string demo = (prefs / CommandLine::DEMO_DISC_FILE_NAME).string();

    struct Case {
        const char* name;
        bool bOwnExists, bDemoExists;
        std::vector<const char*> args;
        CommandLine::DataSource source;
        std::string image;
    };
    // The first row has both files present, so only the command line's priority can explain
    // "other.img", which is never created. In the last row neither file exists, and the configured
    // path is kept so that a later error can name it rather than the demo disc.
    const Case cases[] = {
        { "command line first",
          true,
          true,
          { "--cdimage", "other.img" },
          CommandLine::DataSource::COMMAND_LINE,
          "other.img" },
        { "config.ini's image when it exists", true, true, {}, CommandLine::DataSource::CONFIG, own },
        { "else the demo disc", false, true, {}, CommandLine::DataSource::DEMO_DISC, demo },
        { "else config.ini's, to be reported", false, false, {}, CommandLine::DataSource::CONFIG, own },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files from the row before would change this one's outcome. Removing a file that does not
        // exist is not an error, so the first row passes here too.
        std::filesystem::remove(own);
        std::filesystem::remove(demo);

        if (c.bOwnExists) {
            // The content is plain text and not a disc image, so the choice has to rest on the
            // file being there and not on reading it.
            TestSupport::writeFileText(own, "image");
        }

        if (c.bDemoExists) {
            TestSupport::writeFileText(demo, "demo");
        }

        // chooseDataSource writes its choice into Config, for example the demo's path in the third
        // row, so both values are set again for each row.
        Config::gbUseGameDataDirectory = false;
        Config::gGameDataCDImagePath = own;
        CommandLine::Options options;
        ASSERT_EQ(parse(c.args, options), CommandLine::ParseResult::OK);
        EXPECT_EQ(CommandLine::chooseDataSource(options), c.source);
        EXPECT_FALSE(Config::gbUseGameDataDirectory);
        EXPECT_EQ(Config::gGameDataCDImagePath, c.image);
    }

    PrefsFolder::setOverride("");
}

// The conventions of a GNU command line: values after a space or an equals sign, short forms of help and
// version, '--' ending the options, and an error that names what was wrong
TEST(CommandLine, FollowsTheUsualConventions) {
    CommandLine::Options options;
    // Mixes both ways of giving a value in one command line. Only the first equals sign separates,
    // so --screenshot=a=b.png gives "a=b.png".
    ASSERT_EQ(parse({ "--warp=3", "--skill", "2", "--screenshot=a=b.png" }, options), CommandLine::ParseResult::OK);
    EXPECT_EQ(options.warpMapNum, 3u);
    EXPECT_EQ(options.skillNum, 2u);
    EXPECT_EQ(options.screenshotPath, "a=b.png");

    ASSERT_EQ(parse({ "-h" }, options), CommandLine::ParseResult::OK);
    EXPECT_TRUE(options.bShowHelp);
    ASSERT_EQ(parse({ "-V" }, options), CommandLine::ParseResult::OK);
    EXPECT_TRUE(options.bShowVersion);
    // A "--" with nothing after it is accepted. The third bad row below shows its effect: the
    // --warp that follows is a plain argument and no longer an option.
    ASSERT_EQ(parse({ "--seed", "7", "--" }, options), CommandLine::ParseResult::OK);
    EXPECT_EQ(options.seed, 7u);

    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // Each text is only a part of the expected message. For "--bogus=1" the message must name the
    // option without its value.
    const Case bad[] = {
        { { "--bogus=1" }, "unknown option '--bogus'" },
        { { "-x" }, "unknown option '-x'" },
        { { "--", "--warp", "3" }, "unexpected argument '--warp'" },
        { { "--warp=" }, "--warp needs a map number" },
        { { "--seed" }, "--seed needs a whole number" },
        { { "--help=1" }, "help" },
    };

    for (const Case& c : bad) {
        std::vector<const char*> args = c.args;
        // The parse helper above would discard the message, so the program name is added here by
        // hand.
        args.insert(args.begin(), "ostrelzorv");
        std::string error;
        EXPECT_EQ(CommandLine::parse((int) args.size(), args.data(), options, error), CommandLine::ParseResult::ERROR)
            << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(CommandLine, HelpFitsEightyColumns) {
    std::istringstream lines(CommandLine::usageText());
    std::string line;

    // getline drops the line break, so the limit of 80 applies to the text of the line alone.
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}
