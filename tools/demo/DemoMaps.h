// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/MapCompiler.h"

#include <cstdint>
#include <string>

// The demo disc's maps: text sources in tools/demo/maps, named map01.map, map02.map, ... and built into
// the program (DemoDisc::addMaps puts them on the disc)
namespace DemoMaps {
    // How many maps there are: map01.map is map 1, and the numbers run on without a gap
    uint32_t numMaps() noexcept;

    // The source's name, "maps/map01.map" for map 1
    std::string sourceName(uint32_t mapNum);

    // The test arena's source, which the arena disc holds as map 15
    constexpr const char* ARENA_SOURCE_NAME = "maps/arena.map";

    // Compiles map 'mapNum' with the demo texture names; throws DiscWriter::WriterError with the compiler's message
    MapCompiler::CompiledMap compile(uint32_t mapNum);

    // The same for the named source ("maps/arena.map")
    MapCompiler::CompiledMap compileSource(const std::string& name);
}
