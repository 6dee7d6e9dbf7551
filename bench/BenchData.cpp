// SPDX-License-Identifier: GPL-2.0-or-later
#include "BenchData.h"

#include "demo/DemoDisc.h"
#include "Config/Config.h"
#include "World/Game.h"
#include "Data/GameDataFS.h"
#include "Game/PlayScreen.h"
#include "Data/Resources.h"
#include "GFX/CelImages.h"
#include "Renderer/Renderer.h"
#include "GFX/Textures.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace BenchData {
    // Lives as a function-local static in loadDemoMap: the first call builds the archive, writes
    // it to a folder named after the process id and starts the subsystems on it; the destructor
    // runs at program exit.
    class DemoData {
    public:
        DemoData() {
            mDir = std::filesystem::temp_directory_path() / ("zorvbench-" + std::to_string(::getpid()));
            std::filesystem::create_directories(mDir);
            const DiscWriter::Bytes rez = DemoDisc::buildContent(DemoDisc::Variant::ARENA).rez.build();
            // The stream is a temporary, so it is closed, and the archive flushed to disk, when
            // this statement ends, before GameDataFS::init runs.
            std::ofstream((mDir / "REZFILE").string(), std::ios::binary)
                .write((const char*) rez.data(), (std::streamsize) rez.size());

            Config::gbUseGameDataDirectory = true;
            Config::gGameDataDirectoryPath = mDir.string();
            GameDataFS::init();
            Resources::init();
            CelImages::init();
            Renderer::init();
        }

        ~DemoData() {
            // A level still loaded is stopped while the subsystems are up; they then shut down in
            // reverse order of their start, and the folder goes last.
            if (gbIsPlayingMap) {
                P_Stop();
            }

            Renderer::shutdown();
            Textures::shutdown();
            CelImages::shutdown();
            Resources::shutdown();
            GameDataFS::shutdown();
            std::filesystem::remove_all(mDir);
        }

    private:
        std::filesystem::path mDir;
    };

    void loadDemoMap(const uint32_t mapNum) {
        static DemoData data;

        // The early return keeps the level as the last caller left it, moved player and spawned
        // things included, so callers must undo changes that would disturb the next benchmark.
        if (gbIsPlayingMap && (gGameMap == mapNum))
            return;

        if (gbIsPlayingMap) {
            P_Stop();
        }

        G_InitNew(sk_medium, mapNum);
        P_Start();
    }
}
