// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameDataFolder.h"

#include "DiscBytes.h"
#include "Config/Config.h"
#include "Data/GameDataFS.h"
#include "Data/Resources.h"
#include "GFX/CelImages.h"

namespace TestSupport {
    // Writes the resource bytes to a temporary folder, points the configuration at it and starts
    // the file system, resources and image cache in that order. Destruction shuts them down in
    // reverse, while the mDir member still exists.
    GameDataFolder::GameDataFolder(const std::vector<uint8_t>& rezFile) {
        DiscBytes::writeFile(mDir / "REZFILE", rezFile);
        Config::gbUseGameDataDirectory = true;
        Config::gGameDataDirectoryPath = mDir.path().string();
        GameDataFS::init();
        Resources::init();
        CelImages::init();
    }

    GameDataFolder::~GameDataFolder() {
        CelImages::shutdown();
        Resources::shutdown();
        GameDataFS::shutdown();
        Config::gbUseGameDataDirectory = false;
    }
}
