// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ThreeDO/OperaFS.h"

#include <string>
#include <vector>

// Shared by the commands that read a disc image or a data directory
namespace ZorvDisc {
    // The disc-relative path of every entry of an Opera list ("" for the root,
    // "Dir/file" below it), in list order
    std::vector<std::string> getOperaEntryPaths(const std::vector<OperaFS::FSEntry>& entries);

    // Reads an image's Opera tree; on failure 'errorOut' says why
    bool readOperaTree(const std::string& imagePath, std::vector<OperaFS::FSEntry>& entriesOut, std::string& errorOut);

    // Points the game data file system at an image or a data directory
    // (directory mode when the path is a directory). False, with 'errorOut', if
    // it is neither a readable directory nor a readable image.
    bool openGameData(const std::string& imageOrDirPath, std::string& errorOut);
    void closeGameData();
}
