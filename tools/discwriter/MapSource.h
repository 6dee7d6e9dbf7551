// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapCompiler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A map source as parsed: its sectors with their outlines and edge settings, and its things. Names of
// textures and flats are resolved to numbers; nothing is checked against the geometry yet.
namespace MapCompiler {
    struct EdgeSettings {
        std::optional<uint32_t> wall;
        std::optional<uint32_t> upper;
        std::optional<uint32_t> lower;
        std::optional<uint32_t> mid;
        int32_t xoff = 0;
        int32_t yoff = 0;
        uint32_t flags = 0;
        uint32_t special = 0;
        uint32_t tag = 0;
        bool bFront = false;
        bool bBack = false;
    };

    struct SectorSettings {
        int32_t floor = 0;
        int32_t ceiling = 128;
        std::optional<uint32_t> floorpic;
        std::optional<uint32_t> ceilingpic;
        uint32_t light = 160;
        uint32_t special = 0;
        uint32_t tag = 0;
        std::optional<uint32_t> wall;
    };

    struct Corner {
        SourcePoint pt;
        EdgeSettings edge;
        int lineNum;
    };

    struct SectorDef {
        std::string name;
        SectorSettings settings;
        std::vector<std::vector<Corner>> loops;
        int lineNum;
    };

    struct ThingDef {
        int32_t x;
        int32_t y;
        uint32_t angle;
        uint32_t type;
        uint32_t flags;
    };

    struct Source {
        std::vector<SectorDef> sectors;
        std::vector<ThingDef> things;
    };

    // Parses the text; a problem throws MapSourceError naming the file, the line and the problem
    Source parseSource(const std::string& text, const std::string& fileName, const TextureNames& names);

    // The sectors' outlines, as the compiled map keeps them for checks against its source
    SourceMap makeSourceMap(const Source& source);
}
