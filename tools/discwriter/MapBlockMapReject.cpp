// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapBlockMapReject.h"

#include "ByteBuffer.h"
#include "MapLevelFormat.h"

#include <algorithm>
#include <climits>

namespace MapCompiler {
    // Builds two level resources as byte vectors. makeBlockMap lays a grid of BLOCK_SIZE cells
    // over the corners' bounding box, collects the lines touching each cell, then writes a header,
    // an offset table and one terminated line list per cell. makeReject merges sectors joined by
    // two-sided lines into groups and sets a bit for each pair in different groups. The two share
    // no state, and both only read the level.
    std::vector<uint8_t> makeBlockMap(const Level& level) {
        int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;

        for (const Point& p : level.points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }

        // The grid starts 8 units left of and below the lowest corner. With x from 0 to 256 and
        // 128-unit blocks the origin is -8 and the width is 264 / 128 + 1 = 3 blocks.
        const int64_t originX = minX - 8;
        const int64_t originY = minY - 8;
        const int64_t width = (maxX - originX) / BLOCK_SIZE + 1;
        const int64_t height = (maxY - originY) / BLOCK_SIZE + 1;
        std::vector<std::vector<uint32_t>> blockLines((size_t) (width * height));

        for (uint32_t lineNum = 0; lineNum < level.lines.size(); ++lineNum) {
            const Point& a = level.points[level.lines[lineNum].v1];
            const Point& b = level.points[level.lines[lineNum].v2];
            // The range is widened by one unit each way so that a line on a block border is tested
            // against both neighbours: with origin -8, a vertical line at x = 120 gives 127 / 128
            // = 0 and 129 / 128 = 1. The widened end can pass the last column, hence the clamp.
            const int64_t bx1 = std::max<int64_t>(0, (std::min(a.x, b.x) - originX - 1) / BLOCK_SIZE);
            const int64_t bx2 = std::min<int64_t>(width - 1, (std::max(a.x, b.x) - originX + 1) / BLOCK_SIZE);
            const int64_t by1 = std::max<int64_t>(0, (std::min(a.y, b.y) - originY - 1) / BLOCK_SIZE);
            const int64_t by2 = std::min<int64_t>(height - 1, (std::max(a.y, b.y) - originY + 1) / BLOCK_SIZE);

            for (int64_t by = by1; by <= by2; ++by) {
                for (int64_t bx = bx1; bx <= bx2; ++bx) {
                    // The line touches the closed block square unless all four corners lie strictly on one side
                    const int64_t x1 = originX + bx * BLOCK_SIZE, x2 = x1 + BLOCK_SIZE;
                    const int64_t y1 = originY + by * BLOCK_SIZE, y2 = y1 + BLOCK_SIZE;

                    // The corner test below treats the line as endless, so blocks beyond its ends
                    // must be dropped here first.
                    if ((std::max(a.x, b.x) < x1) || (std::min(a.x, b.x) > x2) || (std::max(a.y, b.y) < y1) ||
                        (std::min(a.y, b.y) > y2))
                        continue;

                    const int64_t s[4] = { cross(a, b, { x1, y1 }),
                                           cross(a, b, { x2, y1 }),
                                           cross(a, b, { x1, y2 }),
                                           cross(a, b, { x2, y2 }) };
                    const bool bAllPositive = (s[0] > 0) && (s[1] > 0) && (s[2] > 0) && (s[3] > 0);
                    const bool bAllNegative = (s[0] < 0) && (s[1] < 0) && (s[2] < 0) && (s[3] < 0);

                    if (!(bAllPositive || bAllNegative)) {
                        blockLines[(size_t) (by * width + bx)].push_back(lineNum);
                    }
                }
            }
        }

        std::vector<uint8_t> out;
        DiscWriter::appendU32(out, toFixed(originX));
        DiscWriter::appendU32(out, toFixed(originY));
        DiscWriter::appendU32(out, (uint32_t) width);
        DiscWriter::appendU32(out, (uint32_t) height);
        // The offset table is reserved now and filled in as each list's start becomes known.
        // Offsets count bytes from the start of the resource: with two blocks the table takes
        // bytes 16 to 23 and the first list starts at 24.
        const size_t offsetsStart = out.size();
        out.resize(out.size() + blockLines.size() * 4);

        for (size_t i = 0; i < blockLines.size(); ++i) {
            DiscWriter::putU32(out, offsetsStart + i * 4, (uint32_t) out.size());

            for (const uint32_t lineNum : blockLines[i]) {
                DiscWriter::appendU32(out, lineNum);
            }

            // An empty block still gets this end mark, so its offset leads to a valid list.
            DiscWriter::appendU32(out, 0xFFFFFFFF);
        }

        return out;
    }

    // Sectors that no chain of two-sided lines joins can never see each other
    std::vector<uint8_t> makeReject(const Level& level, const uint32_t numSectors) {
        std::vector<uint32_t> group(numSectors);

        for (uint32_t i = 0; i < numSectors; ++i) {
            group[i] = i;
        }

        // Follows the links to the group's root and shortens the path on the way, which keeps
        // later lookups quick.
        auto findGroup = [&](uint32_t s) {
            while (group[s] != s) {
                s = group[s] = group[group[s]];
            }
            return s;
        };

        for (const LineDef& line : level.lines) {
            if (line.sides[1] != NO_BACK_SIDE) {
                group[findGroup(level.sides[line.sides[0]].sector)] = findGroup(level.sides[line.sides[1]].sector);
            }
        }

        std::vector<uint8_t> out(((size_t) numSectors * numSectors + 7) / 8, 0);

        for (uint32_t s1 = 0; s1 < numSectors; ++s1) {
            for (uint32_t s2 = 0; s2 < numSectors; ++s2) {
                if (findGroup(s1) != findGroup(s2)) {
                    // Row s1, column s2, lowest bit first: with 3 sectors, the pair (1, 2) is bit
                    // 5, which is mask 0x20 of byte 0.
                    const size_t bit = (size_t) s1 * numSectors + s2;
                    out[bit / 8] |= (uint8_t) (1u << (bit & 7));
                }
            }
        }

        return out;
    }
}
