// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace IniUtils {
    struct Entry;
}

// save.ini: the start skill and map, the highest level reached, the screen
// size and the volumes, kept between runs beside config.ini
namespace Prefs {
    constexpr const char* PREFS_FILE_NAME = "save.ini";

    // Sets the defaults, then reads the file; a missing file is created with the defaults.
    // A file that is there but cannot be read is left alone: a notice names it and the
    // reason, the run keeps the defaults and saves nothing over it.
    void load() noexcept;

    // Writes the file. The old file is replaced only once the new one is
    // completely on disk, so a failed or interrupted save leaves it intact.
    // Returns false when the file could not be written (a line says why) or
    // must not be (it could not be read at the start).
    bool save() noexcept;

    void handlePrefsFileEntry(const IniUtils::Entry& entry) noexcept;

    // From now on every save writes a highest level of at least 'maxLevel', whatever gMaxLevel is: a
    // recording played back runs with the highest level it was made with, which must not cost the player
    // the levels they have reached
    void keepMaxLevelAtLeast(uint32_t maxLevel) noexcept;
}
