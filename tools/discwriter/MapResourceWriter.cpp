// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapResourceWriter.h"

#include "ByteBuffer.h"
#include "MapBlockMapReject.h"
#include "MapLevelFormat.h"

#include <cmath>

namespace MapCompiler {
    // Turns a parsed source, its built lines and sides and its BSP into the ten big-endian buffers
    // of a compiled map. Records refer to each other by position, so each list is written in its
    // stored order and nothing is sorted or dropped on the way. Whole map units become 16.16 fixed
    // point here, while BSP coordinates already arrive in that form. The first eight buffers are
    // appended to, so they must be empty on entry; the last two are replaced by what the reject
    // and blockmap builders return.
    void writeResources(const Source& source, const Level& level, const Bsp& bsp, CompiledMap& out) {
        std::vector<uint8_t>& things = out.resources[0];
        DiscWriter::appendU32(things, (uint32_t) source.things.size());

        for (const ThingDef& thing : source.things) {
            // A position of 64 map units is written as 64 * 65536 = 4194304. The angle below needs
            // no conversion, because the parser already stored it as a binary angle.
            DiscWriter::appendU32(things, toFixed((int64_t) thing.x));
            DiscWriter::appendU32(things, toFixed((int64_t) thing.y));
            DiscWriter::appendU32(things, thing.angle);
            DiscWriter::appendU32(things, thing.type);
            DiscWriter::appendU32(things, thing.flags);
        }

        std::vector<uint8_t>& lines = out.resources[1];
        DiscWriter::appendU32(lines, (uint32_t) level.lines.size());

        for (const LineDef& line : level.lines) {
            for (const uint32_t word :
                 { line.v1, line.v2, line.flags, line.special, line.tag, line.sides[0], line.sides[1] }) {
                DiscWriter::appendU32(lines, word);
            }
        }

        std::vector<uint8_t>& sides = out.resources[2];
        DiscWriter::appendU32(sides, (uint32_t) level.sides.size());

        for (const SideDef& side : level.sides) {
            DiscWriter::appendU32(sides, toFixed((int64_t) side.xoff));
            DiscWriter::appendU32(sides, toFixed((int64_t) side.yoff));
            DiscWriter::appendU32(sides, side.top);
            DiscWriter::appendU32(sides, side.bottom);
            DiscWriter::appendU32(sides, side.mid);
            DiscWriter::appendU32(sides, side.sector);
        }

        std::vector<uint8_t>& vertexes = out.resources[3];

        // Unlike the other lists written here, this one has no leading count, so a reader has to
        // get the number of vertexes from the size of the resource.
        for (const FixedPoint& v : bsp.vertexes) {
            DiscWriter::appendU32(vertexes, (uint32_t) v.x);
            DiscWriter::appendU32(vertexes, (uint32_t) v.y);
        }

        std::vector<uint8_t>& segs = out.resources[4];
        DiscWriter::appendU32(segs, (uint32_t) bsp.segs.size());

        for (const BspSeg& seg : bsp.segs) {
            const LineDef& line = level.lines[seg.line];
            // A seg on side 0 runs along the line from its first vertex, one on the other side
            // from its second, so the texture offset is measured from the end where that side
            // begins.
            const Point& lineStart = level.points[(seg.side == 0) ? line.v1 : line.v2];
            const FixedPoint& a = bsp.vertexes[seg.v1];
            const FixedPoint& b = bsp.vertexes[seg.v2];
            // The seg start is divided back to map units to match the line's corner. A start 48
            // across and 64 up from that corner gives an offset of 80, written as 5242880.
            const double offsetX = a.x / 65536.0 - (double) lineStart.x;
            const double offsetY = a.y / 65536.0 - (double) lineStart.y;
            DiscWriter::appendU32(segs, seg.v1);
            DiscWriter::appendU32(segs, seg.v2);
            // The difference is taken in double, so two far apart ends cannot overflow. The 16.16
            // scale cancels out in the angle.
            DiscWriter::appendU32(segs, angleOf((double) b.x - a.x, (double) b.y - a.y));
            DiscWriter::appendU32(segs, toFixed(std::sqrt(offsetX * offsetX + offsetY * offsetY)));
            DiscWriter::appendU32(segs, seg.line);
            DiscWriter::appendU32(segs, seg.side);
        }

        std::vector<uint8_t>& subsectors = out.resources[5];
        DiscWriter::appendU32(subsectors, (uint32_t) bsp.subsectors.size());

        for (const SubsectorRec& subsector : bsp.subsectors) {
            DiscWriter::appendU32(subsectors, subsector.numSegs);
            DiscWriter::appendU32(subsectors, subsector.firstSeg);
        }

        std::vector<uint8_t>& sectors = out.resources[6];
        DiscWriter::appendU32(sectors, (uint32_t) source.sectors.size());

        for (const SectorDef& sector : source.sectors) {
            const SectorSettings& s = sector.settings;
            DiscWriter::appendU32(sectors, toFixed((int64_t) s.floor));
            DiscWriter::appendU32(sectors, toFixed((int64_t) s.ceiling));
            // Both flats are dereferenced unchecked, which relies on the parser refusing a sector
            // that has no floorpic or ceilingpic.
            DiscWriter::appendU32(sectors, *s.floorpic);
            DiscWriter::appendU32(sectors, *s.ceilingpic);
            DiscWriter::appendU32(sectors, s.light);
            DiscWriter::appendU32(sectors, s.special);
            DiscWriter::appendU32(sectors, s.tag);
        }

        std::vector<uint8_t>& nodes = out.resources[7];
        DiscWriter::appendU32(nodes, (uint32_t) bsp.nodes.size());

        for (const NodeRec& node : bsp.nodes) {
            DiscWriter::appendU32(nodes, (uint32_t) node.partition.fx);
            DiscWriter::appendU32(nodes, (uint32_t) node.partition.fy);
            DiscWriter::appendU32(nodes, (uint32_t) node.partition.fdx);
            DiscWriter::appendU32(nodes, (uint32_t) node.partition.fdy);

            // Both boxes come before both children, so box and child are matched by index and not
            // by being adjacent.
            for (const Box& box : node.boxes) {
                DiscWriter::appendU32(nodes, (uint32_t) box.top);
                DiscWriter::appendU32(nodes, (uint32_t) box.bottom);
                DiscWriter::appendU32(nodes, (uint32_t) box.left);
                DiscWriter::appendU32(nodes, (uint32_t) box.right);
            }

            DiscWriter::appendU32(nodes, node.children[0]);
            DiscWriter::appendU32(nodes, node.children[1]);
        }

        out.resources[8] = makeReject(level, (uint32_t) source.sectors.size());
        out.resources[9] = makeBlockMap(level);
    }
}
