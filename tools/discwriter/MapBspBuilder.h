// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapGeometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

// The BSP tree of a level: its lines cut into segs by partition lines until every leaf (subsector) is
// convex. Vertexes are in 16.16 fixed point; the last node is the root.
namespace MapCompiler {
    struct FixedPoint {
        int32_t x;
        int32_t y;
    };

    struct BspSeg {
        uint32_t v1;
        uint32_t v2;
        uint32_t line;
        uint32_t side;
    };

    struct Partition {
        double x, y, dx, dy, len;
        int32_t fx, fy, fdx, fdy;    // The same as Fixed, written to the node
    };

    struct Box {
        int32_t top = INT32_MIN;
        int32_t bottom = INT32_MAX;
        int32_t left = INT32_MAX;
        int32_t right = INT32_MIN;

        void add(const FixedPoint& p) noexcept {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }

        void add(const Box& other) noexcept {
            top = std::max(top, other.top);
            bottom = std::min(bottom, other.bottom);
            left = std::min(left, other.left);
            right = std::max(right, other.right);
        }
    };

    struct NodeRec {
        Partition partition;
        Box boxes[2];
        uint32_t children[2];
    };

    struct SubsectorRec {
        uint32_t numSegs;
        uint32_t firstSeg;
    };

    struct Bsp {
        std::vector<FixedPoint> vertexes;    // The level's corners first, then the cut points
        std::vector<BspSeg> segs;            // In subsector order
        std::vector<SubsectorRec> subsectors;
        std::vector<NodeRec> nodes;
    };

    // A level that cannot be cut into convex areas throws MapSourceError
    Bsp buildBsp(const std::string& fileName, const Level& level);
}
