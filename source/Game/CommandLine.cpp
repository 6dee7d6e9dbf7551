// SPDX-License-Identifier: GPL-2.0-or-later
#include "Game/CommandLine.h"

#include "Base/ParseUtils.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"
#include "Platform/PrefsFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <getopt.h>
#include <system_error>
#include <vector>

namespace CommandLine {
    // Turns the program's arguments into an Options record, then picks where the game data is read
    // from. parse walks the arguments with getopt_long and hands each option to handleOption,
    // which checks its value and stores it; conflicts between options are looked for once the walk
    // is over. The first error ends the parse, with its text in the caller's string.
    // chooseDataSource takes the parsed options and writes its choice into the Config globals, so
    // it needs both parse and Config::init to have run. These functions work on the Options passed
    // to them, not on gOptions.
    Options gOptions;

    // The ranges quoted in this text are enforced in handleOption, so a limit changed there has to
    // be changed here too. The string is a literal: it lasts for the whole run and the caller must
    // not free it.
    const char* usageText() noexcept {
        return "Usage: ostrelzorv [OPTION]...\n"
               "Play the 3DO edition of Zorv from its disc image, or the free demo disc.\n"
               "\n"
               "  -h, --help               show this text and exit\n"
               "  -V, --version            show the program version and exit\n"
               "      --cdimage PATH       read the game from this CD image for this run\n"
               "      --datadir DIR        read the game from this folder of the disc's files\n"
               "      --config-dir DIR     keep config.ini, save.ini, gamecontrollerdb.txt and\n"
               "                           Screenshots/ in DIR (created if missing)\n"
               "      --print-data-folder  print the data folder (of config.ini), then exit\n"
               "      --warp N             start the game on map N (1 to 24)\n"
               "      --skill N            start at skill N (1 easiest to 5 hardest)\n"
               "      --seed N             make the run repeatable: every random re-seed\n"
               "                           derives from N (0 to 4294967295)\n"
               "      --record PATH        record the play to PATH when the program ends\n"
               "      --playdemo PATH      play a recording instead of reading the devices\n"
               "      --timedemo PATH      play a recording as fast as possible and print the\n"
               "                           frame times\n"
               "      --view-map N         look around map N (a developer tool; no collision)\n"
               "      --quit-after-ticks N quit after N ticks (1/60 s each); no message boxes\n"
               "      --screenshot PATH    write the last frame shown as a PNG at the end\n"
               "      --dump-state PATH    write the game's state as JSON to PATH at the end\n"
               "\n"
               "An option's value follows it ('--warp 3') or an equals sign ('--warp=3').\n"
               "\n"
               "The game data: --cdimage or --datadir; else what config.ini names, when it\n"
               "exists; else the free demo disc ZorvDemo.img beside config.ini, then the one\n"
               "installed with the game ('zorvdisc demo PATH' makes one). Everything else is\n"
               "set in config.ini, which the first start writes to the data folder.\n";
    }

    static bool parseUnsigned(const char* const pStr, uint64_t& value) noexcept {
        // The ceiling is the whole 64-bit range because takeNumber applies each option's own
        // limits afterwards.
        return ParseUtils::parseUnsigned(pStr, UINT64_MAX, ParseUtils::AfterDigits::REFUSED, value);
    }

    // getopt_long's codes for the options that have no short form
    enum LongOption : int {
        // Starting at 256 keeps these codes clear of every one-character code, so 'h', 'V' and
        // getopt_long's own '?' and ':' can share one switch with them.
        OPT_QUIT_AFTER_TICKS = 256,
        OPT_SCREENSHOT,
        OPT_CDIMAGE,
        OPT_DATADIR,
        OPT_SEED,
        OPT_VIEW_MAP,
        OPT_PRINT_DATA_FOLDER,
        OPT_WARP,
        OPT_SKILL,
        OPT_DUMP_STATE,
        OPT_RECORD,
        OPT_PLAYDEMO,
        OPT_TIMEDEMO,
        OPT_CONFIG_DIR,
    };

    // A null third field makes getopt_long return the fourth as its result, which is the code
    // handleOption switches on; a new entry therefore needs a case there, or it ends as an unknown
    // option. The all-null entry marks the end of the table for getopt_long and has to stay last.
    static const option LONG_OPTIONS[] = {
        { "help", no_argument, nullptr, 'h' },
        { "version", no_argument, nullptr, 'V' },
        { "quit-after-ticks", required_argument, nullptr, OPT_QUIT_AFTER_TICKS },
        { "screenshot", required_argument, nullptr, OPT_SCREENSHOT },
        { "cdimage", required_argument, nullptr, OPT_CDIMAGE },
        { "datadir", required_argument, nullptr, OPT_DATADIR },
        { "seed", required_argument, nullptr, OPT_SEED },
        { "view-map", required_argument, nullptr, OPT_VIEW_MAP },
        { "print-data-folder", no_argument, nullptr, OPT_PRINT_DATA_FOLDER },
        { "warp", required_argument, nullptr, OPT_WARP },
        { "skill", required_argument, nullptr, OPT_SKILL },
        { "dump-state", required_argument, nullptr, OPT_DUMP_STATE },
        { "record", required_argument, nullptr, OPT_RECORD },
        { "playdemo", required_argument, nullptr, OPT_PLAYDEMO },
        { "timedemo", required_argument, nullptr, OPT_TIMEDEMO },
        { "config-dir", required_argument, nullptr, OPT_CONFIG_DIR },
        { nullptr, 0, nullptr, 0 },
    };

    // A path option's value: not empty
    static bool takePath(const char* const pValue, std::string& path, std::string& error, const char* pWhat) noexcept {
        // Null stands for a value left out. An empty one, as in '--cdimage=', is refused as well,
        // because an empty path in Options means that the option was not given.
        if ((!pValue) || (!pValue[0])) {
            error = pWhat;
            return false;
        }

        path = pValue;
        return true;
    }

    // A number option's value from 'minValue' to 'maxValue'
    static bool takeNumber(
        const char* const pValue,
        const uint64_t minValue,
        const uint64_t maxValue,
        uint64_t& value,
        std::string& error,
        const char* const pWhat) noexcept {
        // Both limits are allowed values: with 1 to 24, 24 passes and 25 is refused. The text is
        // parsed first because the range tests read its result. A refused number may already be in
        // 'value', so callers use it only after true.
        if ((!parseUnsigned(pValue, value)) || (value < minValue) || (value > maxValue)) {
            error = pWhat;
            return false;
        }

        return true;
    }

    // One option and its value (null when the value is missing); false with the error when it is bad
    static bool handleOption(const int code, const char* const pValue, Options& options, std::string& error) noexcept {
        // Wide enough for every number option; the narrower fields are filled by casts that lose
        // nothing, since the limits given to takeNumber fit them.
        uint64_t number = 0;

        switch (code) {
            case 'h':
                options.bShowHelp = true;
                return true;
            case 'V':
                options.bShowVersion = true;
                return true;
            case OPT_PRINT_DATA_FOLDER:
                options.bPrintDataFolder = true;
                return true;
            case OPT_QUIT_AFTER_TICKS:
                // 0 is refused because quitAfterTicks uses it for a run without a tick limit.
                if (!takeNumber(
                        pValue,
                        1,
                        UINT64_MAX,
                        number,
                        error,
                        "--quit-after-ticks needs a whole number of ticks greater than 0"))
                    return false;

                options.quitAfterTicks = number;
                return true;
            case OPT_SCREENSHOT:
                return takePath(
                    pValue, options.screenshotPath, error, "--screenshot needs the path of the PNG file to write");
            case OPT_CDIMAGE:
                return takePath(pValue, options.cdImagePath, error, "--cdimage needs the path of a CD image");
            case OPT_DATADIR:
                return takePath(pValue, options.dataDirPath, error, "--datadir needs the path of a folder");
            case OPT_SEED:
                if (!takeNumber(
                        pValue, 0, UINT32_MAX, number, error, "--seed needs a whole number from 0 to 4294967295"))
                    return false;

                // 0 is a valid seed, so the number alone cannot show that one was given; this flag
                // does.
                options.bSeedForced = true;
                options.seed = (uint32_t) number;
                return true;
            case OPT_VIEW_MAP:
                // The minimum of 1 leaves 0 free to mean that the map viewer is not wanted.
                if (!takeNumber(pValue, 1, 99, number, error, "--view-map needs a map number from 1 to 99"))
                    return false;

                options.viewMapNum = (uint32_t) number;
                return true;
            case OPT_WARP:
                // Here 0 stays free to mean that save.ini's map is used, and likewise for the
                // skill below.
                if (!takeNumber(pValue, 1, 24, number, error, "--warp needs a map number from 1 to 24"))
                    return false;

                options.warpMapNum = (uint32_t) number;
                return true;
            case OPT_SKILL:
                if (!takeNumber(pValue, 1, 5, number, error, "--skill needs a skill from 1 to 5"))
                    return false;

                options.skillNum = (uint32_t) number;
                return true;
            case OPT_DUMP_STATE:
                return takePath(
                    pValue, options.dumpStatePath, error, "--dump-state needs the path of the JSON file to write");
            case OPT_RECORD:
                return takePath(pValue, options.recordPath, error, "--record needs the path of the recording to write");
            case OPT_PLAYDEMO:
            case OPT_TIMEDEMO: {
                const bool bTimeDemo = (code == OPT_TIMEDEMO);

                // Both options store their path in playDemoPath, so a path already there means
                // that one of them came before. '--playdemo a --timedemo b' fails at the second,
                // as does the same option given twice; other options may be repeated, and the last
                // value counts.
                if (!options.playDemoPath.empty()) {
                    error = "only one of --playdemo and --timedemo can be given, once";
                    return false;
                }

                options.bTimeDemo = bTimeDemo;
                return takePath(
                    pValue,
                    options.playDemoPath,
                    error,
                    bTimeDemo ? "--timedemo needs the path of a recording"
                              : "--playdemo needs the path of a recording");
            }
            case OPT_CONFIG_DIR:
                return takePath(pValue, options.configDir, error, "--config-dir needs the path of a folder");
            default:
                error = "unknown option";
                return false;
        }
    }

    ParseResult parse(const int argc, const char* const* const argv, Options& options, std::string& error) noexcept {
        // Nothing from an earlier call survives. After an error the options read before it stay
        // set, so the caller should use them only when the result is OK.
        options = Options{};
        error.clear();

        // getopt_long takes the arguments as non-const; with '+' it stops at the first argument that is not
        // an option and never reorders them, and it writes to none of the strings
        std::vector<char*> args;

        try {
            // One place more than argc, for the null pointer that ends an argument array.
            args.reserve((size_t) argc + 1);

            for (int i = 0; i < argc; ++i) {
                args.push_back(const_cast<char*>(argv[i]));
            }

            args.push_back(nullptr);
        } catch (...) {
            error = "out of memory";
            return ParseResult::ERROR;
        }

        // Leading ':': a missing value is reported as ':' instead of a message of getopt's own
        static constexpr const char* SHORT_OPTIONS = "+:hV";
        // Keeps getopt_long from printing its own messages; the caller gets the text through
        // 'error' instead.
        opterr = 0;
        optind = 0;    // Starts getopt_long afresh (glibc), so that parse can run more than once

        while (true) {
            const int code = getopt_long(argc, args.data(), SHORT_OPTIONS, LONG_OPTIONS, nullptr);

            // -1 comes at the end of the arguments, after a '--', or at the first argument that is
            // not an option; the optind test below the loop tells whether anything is left.
            if (code == -1)
                break;

            if (code == '?') {
                const char* const pArg = ((optind >= 1) && (optind <= argc)) ? argv[optind - 1] : "";
                // optopt: the short option not known, or the long option given a value it does not take
                const std::string arg = pArg;
                // Cuts off a value joined by an equals sign, so that '--help=1' is reported as
                // option '--help' taking no value.
                const std::string name = arg.substr(0, arg.find('='));
                const bool bLong = (arg.size() >= 2) && (arg[0] == '-') && (arg[1] == '-');

                if (!bLong) {
                    error = std::string("unknown option '-") + (char) optopt + "'";
                } else if (optopt != 0) {
                    error = "option '" + name + "' takes no value";
                } else {
                    error = "unknown option '" + name + "'";
                }

                return ParseResult::ERROR;
            }

            // A missing value: getopt_long names the option in optopt
            const bool bValueMissing = (code == ':');

            // With a missing value, optopt supplies the option's code and null goes in as its
            // value, so the handler answers with that option's own text: a final '--screenshot'
            // gives '--screenshot needs the path of the PNG file to write'. A value counts as
            // missing only at the end of the arguments, since getopt_long takes the next argument
            // as the value even when it starts with a dash.
            if (!handleOption(bValueMissing ? optopt : code, bValueMissing ? nullptr : optarg, options, error))
                return ParseResult::ERROR;
        }

        // For '--warp 3 extra --help' the loop stops with optind at 3, and 'extra' is reported;
        // the '--help' after it is not looked at.
        if (optind < argc) {
            error = std::string("unexpected argument '") + argv[optind] + "'";
            return ParseResult::ERROR;
        }

        // Tested after the loop, so the order in which the two were given does not matter.
        if ((!options.cdImagePath.empty()) && (!options.dataDirPath.empty())) {
            error = "--cdimage and --datadir cannot be used together";
            return ParseResult::ERROR;
        }

        // playDemoPath is filled by --timedemo too, so this one test covers both ways of playing a
        // recording.
        if ((!options.recordPath.empty()) && (!options.playDemoPath.empty())) {
            error = "--record cannot be combined with --playdemo or --timedemo";
            return ParseResult::ERROR;
        }

        return ParseResult::OK;
    }

    DataSource chooseDataSource(const Options& options) noexcept {
        // A path from the command line is taken without testing that it exists, so a mistyped one
        // is not quietly replaced by the demo disc.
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
        // An empty folder setting stands for the current directory. The error_code overloads
        // report failure as false instead of throwing, so a path that cannot be examined counts as
        // missing.
        const bool bConfiguredExists = Config::gbUseGameDataDirectory
            ? std::filesystem::
                  is_directory(Config::gGameDataDirectoryPath.empty() ? "." : Config::gGameDataDirectoryPath, error)
            : std::filesystem::is_regular_file(Config::gGameDataCDImagePath, error);

        if (bConfiguredExists)
            return DataSource::CONFIG;

        // The demo disc beside config.ini (the user's own), then the one installed with the game
        std::vector<std::string> demoPaths;
        std::string demoPath;

        if (PrefsFolder::getFilePath(DEMO_DISC_FILE_NAME, demoPath)) {
            demoPaths.push_back(demoPath);
        }

        if (PrefsFolder::getInstalledDataFilePath(DEMO_DISC_FILE_NAME, demoPath)) {
            demoPaths.push_back(demoPath);
        }

        // Takes the first path that is a regular file, so the order of the list decides: the
        // user's own disc wins over the installed one.
        const auto found = std::find_if(demoPaths.begin(), demoPaths.end(), [&](const std::string& path) {
            return std::filesystem::is_regular_file(path, error);
        });

        if (found == demoPaths.end()) {
            // The Config settings stay as they were; the paths tried are handed on to GameDataFS.
            GameDataFS::setDemoDiscPathsTried(demoPaths);
            return DataSource::CONFIG;
        }

        demoPath = *found;

        // Printed before the settings change, because the message names the configured path that
        // the lines below may overwrite.
        std::printf(
            "No game data at '%s' (as config.ini says): playing the free demo disc '%s'\n",
            Config::gbUseGameDataDirectory ? Config::gGameDataDirectoryPath.c_str()
                                           : Config::gGameDataCDImagePath.c_str(),
            demoPath.c_str());

        // The demo disc is an image, so folder reading has to be switched off even when config.ini
        // named a folder.
        Config::gbUseGameDataDirectory = false;
        Config::gGameDataCDImagePath = demoPath;
        return DataSource::DEMO_DISC;
    }
}
