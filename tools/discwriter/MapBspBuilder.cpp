// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapBspBuilder.h"

#include "MapLevelFormat.h"

#include <cmath>

namespace MapCompiler {
    namespace {
        // Cuts a level's lines into a BSP tree by recursion. build makes one seg per line side and
        // hands them to buildNode, which either stores a convex set as a subsector or picks a
        // partition, splits the set and recurses through makeNode. Results pile up in the public
        // vectors, which buildBsp moves out once build has returned. Vertexes are only appended,
        // so the indexes held by segs stay valid while cuts add new ones.
        class BspBuilder {
        public:
            // The corners are copied in their own order, so a line's vertex numbers index both the
            // level's points and mVertexes.
            BspBuilder(const std::string& fileName, const Level& level) : mFileName(fileName), mLevel(level) {
                for (const Point& p : level.points) {
                    mVertexes.push_back({ (int32_t) toFixed(p.x), (int32_t) toFixed(p.y) });
                }
            }

            void build() {
                std::vector<BspSeg> segs;

                for (uint32_t i = 0; i < mLevel.lines.size(); ++i) {
                    const LineDef& line = mLevel.lines[i];
                    // The front seg runs v1 to v2 and the back seg the other way, so each seg has
                    // its own sector on its right. classify and isConvex rely on that.
                    segs.push_back({ line.v1, line.v2, i, 0 });

                    if (line.sides[1] != NO_BACK_SIDE) {
                        segs.push_back({ line.v2, line.v1, i, 1 });
                    }
                }

                Box box;
                const uint32_t root = buildNode(std::move(segs), box, true);
                (void) root;
            }

            std::vector<FixedPoint> mVertexes;
            std::vector<BspSeg> mOutSegs;
            std::vector<SubsectorRec> mSubsectors;
            std::vector<NodeRec> mNodes;

        private:
            // Segs carry no source line number, so the message can name only the file.
            [[noreturn]] void fail(const std::string& message) const {
                throw MapSourceError(mFileName + ": " + message);
            }

            static double vx(const FixedPoint& p) noexcept {
                return p.x / 65536.0;
            }
            static double vy(const FixedPoint& p) noexcept {
                return p.y / 65536.0;
            }

            // Uses the ends of the whole line and not those of the seg, so the rounding of earlier
            // cut points does not tilt the partition. Segs cut from the same line side therefore
            // give the same partition.
            Partition partitionOf(const BspSeg& seg) const noexcept {
                const LineDef& line = mLevel.lines[seg.line];
                const Point& a = mLevel.points[(seg.side == 0) ? line.v1 : line.v2];
                const Point& b = mLevel.points[(seg.side == 0) ? line.v2 : line.v1];
                Partition p = {};
                p.x = (double) a.x;
                p.y = (double) a.y;
                p.dx = (double) (b.x - a.x);
                p.dy = (double) (b.y - a.y);
                p.len = std::sqrt(p.dx * p.dx + p.dy * p.dy);
                p.fx = (int32_t) toFixed(a.x);
                p.fy = (int32_t) toFixed(a.y);
                p.fdx = (int32_t) toFixed(b.x - a.x);
                p.fdy = (int32_t) toFixed(b.y - a.y);
                return p;
            }

            // Signed distance from the partition: positive on its right (front) side
            static double distance(const Partition& p, const FixedPoint& v) noexcept {
                // For a partition from (0, 0) going north with dy = 64, the point (10, 5) gives
                // (10 * 64 - 5 * 0) / 64 = 10, so it lies 10 units to the right. Dividing by the
                // length makes the result map units, as the comparison with ON_LINE_EPSILON needs.
                return ((vx(v) - p.x) * p.dy - (vy(v) - p.y) * p.dx) / p.len;
            }

            enum class SegSide {
                FRONT,
                BACK,
                SPLIT
            };

            // Hands back both distances because split computes the cut point from them. Cut points
            // are rounded to fixed point and may miss their partition by a hair; the tolerance
            // keeps such ends from causing further tiny splits.
            SegSide classify(const Partition& p, const BspSeg& seg, double& d1, double& d2) const noexcept {
                d1 = distance(p, mVertexes[seg.v1]);
                d2 = distance(p, mVertexes[seg.v2]);
                const bool bOn1 = std::fabs(d1) < ON_LINE_EPSILON;
                const bool bOn2 = std::fabs(d2) < ON_LINE_EPSILON;

                if (bOn1 && bOn2) {
                    // On the partition: the direction decides
                    const double sdx = vx(mVertexes[seg.v2]) - vx(mVertexes[seg.v1]);
                    const double sdy = vy(mVertexes[seg.v2]) - vy(mVertexes[seg.v1]);
                    // A seg running the same way as the partition has its sector on the right,
                    // hence in front. The opposite seg of a two-sided line goes to the back.
                    return (sdx * p.dx + sdy * p.dy > 0) ? SegSide::FRONT : SegSide::BACK;
                }

                if ((bOn1 || d1 > 0) && (bOn2 || d2 > 0))
                    return SegSide::FRONT;

                if ((bOn1 || d1 < 0) && (bOn2 || d2 < 0))
                    return SegSide::BACK;

                return SegSide::SPLIT;
            }

            // The set is convex when each seg lies in front of the line through every seg, itself
            // included. The two segs of a two-sided line always fail this, so they never end up in
            // one leaf.
            bool isConvex(const std::vector<BspSeg>& segs) const noexcept {
                for (const BspSeg& a : segs) {
                    const Partition p = partitionOf(a);

                    for (const BspSeg& b : segs) {
                        double d1, d2;

                        if (classify(p, b, d1, d2) != SegSide::FRONT)
                            return false;
                    }
                }

                return true;
            }

            void split(
                const Partition& p,
                const std::vector<BspSeg>& segs,
                std::vector<BspSeg>& front,
                std::vector<BspSeg>& back) {
                for (const BspSeg& seg : segs) {
                    double d1, d2;
                    const SegSide side = classify(p, seg, d1, d2);

                    if (side == SegSide::FRONT) {
                        front.push_back(seg);
                    } else if (side == SegSide::BACK) {
                        back.push_back(seg);
                    } else {
                        // These references point into mVertexes, so the cut must be computed
                        // before the push_back below, which may move the storage.
                        const FixedPoint& a = mVertexes[seg.v1];
                        const FixedPoint& b = mVertexes[seg.v2];
                        // The share of the way from v1 to v2 at which the distance reaches zero:
                        // d1 = 3 and d2 = -1 give 3 / 4. The ends lie on opposite sides here, so
                        // the divisor is not zero.
                        const double t = d1 / (d1 - d2);
                        const FixedPoint cut = {
                            (int32_t) std::llround((double) a.x + ((double) b.x - (double) a.x) * t),
                            (int32_t) std::llround((double) a.y + ((double) b.y - (double) a.y) * t)
                        };
                        const uint32_t cutIndex = (uint32_t) mVertexes.size();
                        mVertexes.push_back(cut);
                        // Both halves keep the line, the side and the direction of the seg, so
                        // their sector stays on the right.
                        const BspSeg first = { seg.v1, cutIndex, seg.line, seg.side };
                        const BspSeg second = { cutIndex, seg.v2, seg.line, seg.side };

                        if (d1 > 0) {
                            front.push_back(first);
                            back.push_back(second);
                        } else {
                            back.push_back(first);
                            front.push_back(second);
                        }
                    }
                }
            }

            // Tries the lines of the segs as partitions and keeps the one with the lowest score.
            // Returns false, with 'best' untouched, when no tried candidate has whole segs on both
            // sides.
            bool choosePartition(const std::vector<BspSeg>& segs, Partition& best) const {
                // Candidates: one per line side; on big sets an even sample of them
                std::vector<const BspSeg*> candidates;
                std::vector<std::pair<uint32_t, uint32_t>> seen;

                for (const BspSeg& seg : segs) {
                    const std::pair<uint32_t, uint32_t> key = { seg.line, seg.side };

                    if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
                        seen.push_back(key);
                        candidates.push_back(&seg);
                    }
                }

                const size_t MAX_CANDIDATES = 96;
                // Rounded up so that at most 96 candidates are tried: 200 give (200 + 95) / 96 =
                // 3, so every third one, 67 in all.
                const size_t step = (candidates.size() + MAX_CANDIDATES - 1) / MAX_CANDIDATES;
                int64_t bestScore = INT64_MAX;

                for (size_t i = 0; i < candidates.size(); i += step) {
                    const Partition p = partitionOf(*candidates[i]);
                    int64_t numFront = 0, numBack = 0, numSplits = 0;

                    for (const BspSeg& seg : segs) {
                        double d1, d2;
                        const SegSide side = classify(p, seg, d1, d2);
                        // A split seg counts on both sides, since each side receives one of its
                        // halves.
                        numFront += (side != SegSide::BACK);
                        numBack += (side != SegSide::FRONT);
                        numSplits += (side == SegSide::SPLIT);
                    }

                    if ((numFront == numSplits) || (numBack == numSplits))
                        continue;    // Everything on one side: no progress

                    // Balance matters, but one split costs as much as a difference of 8 segs.
                    // Counts of 7 and 4 with one split score 3 + 8 = 11 and lose to an uneven 9
                    // and 1 without splits, which scores 8. On a tie the earlier candidate stays.
                    const int64_t score = std::abs(numFront - numBack) + 8 * numSplits;

                    if (score < bestScore) {
                        bestScore = score;
                        best = p;
                    }
                }

                return (bestScore != INT64_MAX);
            }

            uint32_t sectorOf(const BspSeg& seg) const noexcept {
                return mLevel.sides[mLevel.lines[seg.line].sides[seg.side]].sector;
            }

            // Stores a convex set as a leaf and grows 'box' by its vertexes. A leaf belongs to one
            // sector, so segs of different sectors in it mean that the outlines do not fit
            // together.
            uint32_t makeSubsector(const std::vector<BspSeg>& segs, Box& box) {
                for (const BspSeg& seg : segs) {
                    if (sectorOf(seg) != sectorOf(segs[0])) {
                        fail("the map could not be cut into convex areas of one sector each (is a sector outline open "
                             "or overlapping?)");
                    }

                    box.add(mVertexes[seg.v1]);
                    box.add(mVertexes[seg.v2]);
                }

                // The index shares its value with the flag that marks a child as a subsector, so
                // it has to stay below that flag.
                if (mSubsectors.size() >= NODE_CHILD_IS_SUBSECTOR) {
                    fail("the map needs more than 32767 subsectors");
                }

                // The current size of mOutSegs is the position of the first seg, so the record
                // must be made before the segs are appended.
                mSubsectors.push_back({ (uint32_t) segs.size(), (uint32_t) mOutSegs.size() });
                mOutSegs.insert(mOutSegs.end(), segs.begin(), segs.end());
                return (uint32_t) (mSubsectors.size() - 1) | NODE_CHILD_IS_SUBSECTOR;
            }

            uint32_t makeNode(const Partition& p, std::vector<BspSeg>&& segs, Box& box) {
                std::vector<BspSeg> sides[2];
                split(p, segs, sides[0], sides[1]);
                // The parent's list is no longer needed and is freed before the recursion, so that
                // lists do not pile up with the depth of the tree.
                segs.clear();
                segs.shrink_to_fit();

                NodeRec node = {};
                node.partition = p;

                // Child 0 is the front (right) side and child 1 the back. Each child fills its own
                // box, and this node's box is the union of the two.
                for (int i = 0; i < 2; ++i) {
                    node.children[i] = buildNode(std::move(sides[i]), node.boxes[i], false);
                    box.add(node.boxes[i]);
                }

                if (mNodes.size() >= NODE_CHILD_IS_SUBSECTOR) {
                    fail("the map needs more than 32767 nodes");
                }

                mNodes.push_back(node);
                return (uint32_t) mNodes.size() - 1;
            }

            // Children are written before their parents, so the root is the last node
            uint32_t buildNode(std::vector<BspSeg>&& segs, Box& box, const bool bIsRoot) {
                if (isConvex(segs)) {
                    if (!bIsRoot)
                        return makeSubsector(segs, box);

                    // The game needs at least one node: cut a lone convex area through its middle
                    Box whole;

                    // In a closed outline each corner starts some seg, so the first vertexes are
                    // enough for the bounds.
                    for (const BspSeg& seg : segs) {
                        whole.add(mVertexes[seg.v1]);
                    }

                    Partition p = {};
                    // Added in 64 bits because two fixed-point coordinates can exceed 32: 20000
                    // units are 1310720000, and twice that is past INT32_MAX.
                    p.fx = (int32_t) (((int64_t) whole.left + whole.right) / 2);
                    p.fy = whole.bottom;
                    // A vertical partition one unit long, pointing north, so the right half
                    // becomes the front. The halves of a convex area are convex and turn into
                    // subsectors at once.
                    p.fdx = 0;
                    p.fdy = 65536;
                    p.x = p.fx / 65536.0;
                    p.y = p.fy / 65536.0;
                    p.dx = 0;
                    p.dy = 1;
                    p.len = 1;
                    return makeNode(p, std::move(segs), box);
                }

                Partition p;

                if (!choosePartition(segs, p)) {
                    fail("the map could not be cut into convex areas (is a sector outline open or overlapping?)");
                }

                return makeNode(p, std::move(segs), box);
            }

            std::string mFileName;
            // Only a reference: the level must outlive the builder.
            const Level& mLevel;
        };
    }

    Bsp buildBsp(const std::string& fileName, const Level& level) {
        BspBuilder builder(fileName, level);
        builder.build();
        return { std::move(builder.mVertexes),
                 std::move(builder.mOutSegs),
                 std::move(builder.mSubsectors),
                 std::move(builder.mNodes) };
    }
}
