// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The program's command-line options. Everything else lives in config.ini.
namespace CommandLine {
    struct Options {
        bool bShowHelp = false;
        bool bShowVersion = false;
        uint64_t quitAfterTicks = 0;    // 0 = run until the user quits
        std::string screenshotPath;     // Empty = no screenshot on exit
        std::string cdImagePath;        // Non-empty: read the game from this CD image, whatever config.ini says
        std::string dataDirPath;        // Non-empty: read the game from this folder of extracted files
        bool bSeedForced = false;       // Every random re-seed follows a sequence started by 'seed'
        uint32_t seed = 0;
        uint32_t viewMapNum = 0;          // Non-zero: show this map in the map viewer instead of the game
        std::string configDir;            // Folder of config.ini and save.ini; empty = the default
        uint32_t warpMapNum = 0;          // Non-zero: start the game on this map (1-24) instead of save.ini's
        uint32_t skillNum = 0;            // Non-zero: start the game at this skill (1-5) instead of save.ini's
        std::string dumpStatePath;        // Non-empty: write the game's state as JSON here when the program ends
        bool bPrintDataFolder = false;    // Print the folder of config.ini, save.ini and the demo disc, then exit
        std::string recordPath;           // Non-empty: record the play to this file (written when the program ends)
        std::string playDemoPath;         // Non-empty: play this recording instead of reading the devices
        bool bTimeDemo = false;           // Play the recording as fast as possible and print the frame times
    };

    // The free demo disc, built by 'zorvdisc demo', in the folder of config.ini
    constexpr const char* DEMO_DISC_FILE_NAME = "ZorvDemo.img";

    enum class DataSource {
        COMMAND_LINE,    // --cdimage or --datadir
        CONFIG,          // What config.ini names
        DEMO_DISC,       // The free demo disc beside config.ini
    };

    enum class ParseResult {
        OK,
        ERROR,    // The error text says what is wrong
    };

    ParseResult parse(int argc, const char* const* argv, Options& options, std::string& error) noexcept;
    const char* usageText() noexcept;

    // Chooses the game's data and points the Config data-source settings at it: the image or folder given
    // on the command line; else what config.ini names, when it exists; else the free demo disc in the folder
    // of config.ini, when present; else what config.ini names (start-up then says it is missing). Runs right
    // after Config::init; config.ini itself is left as it is.
    DataSource chooseDataSource(const Options& options) noexcept;

    // The options of this run, set by the program entry
    extern Options gOptions;
}
