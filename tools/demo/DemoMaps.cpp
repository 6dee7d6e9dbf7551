// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoMaps.h"

#include "DemoDisc.h"
#include "DemoSources.h"
#include "DemoTextureNames.h"

#include <algorithm>
#include <cstdio>

namespace DemoMaps {
    std::string sourceName(const uint32_t mapNum) {
        char name[32];
        // Pads to at least two digits, so 7 gives map07 and 100 gives map100. Even a ten-digit
        // number needs only 23 bytes with its terminator.
        std::snprintf(name, sizeof(name), "maps/map%02u.map", mapNum);
        return name;
    }

    uint32_t numMaps() noexcept {
        uint32_t mapNum = 1;

        // Stops at the first number without a source: with maps 1, 2 and 4 present, mapNum ends at
        // 3 and the result is 2.
        while (DemoSources::has(sourceName(mapNum))) {
            ++mapNum;
        }

        return mapNum - 1;
    }

    MapCompiler::CompiledMap compile(const uint32_t mapNum) {
        return compileSource(sourceName(mapNum));
    }

    MapCompiler::CompiledMap compileSource(const std::string& name) {
        MapCompiler::CompiledMap map;
        std::string error;

        if (!MapCompiler::compile(DemoSources::get(name), name, DemoTextureNames::get(), map, error)) {
            throw DiscWriter::WriterError(error);
        }

        return map;
    }
}

namespace DemoDisc {
    void addMaps(Content& content) {
        const uint32_t numMaps = DemoMaps::numMaps();
        const uint32_t mapType = RezFileWriter::makeType("MAPD");

        for (uint32_t mapNum = 1; mapNum <= numMaps; ++mapNum) {
            // The arena only replaces a numbered map, so it reaches the disc only if the numbered
            // sources run to at least 15.
            const bool bArena = (content.variant == Variant::ARENA) && (mapNum == ARENA_MAP);
            MapCompiler::CompiledMap map = bArena ? DemoMaps::compileSource(DemoMaps::ARENA_SOURCE_NAME)
                                                  : DemoMaps::compile(mapNum);

            // The compiled map lives for one pass of the outer loop, so its resources can be moved
            // out.
            for (uint32_t i = 0; i < MapCompiler::NUM_MAP_RESOURCES; ++i) {
                content.rez.add(getMapResourceNum(mapNum, i), mapType, std::move(map.resources[i]));
            }
        }
    }
}
