// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// The folder that holds config.ini, save.ini and gamecontrollerdb.txt: the
// folder given on the command line, else the one named by the environment
// variable OSTREL_ZORV_CONFIG_DIR, else the user's preferences folder for the
// application "ostrel_zorv". Created when missing.
namespace PrefsFolder {
    constexpr const char* ENV_VAR_NAME = "OSTREL_ZORV_CONFIG_DIR";

    // An empty path removes the override
    void setOverride(const std::string& folderPath) noexcept;

    // The folder path ending in a path separator; false when it cannot be determined or created
    bool getPath(std::string& folderPathOut) noexcept;

    // getPath followed by the file name; false when there is no folder
    bool getFilePath(const char* pFileName, std::string& filePathOut) noexcept;

    // A file of the game's installed data folder ("share/games/ostrelzorv/" of the prefix the program is
    // installed in, found from the program's own folder, so an install under any prefix finds its data);
    // false when the program's folder cannot be determined
    bool getInstalledDataFilePath(const char* pFileName, std::string& filePathOut) noexcept;
}
