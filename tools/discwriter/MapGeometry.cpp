// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapGeometry.h"

#include "MapLevelFormat.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace MapCompiler {
    namespace {
        // Line specials of the game that act on the sectors whose tag is the line's. The others act on the line
        // itself (manual doors, exits, scrolling walls), and numbers the game does not know do nothing.
        bool specialNeedsTag(const uint32_t special) {
            switch (special) {
                // The value of a line without a special, so plain lines need no tag.
                case 0:
                case 1:
                case 11:
                case 26:
                case 27:
                case 28:
                case 31:
                case 32:
                case 33:
                case 34:
                case 48:
                case 51:
                case 52:
                case 99:
                case 100:
                case 105:
                case 106:
                case 107:
                case 108:
                    return false;
                default:
                    // What is left up to 108 acts on tagged sectors: 2 returns true, while 78, 85
                    // and 109 return false.
                    return (special <= 108) && (special != 78) && (special != 85);
            }
        }

        // One piece of an outline as one sector uses it. An edge shared by two sectors appears as
        // two of these, one from each sector's outline, and makeLines joins them into one line.
        struct EdgeUse {
            uint32_t sector;
            uint32_t a;    // Vertex indexes in the outline's order
            uint32_t b;
            EdgeSettings settings;
            int lineNum;
            // Seen when going from a to b; a piece running the other way along the same edge has
            // its right on the other side.
            bool bInteriorOnRight;
        };

        // Turns sector outlines into points, lines and sides. The outlines are first cut into
        // pieces that meet only at corners (mEdgeUses); the pieces are then checked for crossings,
        // paired into lines, and checked for sectors lying inside one another. Each problem ends
        // the build with an exception that names a source line.
        class Builder {
        public:
            Builder(const std::string& fileName, const Source& source, const SourceMap& sourceMap)
                : mFileName(fileName)
                , mSource(source)
                , mSourceMap(sourceMap) {}

            [[noreturn]] void fail(const int lineNum, const std::string& message) const {
                throw MapSourceError(mFileName + ":" + std::to_string(lineNum) + ": " + message);
            }

            std::string sectorName(const uint32_t sector) const {
                return "'" + mSource.sectors[sector].name + "'";
            }

            std::string pointText(const Point& p) const {
                std::string text = "(";
                text += std::to_string(p.x);
                text += ", ";
                text += std::to_string(p.y);
                text += ')';
                return text;
            }

            // The order matters: edges can be split only once all corners are known, and the
            // crossing check and makeLines need the split pieces. The level is moved out at the
            // end, so a Builder serves for one build.
            Level build() {
                collectPoints();
                collectEdges();
                checkCrossings();
                makeLines();
                checkContainment();
                return std::move(mLevel);
            }

        private:
            void collectPoints() {
                for (const SectorDef& sector : mSource.sectors) {
                    for (const std::vector<Corner>& loop : sector.loops) {
                        for (const Corner& corner : loop) {
                            const Point p = { corner.pt.x, corner.pt.y };

                            // The index offered is the position the point would get, and it is
                            // stored only if the point is new. Corners shared by outlines thus
                            // become one point, and mPointIndexes always matches mLevel.points.
                            if (mPointIndexes.emplace(p, (uint32_t) mLevel.points.size()).second) {
                                mLevel.points.push_back(p);
                            }
                        }
                    }
                }
            }

            // Steps 1/4096 unit to the right of the edge's middle and asks whether the sector
            // contains that spot. For the edge (0, 0) to (0, 64) the middle is (0, 32) and the
            // spot is (1/4096, 32), just to the east. The direction in which an outline was drawn
            // therefore does not matter.
            bool isInteriorOnRight(const uint32_t sector, const Point& a, const Point& b) const {
                const double mx = (double) (a.x + b.x) * 0.5, my = (double) (a.y + b.y) * 0.5;
                const double dx = (double) (b.x - a.x), dy = (double) (b.y - a.y);
                const double len = std::sqrt(dx * dx + dy * dy);
                const double probe = 1.0 / 4096.0;
                return mSourceMap.sectors[sector].contains(mx + dy / len * probe, my - dx / len * probe);
            }

            // Splits each outline edge at every corner that lies on it, so that edges meet only at their ends
            void collectEdges() {
                for (uint32_t sectorNum = 0; sectorNum < mSource.sectors.size(); ++sectorNum) {
                    for (const std::vector<Corner>& loop : mSource.sectors[sectorNum].loops) {
                        for (size_t i = 0; i < loop.size(); ++i) {
                            const Corner& corner = loop[i];
                            const Point a = { corner.pt.x, corner.pt.y };
                            // The last corner wraps round to the first, which closes the outline.
                            const Point b = { loop[(i + 1) % loop.size()].pt.x, loop[(i + 1) % loop.size()].pt.y };
                            const int64_t lenSq = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                            std::vector<std::pair<int64_t, uint32_t>> cuts;

                            // Corners of all sectors are tried, not just those of this outline.
                            // That is how a long edge gets cut where a neighbour's corner touches
                            // it, so that both sectors end up with identical pieces.
                            for (uint32_t p = 0; p < mLevel.points.size(); ++p) {
                                const Point& c = mLevel.points[p];

                                if (cross(a, b, c) != 0)
                                    continue;

                                // The position along the edge, scaled by its length. On the edge
                                // (0, 0) to (128, 0), the corner (64, 0) gives 64 * 128 = 8192 of
                                // lenSq = 16384. The strict comparisons below leave out the edge's
                                // own ends and corners beyond them.
                                const int64_t along = (c.x - a.x) * (b.x - a.x) + (c.y - a.y) * (b.y - a.y);

                                if ((along > 0) && (along < lenSq)) {
                                    cuts.emplace_back(along, p);
                                }
                            }

                            // Sorted by position so that the pieces run from a to b in order. The
                            // end point is added after the sort and still belongs last, because
                            // its lenSq is greater than any cut's position.
                            std::sort(cuts.begin(), cuts.end());
                            uint32_t from = mPointIndexes.at(a);
                            cuts.emplace_back(lenSq, mPointIndexes.at(b));

                            for (const auto& cut : cuts) {
                                EdgeUse use = {};
                                use.sector = sectorNum;
                                use.a = from;
                                use.b = cut.second;
                                // Each piece takes over the settings and the source line of the
                                // whole edge, so a special or flag on a split edge applies to all
                                // of its pieces.
                                use.settings = corner.edge;
                                use.lineNum = corner.lineNum;
                                use.bInteriorOnRight =
                                    isInteriorOnRight(sectorNum, mLevel.points[use.a], mLevel.points[use.b]);
                                mEdgeUses.push_back(use);
                                from = cut.second;
                            }
                        }
                    }
                }
            }

            // Compares each pair of pieces once. Only a true crossing, with each piece passing
            // through the inside of the other, is an error here; pieces that share an end are
            // normal.
            void checkCrossings() const {
                const size_t numEdges = mEdgeUses.size();

                for (size_t i = 0; i < numEdges; ++i) {
                    const EdgeUse& e1 = mEdgeUses[i];
                    const Point& a = mLevel.points[e1.a];
                    const Point& b = mLevel.points[e1.b];

                    for (size_t j = i + 1; j < numEdges; ++j) {
                        const EdgeUse& e2 = mEdgeUses[j];
                        const Point& c = mLevel.points[e2.a];
                        const Point& d = mLevel.points[e2.b];

                        // Skips pairs whose bounds do not overlap. The comparisons include
                        // equality, so two pieces on the same horizontal or vertical line are
                        // skipped too; makeLines deals with shared edges.
                        if ((std::max(a.x, b.x) <= std::min(c.x, d.x)) || (std::max(c.x, d.x) <= std::min(a.x, b.x)) ||
                            (std::max(a.y, b.y) <= std::min(c.y, d.y)) || (std::max(c.y, d.y) <= std::min(a.y, b.y))) {
                            continue;
                        }

                        // c and d must lie strictly on opposite sides of a-b, and a and b on
                        // opposite sides of c-d. A zero means that an end lies on the other
                        // piece's line, which is not a crossing. For (0, 0)-(4, 4) and (0, 4)-(4,
                        // 0) the signs differ in both pairs, so that pair is reported.
                        const int64_t o1 = cross(a, b, c), o2 = cross(a, b, d);
                        const int64_t o3 = cross(c, d, a), o4 = cross(c, d, b);

                        if ((((o1 < 0) && (o2 > 0)) || ((o1 > 0) && (o2 < 0))) &&
                            (((o3 < 0) && (o4 > 0)) || ((o3 > 0) && (o4 < 0)))) {
                            if (e1.sector == e2.sector) {
                                fail(
                                    e2.lineNum,
                                    "the outline of sector " + sectorName(e1.sector) + " crosses itself (line " +
                                        std::to_string(e1.lineNum) + ")");
                            }

                            fail(
                                e2.lineNum,
                                "overlapping sectors: an edge of sector " + sectorName(e2.sector) +
                                    " crosses an edge of sector " + sectorName(e1.sector) + " (line " +
                                    std::to_string(e1.lineNum) + ")");
                        }
                    }
                }
            }

            // The more specific setting wins: the texture given for this part of the wall, then
            // the edge's 'wall', then the sector's. An explicit NO_TEXTURE counts as given and
            // stops the search. The sector's wall is read without a test, so it must have been set
            // by this point.
            uint32_t resolveTexture(
                const std::optional<uint32_t>& explicitTex,
                const std::optional<uint32_t>& edgeWall,
                const uint32_t sector) const {
                if (explicitTex)
                    return *explicitTex;
                if (edgeWall)
                    return *edgeWall;
                return *mSource.sectors[sector].settings.wall;
            }

            // Groups the pieces by edge, settles which sector is the front, and writes one line
            // with one or two sides for each edge.
            void makeLines() {
                std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> usesByEdge;
                std::vector<std::pair<uint32_t, uint32_t>> edgeOrder;

                for (uint32_t i = 0; i < mEdgeUses.size(); ++i) {
                    const EdgeUse& use = mEdgeUses[i];
                    // Smaller index first, so that both directions of an edge give the same key;
                    // two neighbours may walk their shared edge in opposite directions.
                    const std::pair<uint32_t, uint32_t> key = { std::min(use.a, use.b), std::max(use.a, use.b) };
                    std::vector<uint32_t>& uses = usesByEdge[key];

                    if (uses.empty()) {
                        // Keeps the edges in order of first use. Walking the map instead would
                        // number the lines by vertex index and not in the order of the source.
                        edgeOrder.push_back(key);
                    }

                    uses.push_back(i);
                }

                for (const auto& key : edgeOrder) {
                    const std::vector<uint32_t>& uses = usesByEdge[key];
                    const std::string where = pointText(mLevel.points[key.first]) + " to " +
                        pointText(mLevel.points[key.second]);

                    if (uses.size() > 2) {
                        const EdgeUse& third = mEdgeUses[uses[2]];
                        fail(third.lineNum, "overlapping sectors: more than two sectors share the edge " + where);
                    }

                    // Pieces were collected sector by sector, so the first use belongs to the
                    // sector that comes first in the file, which is the default front.
                    const EdgeUse* pFront = &mEdgeUses[uses[0]];
                    const EdgeUse* pBack = (uses.size() > 1) ? &mEdgeUses[uses[1]] : nullptr;

                    if (pBack) {
                        if (pFront->sector == pBack->sector) {
                            fail(
                                pBack->lineNum,
                                "sector " + sectorName(pBack->sector) + " uses the edge " + where + " twice");
                        }

                        // Which side of the edge (taken from key.first to key.second) each sector lies on
                        const bool bFrontRight = (pFront->a == key.first) == pFront->bInteriorOnRight;
                        // A piece running against the key has its right on the key's left, and the
                        // comparison flips the flag for it. With key (2, 5), a piece 2 to 5 with
                        // its interior on the right gives true, and a piece 5 to 2 with its
                        // interior on the right gives false: opposite sides, as two neighbours
                        // must be.
                        const bool bBackRight = (pBack->a == key.first) == pBack->bInteriorOnRight;

                        if (bFrontRight == bBackRight) {
                            fail(
                                pBack->lineNum,
                                "overlapping sectors: sectors " + sectorName(pFront->sector) + " and " +
                                    sectorName(pBack->sector) + " lie on the same side of the edge " + where);
                        }

                        if (pFront->settings.bFront && pBack->settings.bFront) {
                            fail(pBack->lineNum, "both sectors of the edge " + where + " claim to be its front");
                        }

                        if (pFront->settings.bBack && pBack->settings.bBack) {
                            fail(pBack->lineNum, "both sectors of the edge " + where + " claim to be its back");
                        }

                        // One claim is enough: the later sector can call itself the front, or the
                        // earlier one can call itself the back.
                        if (pBack->settings.bFront || pFront->settings.bBack) {
                            std::swap(pFront, pBack);
                        }

                        // Double claims are already ruled out, so this is reached only when one
                        // sector marks the edge with both words.
                        if (pFront->settings.bBack || pBack->settings.bFront) {
                            fail(
                                pBack->lineNum,
                                "the sectors of the edge " + where + " disagree about its front and back");
                        }

                        // Zero means not given, so one sector may set the special alone, or both
                        // may give the same one. The tag follows the same rule.
                        if (pFront->settings.special && pBack->settings.special &&
                            (pFront->settings.special != pBack->settings.special)) {
                            fail(
                                pBack->lineNum, "the two sectors of the edge " + where + " give it different specials");
                        }

                        if (pFront->settings.tag && pBack->settings.tag &&
                            (pFront->settings.tag != pBack->settings.tag)) {
                            fail(pBack->lineNum, "the two sectors of the edge " + where + " give it different tags");
                        }
                    } else if (pFront->settings.bFront || pFront->settings.bBack) {
                        fail(
                            pFront->lineNum,
                            std::string(pFront->settings.bFront ? "'front'" : "'back'") + " on the edge " + where +
                                ", which only one sector uses");
                    }

                    LineDef line = {};

                    // The front sector lies on the right of v1 -> v2
                    if (pFront->bInteriorOnRight) {
                        // The outline may run either way, so the ends are swapped when the
                        // interior is on the left. The BSP builder depends on this direction: its
                        // front segs run v1 to v2 and need their sector on the right.
                        line.v1 = pFront->a;
                        line.v2 = pFront->b;
                    } else {
                        line.v1 = pFront->b;
                        line.v2 = pFront->a;
                    }

                    // A shared edge gets the flags of both sectors and is marked two-sided. An
                    // edge with a single sector has nothing behind it and always blocks.
                    line.flags = pFront->settings.flags |
                        (pBack ? pBack->settings.flags | LINE_FLAG_TWOSIDED : LINE_FLAG_BLOCKING);
                    // The front's value is used first; if both sectors gave one, the checks above
                    // have made sure they are equal.
                    line.special = pFront->settings.special ? pFront->settings.special
                                                            : (pBack ? pBack->settings.special : 0);
                    line.tag = pFront->settings.tag ? pFront->settings.tag : (pBack ? pBack->settings.tag : 0);
                    // A special that acts on tagged sectors would act on every untagged sector with tag 0
                    if ((line.tag == 0) && specialNeedsTag(line.special)) {
                        fail(
                            pFront->lineNum,
                            "the line from " + where + " has special " + std::to_string(line.special) +
                                ", which acts on the sectors of its tag, but no tag");
                    }

                    // The front side is added before the back one, and side 0 is always present.
                    // NO_BACK_SIDE in the second slot is what the BSP builder and the reject
                    // matrix test for.
                    line.sides[0] = addSide(*pFront, pBack != nullptr);
                    line.sides[1] = pBack ? addSide(*pBack, true) : NO_BACK_SIDE;
                    mLevel.lines.push_back(line);
                }
            }

            // Adds the side of one sector and returns its index. An edge with just wall = 5 gets 5
            // as its middle texture when one-sided, and 5 as upper and lower with no middle when
            // two-sided.
            uint32_t addSide(const EdgeUse& use, const bool bTwoSided) {
                const EdgeSettings& edge = use.settings;
                SideDef side = {};
                side.xoff = edge.xoff;
                side.yoff = edge.yoff;
                side.sector = use.sector;

                if (bTwoSided) {
                    // Upper and lower walls show only where the heights differ, which may change in play
                    side.top = resolveTexture(edge.upper, edge.wall, use.sector);
                    side.bottom = resolveTexture(edge.lower, edge.wall, use.sector);
                    // The general wall texture is not used here, since it would fill the opening
                    // between the two sectors. A middle texture has to be asked for by name.
                    side.mid = edge.mid ? *edge.mid : NO_TEXTURE;
                } else {
                    side.top = edge.upper ? *edge.upper : NO_TEXTURE;
                    side.bottom = edge.lower ? *edge.lower : NO_TEXTURE;
                    // On a one-sided line the middle part is the whole wall, so it falls back to
                    // the edge's and then the sector's texture.
                    side.mid = resolveTexture(edge.mid, edge.wall, use.sector);
                }

                mLevel.sides.push_back(side);
                return (uint32_t) mLevel.sides.size() - 1;
            }

            // Catches a sector drawn inside another without a matching hole
            void checkContainment() const {
                for (const EdgeUse& use : mEdgeUses) {
                    const Point& a = mLevel.points[use.a];
                    const Point& b = mLevel.points[use.b];
                    const double mx = (double) (a.x + b.x) * 0.5, my = (double) (a.y + b.y) * 0.5;
                    const double dx = (double) (b.x - a.x), dy = (double) (b.y - a.y);
                    const double len = std::sqrt(dx * dx + dy * dy);
                    // The sign turns the step towards the sector's own interior, so the tested
                    // spot lies just inside the sector that uses the edge.
                    const double probe = (use.bInteriorOnRight ? 1.0 : -1.0) / 4096.0;
                    const double px = mx + dy / len * probe, py = my - dx / len * probe;

                    for (uint32_t other = 0; other < mSourceMap.sectors.size(); ++other) {
                        // The containment test counts all outlines of the other sector, so a
                        // matching hole puts the spot outside it and the edge passes. Without the
                        // hole, both sectors would claim the same floor.
                        if ((other != use.sector) && mSourceMap.sectors[other].contains(px, py)) {
                            fail(
                                use.lineNum,
                                "overlapping sectors: sector " + sectorName(use.sector) + " lies inside sector " +
                                    sectorName(other) + " (give " + sectorName(other) +
                                    " a matching 'loop' outline to cut it out)");
                        }
                    }
                }
            }

            std::string mFileName;
            const Source& mSource;
            const SourceMap& mSourceMap;
            Level mLevel;
            // From coordinates to the index in mLevel.points; collectEdges expects every corner to
            // be in it.
            std::map<Point, uint32_t> mPointIndexes;
            // In the order of the sectors, which decides both the default front side and the
            // numbering of the lines.
            std::vector<EdgeUse> mEdgeUses;
        };
    }

    // The builder keeps references to the source and its outlines, but it lives only for this one
    // expression; the returned level owns its data.
    Level buildLevel(const std::string& fileName, const Source& source, const SourceMap& sourceMap) {
        return Builder(fileName, source, sourceMap).build();
    }
}
