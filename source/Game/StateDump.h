// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// The game's state as JSON for black-box checks (--dump-state): taken when a level stops, written
// when the program ends normally. The fields are documented in the README.
namespace StateDump {
    // Where to write the dump; empty (the default) takes and writes none
    void setOutputPath(const std::string& path) noexcept;

    // The state of the level being played (map objects, sectors, player) as JSON text
    std::string makeJson() noexcept;

    // Remembers the current level's state if a dump is wanted (the play screen calls it before the
    // level is torn down)
    void captureIfWanted() noexcept;

    // Writes the last state taken (or one without a level if none was) to the output path, if any.
    // False if the file could not be written.
    bool writeIfWanted() noexcept;
}
