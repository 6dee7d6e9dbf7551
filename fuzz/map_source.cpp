// SPDX-License-Identifier: GPL-2.0-or-later
// The map source compiler: a user's text file through the parser, geometry, BSP builder, block map and
// reject, and the resource writer
#include "FuzzAccept.h"
#include "discwriter/MapCompiler.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    // Compiling is quadratic in the number of lines: a few kilobytes of source are a large map
    if (size > 16384)
        return 0;

    MapCompiler::TextureNames names;
    names.walls = { { "STONE", 0 }, { "DOOR", 1 } };
    names.flats = { { "FLOOR", 0 }, { "CEIL", 1 } };
    MapCompiler::CompiledMap map;
    std::string error;
    gFuzzInputAccepted = MapCompiler::compile(std::string((const char*) pData, size), "fuzz.map", names, map, error);
    return 0;
}
