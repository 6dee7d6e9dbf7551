#pragma once

#include "discwriter/MapCompiler.h"

#include <filesystem>
#include <vector>

// The demo disc's maps: text sources in tools/demo/maps, named map01.map, map02.map, ...
// (DemoDisc::addMaps puts them on the disc)
namespace DemoMaps {
    std::filesystem::path sourceDir();

    // The map sources in map number order (map01.map is map 1)
    std::vector<std::filesystem::path> sourceFiles();

    // Compiles map 'mapNum' with the demo texture names; throws DiscWriter::WriterError with the compiler's message
    MapCompiler::CompiledMap compile(uint32_t mapNum);
}
