// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "TestSupport.h"

#include <cstdint>
#include <vector>

namespace TestSupport {
    // A game data folder holding one resource file, opened through the game's readers (game data
    // file system, resources, image cache) for the life of the object
    class GameDataFolder {
    public:
        explicit GameDataFolder(const std::vector<uint8_t>& rezFile);
        ~GameDataFolder();

    private:
        TempDir mDir;
    };
}
