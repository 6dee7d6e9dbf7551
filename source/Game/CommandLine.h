#pragma once

#include <cstdint>
#include <string>

// The program's command-line options. Everything else lives in config.ini.
namespace CommandLine {
    struct Options {
        bool            bShowHelp = false;
        bool            bShowVersion = false;
        uint64_t        quitAfterTicks = 0;         // 0 = run until the user quits
        std::string     screenshotPath;             // Empty = no screenshot on exit
        bool            bSeedForced = false;        // Every random re-seed follows a sequence started by 'seed'
        uint32_t        seed = 0;
    };

    enum class ParseResult {
        OK,
        ERROR,          // The error text says what is wrong
    };

    ParseResult parse(int argc, const char* const* argv, Options& options, std::string& error) noexcept;
    const char* usageText() noexcept;

    // The options of this run, set by the program entry
    extern Options gOptions;
}
