#include "DemoMaps.h"

#include "DemoDisc.h"
#include "DemoTextureNames.h"

#include <algorithm>
#include <cstdio>

namespace DemoMaps {
    std::filesystem::path sourceDir() {
        return std::filesystem::path(ZORV_DEMO_SOURCE_DIR) / "maps";
    }

    static std::filesystem::path sourceFile(const uint32_t mapNum) {
        char name[32];
        std::snprintf(name, sizeof(name), "map%02u.map", mapNum);
        return sourceDir() / name;
    }

    std::vector<std::filesystem::path> sourceFiles() {
        std::vector<std::filesystem::path> files;

        for (uint32_t mapNum = 1; std::filesystem::exists(sourceFile(mapNum)); ++mapNum) {
            files.push_back(sourceFile(mapNum));
        }

        return files;
    }

    MapCompiler::CompiledMap compile(const uint32_t mapNum) {
        MapCompiler::CompiledMap map;
        std::string error;

        if (!MapCompiler::compileFile(sourceFile(mapNum), DemoTextureNames::get(), map, error)) {
            throw DiscWriter::WriterError(error);
        }

        return map;
    }
}

namespace DemoDisc {
    void addMaps(Content& content) {
        const uint32_t numMaps = (uint32_t) DemoMaps::sourceFiles().size();
        const uint32_t mapType = RezFileWriter::makeType("MAPD");

        for (uint32_t mapNum = 1; mapNum <= numMaps; ++mapNum) {
            MapCompiler::CompiledMap map = DemoMaps::compile(mapNum);

            for (uint32_t i = 0; i < MapCompiler::NUM_MAP_RESOURCES; ++i) {
                content.rez.add(getMapResourceNum(mapNum, i), mapType, std::move(map.resources[i]));
            }
        }
    }
}
