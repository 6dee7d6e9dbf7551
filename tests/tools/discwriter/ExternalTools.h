// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/RunCommand.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Runs the independent command-line tools that check the writers' output
namespace ExternalTools {
    inline bool isInstalled(const std::string& tool) {
        return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
    }

    inline std::string quote(const std::filesystem::path& path) {
        return TestSupport::shellQuote(path.string());
    }

    // Runs a shell command line with its output discarded; true when it exits with status 0
    inline bool run(const std::string& commandLine) {
        return std::system((commandLine + " >/dev/null 2>&1").c_str()) == 0;
    }
}

#define ZORV_REQUIRE_TOOL(tool)                                                                                        \
    do {                                                                                                               \
        if (!ExternalTools::isInstalled(tool)) {                                                                       \
            GTEST_SKIP() << "'" << (tool) << "' is not installed (see scripts/packages.txt)";                          \
        }                                                                                                              \
    } while (0)
