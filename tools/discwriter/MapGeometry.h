// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapSource.h"

#include <cstdint>
#include <string>
#include <vector>

// Sectors to lines and sides: corners shared by sectors become one vertex, an edge two sectors share
// becomes one two-sided line, and a corner lying on another sector's edge splits that edge.
namespace MapCompiler {
    struct Point {
        int64_t x;
        int64_t y;
        bool operator<(const Point& other) const noexcept {
            return (x < other.x) || ((x == other.x) && (y < other.y));
        }
        bool operator==(const Point& other) const noexcept = default;
    };

    inline int64_t cross(const Point& a, const Point& b, const Point& c) noexcept {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }

    struct LineDef {
        uint32_t v1;
        uint32_t v2;
        uint32_t flags;
        uint32_t special;
        uint32_t tag;
        uint32_t sides[2];
    };

    struct SideDef {
        int32_t xoff;
        int32_t yoff;
        uint32_t top;
        uint32_t bottom;
        uint32_t mid;
        uint32_t sector;
    };

    struct Level {
        std::vector<Point> points;    // Corners in whole map units
        std::vector<LineDef> lines;
        std::vector<SideDef> sides;
    };

    // Builds the lines and sides; a problem throws MapSourceError naming the file and line
    Level buildLevel(const std::string& fileName, const Source& source, const SourceMap& sourceMap);
}
