// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscSource.h"

#include "Config/Config.h"
#include "Data/GameDataFS.h"

#include <algorithm>
#include <filesystem>

// Gives the commands their access to a disc: path strings for an Opera entry list, a checked read
// of an image's tree, and the opening and closing of the game data file system. Paths are built in
// one forward pass, each directory extending its own finished path to its children. openGameData
// uses readOperaTree as a test before it changes any setting, and closeGameData ends what it
// started.
std::vector<std::string> ZorvDisc::getOperaEntryPaths(const std::vector<OperaFS::FSEntry>& entries) {
    std::vector<std::string> paths(entries.size());

    // Children always come after their directory in the list
    for (size_t i = 0; i < entries.size(); ++i) {
        const OperaFS::FSEntry& entry = entries[i];

        if (entry.type != OperaFS::FSEntry::TYPE_DIR)
            continue;

        // Adding as size_t keeps the sum from being done in a narrower type, and the clamp keeps a
        // wrong child count inside the list. A first child of 3 with 2 children covers entries 3
        // and 4.
        const size_t end = std::min<size_t>((size_t) entry.dir.firstChildIdx + entry.dir.numChildren, entries.size());

        for (size_t c = entry.dir.firstChildIdx; c < end; ++c) {
            // The root's path is empty, so joining it with "/" would give its children a leading
            // slash and make them absolute paths.
            paths[c] = (i == 0) ? std::string(entries[c].name) : paths[i] + "/" + entries[c].name;
        }
    }

    return paths;
}

bool ZorvDisc::readOperaTree(
    const std::string& imagePath,
    std::vector<OperaFS::FSEntry>& entriesOut,
    std::string& errorOut) {
    std::error_code ec;

    // The error_code overload turns a failed lookup into false instead of an exception.
    if (!std::filesystem::is_regular_file(imagePath, ec)) {
        errorOut = "'" + imagePath + "' is not a file";
        return false;
    }

    if (!OperaFS::getFSEntriesFromDiscImage(imagePath.c_str(), entriesOut)) {
        errorOut = "'" + imagePath +
            "' is not a readable 3DO CD image (raw 2352-byte sectors, Mode 1 or Mode 2, "
            "holding an Opera file system)";
        return false;
    }

    return true;
}

bool ZorvDisc::openGameData(const std::string& imageOrDirPath, std::string& errorOut) {
    std::error_code ec;

    if (std::filesystem::is_directory(imageOrDirPath, ec)) {
        Config::gbUseGameDataDirectory = true;
        Config::gGameDataDirectoryPath = imageOrDirPath;
    } else {
        // Checked here first so that a bad image gives this tool's message, not the game's fatal error
        std::vector<OperaFS::FSEntry> entries;

        // The list is dropped afterwards; on failure neither Config nor the game data file system
        // has been touched.
        if (!readOperaTree(imageOrDirPath, entries, errorOut))
            return false;

        Config::gbUseGameDataDirectory = false;
        Config::gGameDataCDImagePath = imageOrDirPath;
    }

    GameDataFS::init();
    return true;
}

void ZorvDisc::closeGameData() {
    GameDataFS::shutdown();
}
