// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <ctime>
#include <string>

// The screenshot action: the next frame written as a PNG at the render resolution into "Screenshots/"
// in the data folder, named by the date and time, with a short message in play
namespace Screenshots {
    constexpr const char* FOLDER_NAME = "Screenshots";
    constexpr const char* MESSAGE = "Screenshot saved";

    // "YYYY-MM-DD_HH-MM-SS.png" in 'folder' (ending in a separator), with "-2", "-3" ... added when a file
    // of that name is already there
    std::string makeFilePath(const std::string& folder, const std::tm& localTime);

    // The next frame presented is written (the folder is made when missing); a line says why when there is
    // no folder to write it to
    void request() noexcept;

    // After a frame: says what became of a screenshot written with it, once
    void reportOutcome() noexcept;
}
