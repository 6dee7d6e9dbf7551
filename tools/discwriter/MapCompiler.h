// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Map/MapData.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Compiles a map written as text into the ten level resources of the game.
//
// The source is line based; '#' starts a comment. Statements:
//
//   wall-texture NAME NUMBER          names a wall texture number
//   flat NAME NUMBER                  names a flat number
//   defaults KEY=VALUE ...            sector settings for the sectors that follow
//   sector [NAME] KEY=VALUE ...       starts a sector; keys: floor ceiling floorpic
//                                     ceilingpic (a flat or SKY) light special tag wall
//     X Y [EDGE-KEY=VALUE ...]        a corner, with the settings of the edge to the next corner
//     loop                            starts another closed outline of the same sector (a hole)
//   end                               ends the sector
//   thing X Y ANGLE TYPE [FLAGS]      a thing; ANGLE in degrees, 0 = east, counter-clockwise;
//                                     FLAGS numbers or names (easy normal hard ambush deathmatch)
//                                     joined by ','; without FLAGS it is placed on every skill
//
// Every outline is closed by repeating its first corner as its last one. Edge keys:
// wall (this side's texture), upper, lower, mid (texture or '-' for none), xoff, yoff,
// flags (numbers or names: blocking blockmonsters dontpegtop dontpegbottom secret
// soundblock dontdraw mapped, joined by ','), special, tag, and the bare words 'front' and
// 'back' (this sector is the front or the back side of a shared edge; by default the sector
// that comes first in the file is the front). The side a line is used or crossed from
// matters to doors, stairs and teleporters. A line whose special acts on tagged sectors
// must have a tag other than 0. Coordinates are whole map units. An edge that two sectors share
// becomes a two-sided line; a corner that lies on another sector's edge splits that edge.
namespace MapCompiler {
    struct TextureNames {
        std::map<std::string, uint32_t> walls;
        std::map<std::string, uint32_t> flats;
    };

    // Wall texture number written for "no texture"
    static constexpr uint32_t NO_TEXTURE = UINT32_MAX;

    struct SourcePoint {
        int64_t x;
        int64_t y;
    };

    // The sectors of a source as outlines, for checking a compiled map against its source
    struct SourceSector {
        std::string name;
        std::vector<std::vector<SourcePoint>> loops;         // Each closed, without the repeated corner
        bool contains(double x, double y) const noexcept;    // Even-odd rule over all outlines
    };

    struct SourceMap {
        std::vector<SourceSector> sectors;
        int32_t sectorAt(double x, double y) const noexcept;    // -1 when outside every sector
    };

    // The ten level resources in the game's order: things, lines, sides, vertexes,
    // segs, subsectors, sectors, nodes, reject, block map
    static constexpr uint32_t NUM_MAP_RESOURCES = 10;
    extern const char* const MAP_RESOURCE_FILE_NAMES[NUM_MAP_RESOURCES];

    struct CompiledMap {
        std::vector<uint8_t> resources[NUM_MAP_RESOURCES];
        SourceMap source;
    };

    // A problem in a map source: the message names the file, the line and the problem
    class MapSourceError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    bool compile(
        const std::string& text,
        const std::string& fileName,
        const TextureNames& names,
        CompiledMap& out,
        std::string& error) noexcept;

    bool compileFile(
        const std::filesystem::path& path,
        const TextureNames& names,
        CompiledMap& out,
        std::string& error) noexcept;

    // Serves a compiled map to the level loader, whatever map number is asked for:
    //   MapCompiler::CompiledMapSource source(compiledMap);
    //   mapDataLoad(1, source);
    // The compiled map and the source must outlive the loaded level.
    class CompiledMapSource : public LevelResourceSource {
    public:
        explicit CompiledMapSource(const CompiledMap& map) noexcept : mMap(map) {}

        LevelResourceData get(uint32_t, const uint32_t mapResource) const noexcept override {
            const std::vector<uint8_t>& data = mMap.resources[mapResource];
            return { reinterpret_cast<const std::byte*>(data.data()), (uint32_t) data.size() };
        }

        void release(uint32_t, uint32_t) const noexcept override {}

    private:
        const CompiledMap& mMap;
    };

    // Writes the ten resources as files named by MAP_RESOURCE_FILE_NAMES into 'dir'
    bool writeResourceFiles(const CompiledMap& map, const std::filesystem::path& dir, std::string& error) noexcept;
}
