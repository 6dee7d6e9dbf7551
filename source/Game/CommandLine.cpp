// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/CommandLine.h"

#include "Base/ParseUtils.h"
#include "Config/Config.h"
#include "Platform/PrefsFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace CommandLine {
    Options gOptions;

    const char* usageText() noexcept {
        return "Usage: ostrelzorv [options]\n"
               "\n"
               "Options:\n"
               "  --help                  show this text and exit\n"
               "  --version               show the program version and exit\n"
               "  --quit-after-ticks N    quit once N ticks (1/60 s each) of the run have passed\n"
               "  --screenshot PATH       write the last frame shown as a PNG when the program ends\n"
               "  --warp N                start the game on map N (1..24) instead of save.ini's start map\n"
               "  --skill N               start the game at skill N (1 easiest .. 5 hardest) instead of save.ini's\n"
               "  --dump-state PATH       write the game's state as JSON to PATH when the program ends\n"
               "  --record PATH           record the play (controls per tick, map, skill, seed) to PATH when the "
               "program ends\n"
               "  --playdemo PATH         play a recording instead of reading the devices; quit when it ends\n"
               "  --timedemo PATH         play a recording as fast as possible, drawing every tick; print the frame "
               "times\n"
               "  --view-map N            look around map N from its player start (a developer tool; no collision)\n"
               "  --seed N                make the run repeatable: every random re-seed derives from N "
               "(0..4294967295)\n"
               "  --cdimage PATH          read the game from this CD image for this run (instead of config.ini's)\n"
               "  --datadir DIR           read the game from this folder of files extracted from the disc, for this "
               "run\n"
               "  --config-dir DIR        keep config.ini, save.ini and gamecontrollerdb.txt in DIR\n"
               "                          (created if missing) instead of the user's preferences folder;\n"
               "                          the environment variable OSTREL_ZORV_CONFIG_DIR does the same\n"
               "  --print-data-folder     print the folder of config.ini, save.ini and the demo disc\n"
               "                          ZorvDemo.img, then exit\n"
               "\n"
               "The game data: --cdimage or --datadir; else what config.ini names, when it exists;\n"
               "else the free demo disc ZorvDemo.img in the data folder (zorvdisc demo builds it).\n"
               "\n"
               "Everything else is set in config.ini.\n";
    }

    static bool parseUnsigned(const char* const pStr, uint64_t& value) noexcept {
        return ParseUtils::parseUnsigned(pStr, UINT64_MAX, ParseUtils::AfterDigits::REFUSED, value);
    }

    ParseResult parse(const int argc, const char* const* const argv, Options& options, std::string& error) noexcept {
        options = Options{};

        for (int i = 1; i < argc; ++i) {
            const char* const pArg = argv[i];
            const bool bHasValue = (i + 1 < argc);

            if (std::strcmp(pArg, "--help") == 0) {
                options.bShowHelp = true;
            } else if (std::strcmp(pArg, "--version") == 0) {
                options.bShowVersion = true;
            } else if (std::strcmp(pArg, "--quit-after-ticks") == 0) {
                if ((!bHasValue) || (!parseUnsigned(argv[i + 1], options.quitAfterTicks)) ||
                    (options.quitAfterTicks == 0)) {
                    error = "--quit-after-ticks needs a whole number of ticks greater than 0";
                    return ParseResult::ERROR;
                }

                ++i;
            } else if (std::strcmp(pArg, "--screenshot") == 0) {
                if ((!bHasValue) || (!argv[i + 1][0])) {
                    error = "--screenshot needs the path of the PNG file to write";
                    return ParseResult::ERROR;
                }

                options.screenshotPath = argv[++i];
            } else if ((std::strcmp(pArg, "--cdimage") == 0) || (std::strcmp(pArg, "--datadir") == 0)) {
                const bool bImage = (pArg[2] == 'c');

                if ((!bHasValue) || (!argv[i + 1][0])) {
                    error = bImage ? "--cdimage needs the path of a CD image" : "--datadir needs the path of a folder";
                    return ParseResult::ERROR;
                }

                (bImage ? options.cdImagePath : options.dataDirPath) = argv[++i];

                if ((!options.cdImagePath.empty()) && (!options.dataDirPath.empty())) {
                    error = "--cdimage and --datadir cannot be used together";
                    return ParseResult::ERROR;
                }
            } else if (std::strcmp(pArg, "--seed") == 0) {
                uint64_t seed = 0;

                if ((!bHasValue) || (!parseUnsigned(argv[i + 1], seed)) || (seed > UINT32_MAX)) {
                    error = "--seed needs a whole number from 0 to 4294967295";
                    return ParseResult::ERROR;
                }

                options.bSeedForced = true;
                options.seed = (uint32_t) seed;
                ++i;
            } else if (std::strcmp(pArg, "--view-map") == 0) {
                uint64_t mapNum = 0;

                if ((!bHasValue) || (!parseUnsigned(argv[i + 1], mapNum)) || (mapNum == 0) || (mapNum > 99)) {
                    error = "--view-map needs a map number from 1 to 99";
                    return ParseResult::ERROR;
                }

                options.viewMapNum = (uint32_t) mapNum;
                ++i;
            } else if (std::strcmp(pArg, "--print-data-folder") == 0) {
                options.bPrintDataFolder = true;
            } else if ((std::strcmp(pArg, "--warp") == 0) || (std::strcmp(pArg, "--skill") == 0)) {
                const bool bWarp = (pArg[2] == 'w');
                const uint64_t maxValue = bWarp ? 24 : 5;
                uint64_t value = 0;

                if ((!bHasValue) || (!parseUnsigned(argv[i + 1], value)) || (value == 0) || (value > maxValue)) {
                    error = bWarp ? "--warp needs a map number from 1 to 24" : "--skill needs a skill from 1 to 5";
                    return ParseResult::ERROR;
                }

                (bWarp ? options.warpMapNum : options.skillNum) = (uint32_t) value;
                ++i;
            } else if (std::strcmp(pArg, "--dump-state") == 0) {
                if ((!bHasValue) || (!argv[i + 1][0])) {
                    error = "--dump-state needs the path of the JSON file to write";
                    return ParseResult::ERROR;
                }

                options.dumpStatePath = argv[++i];
            } else if (
                (std::strcmp(pArg, "--record") == 0) || (std::strcmp(pArg, "--playdemo") == 0) ||
                (std::strcmp(pArg, "--timedemo") == 0)) {
                const bool bRecord = (std::strcmp(pArg, "--record") == 0);

                if ((!bHasValue) || (!argv[i + 1][0])) {
                    error = std::string(pArg) +
                        (bRecord ? " needs the path of the recording to write" : " needs the path of a recording");
                    return ParseResult::ERROR;
                }

                if (bRecord) {
                    options.recordPath = argv[++i];
                } else {
                    if (!options.playDemoPath.empty()) {
                        error = "only one of --playdemo and --timedemo can be given, once";
                        return ParseResult::ERROR;
                    }

                    options.bTimeDemo = (std::strcmp(pArg, "--timedemo") == 0);
                    options.playDemoPath = argv[++i];
                }
            } else if (std::strcmp(pArg, "--config-dir") == 0) {
                if ((!bHasValue) || (!argv[i + 1][0])) {
                    error = "--config-dir needs the path of a folder";
                    return ParseResult::ERROR;
                }

                options.configDir = argv[++i];
            } else {
                error = std::string("unknown option '") + pArg + "'";
                return ParseResult::ERROR;
            }
        }

        if ((!options.recordPath.empty()) && (!options.playDemoPath.empty())) {
            error = "--record cannot be combined with --playdemo or --timedemo";
            return ParseResult::ERROR;
        }

        return ParseResult::OK;
    }

    DataSource chooseDataSource(const Options& options) noexcept {
        if (!options.cdImagePath.empty()) {
            Config::gbUseGameDataDirectory = false;
            Config::gGameDataCDImagePath = options.cdImagePath;
            return DataSource::COMMAND_LINE;
        }

        if (!options.dataDirPath.empty()) {
            Config::gbUseGameDataDirectory = true;
            Config::gGameDataDirectoryPath = options.dataDirPath;
            return DataSource::COMMAND_LINE;
        }

        std::error_code error;
        const bool bConfiguredExists = Config::gbUseGameDataDirectory
            ? std::filesystem::
                  is_directory(Config::gGameDataDirectoryPath.empty() ? "." : Config::gGameDataDirectoryPath, error)
            : std::filesystem::is_regular_file(Config::gGameDataCDImagePath, error);
        std::string demoPath;

        if (bConfiguredExists || (!PrefsFolder::getFilePath(DEMO_DISC_FILE_NAME, demoPath)) ||
            (!std::filesystem::is_regular_file(demoPath, error))) {
            return DataSource::CONFIG;
        }

        std::printf(
            "No game data at '%s' (as config.ini says): playing the free demo disc '%s'\n",
            Config::gbUseGameDataDirectory ? Config::gGameDataDirectoryPath.c_str()
                                           : Config::gGameDataCDImagePath.c_str(),
            demoPath.c_str());

        Config::gbUseGameDataDirectory = false;
        Config::gGameDataCDImagePath = demoPath;
        return DataSource::DEMO_DISC;
    }
}
