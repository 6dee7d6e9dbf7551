// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/Slide.h"

#include "Things/MapObj.h"
#include "World/BlockMap.h"
#include "Map/MapData.h"
#include "Map/MapUtil.h"

#include <algorithm>
#include <cmath>

namespace Slide {
    // Working target of the slide, in 16.16 fixed point. doSliding sets it to position plus
    // momentum, each pass shifts it by one push, and the final value is the result left for the
    // caller. The tree walk reads it for its side tests, while the distance tests get the same
    // point converted to float.
    Fixed gSlideX;
    Fixed gSlideY;
    // Set at the start of doSliding and left in place afterwards, so it describes the current
    // slide only while that call runs. The thing test uses it to skip the body itself, and the
    // wall test uses its heights.
    mobj_t* gpSlideThing;
    // The pushes found in one pass, in the order in which they were met. doSliding empties it
    // before each pass and again once a push has been chosen, so it holds nothing between calls.
    std::vector<CollisionResponse> gCollisionResponses;
    // Reset to null by every line check, so a result from an earlier slide does not carry over.
    line_t* gpSpecialLine;

    // The comparison is strict: a step of exactly 24 units can still be climbed.
    static constexpr Fixed MAX_CLIMB = 24 * FRACUNIT;       // Higher floors are walls for the slide
    // The comparison is strict here too: an opening of exactly 56 units lets the body through.
    static constexpr Fixed MIN_HEADROOM = 56 * FRACUNIT;    // Lower openings are walls for the slide

    // Reserving room up front keeps the passes from allocating while pushes are collected. More
    // than 32 pushes still work, since the vector then grows.
    void init() noexcept {
        gCollisionResponses.reserve(32);
        gCollisionResponses.clear();
    }

    // clear() keeps the capacity, so shrink_to_fit() is needed to ask for the memory back.
    void shutdown() noexcept {
        gCollisionResponses.clear();
        gCollisionResponses.shrink_to_fit();
    }

    // The order of the calls matters on ties: of two equally short pushes, doSliding takes the one
    // added first.
    static void addResponse(const float moveX, const float moveY) noexcept {
        gCollisionResponses.push_back({ moveX, moveY });
    }

    // Pushes the target out of a circle of 'radius' around (cx, cy); a target exactly at the centre has
    // no direction to go and is left alone
    static void
        pushOutOfCircle(const float tx, const float ty, const float cx, const float cy, const float radius) noexcept {
        // The vector runs from the centre to the target, so a push along it leads away from the
        // centre.
        const float vx = tx - cx;
        const float vy = ty - cy;
        const float dist = std::sqrt(vx * vx + vy * vy);

        // A distance of 0 has to leave here, because the direction below is found by dividing by
        // it. At exactly the radius the circles just touch, which is no overlap.
        if ((dist <= 0.0f) || (dist >= radius))
            return;

        const float depth = radius - dist;

        // After a push the target lies on the rim only up to rounding. Without this threshold the
        // tiny overlap that remains would be pushed again and use up passes.
        if (depth >= MIN_PENETRATION) {
            // The unit direction times the depth puts the target on the rim. With radius 44 and
            // the target at (24, 32) from the centre, the distance is 40 and the depth 4, so the
            // push is (2.4, 3.2) and the target ends at (26.4, 35.2), 44 away.
            addResponse(vx / dist * depth, vy / dist * depth);
        }
    }

    // Tests the target against the solid things in the whole sector, not just those in the
    // subsector that was reached. Several subsectors can share one sector, so the sector is
    // stamped with gValidCount and handled once per pass; otherwise the same pushes would be
    // collected again.
    static void collideWithThings(sector_t& sector, const float tx, const float ty) noexcept {
        if (sector.validcount == gValidCount)
            return;

        sector.validcount = gValidCount;

        // Decorations and barrels; monsters are stopped later by the try-move check
        for (const mobj_t* pThing = sector.thinglist; pThing; pThing = pThing->snext) {
            const mobj_t& thing = *pThing;

            // The body has to be skipped because it is still in the sector's list at its old
            // position, close to the target, and would push itself away.
            if ((&thing == gpSlideThing) || (!(thing.flags & MF_SOLID)) ||
                (thing.flags & (MF_MISSILE | MF_COUNTKILL | MF_SKULLFLY)))
                continue;

            // Things are treated as circles. A thing of radius 16 keeps the target's centre 16 +
            // 28 = 44 units from its own centre.
            const float required = fixed16ToFloat(thing.radius) + CLIP_RADIUS_THINGS;
            pushOutOfCircle(tx, ty, fixed16ToFloat(thing.x), fixed16ToFloat(thing.y), required);
        }
    }

    // Is a seg a wall for the body? Two-sided lines count when the step up is too high for the body or
    // the opening too low.
    static bool isSegCollidableDuringSlide(const seg_t& seg) noexcept {
        // Each seg needs a linedef here; the pointer is followed without a test.
        const line_t& line = *seg.linedef;

        // One-sided lines and lines flagged as blocking are walls at any height. This must come
        // before the height tests, which follow the seg's back sector.
        if ((!line.backsector) || (!seg.backsector) || (line.flags & ML_BLOCKING))
            return true;

        const mobj_t& body = *gpSlideThing;
        const sector_t& front = *seg.frontsector;
        const sector_t& back = *seg.backsector;
        // The height from which the body can step up: its floor, or its own z when it is above
        // that floor. The sums are done in 64 bits because the difference of two 32-bit heights
        // may not fit in 32.
        const int64_t bodyBase = std::max(body.floorz, body.z);

        // Both steps must be too high: the one from the front sector's floor and the one from the
        // body. With floors at 0 and 32, a body at height 0 meets a wall, but a body at height 16
        // has just 16 units left to climb and passes this test.
        if ((((int64_t) back.floorheight - front.floorheight) > MAX_CLIMB) &&
            (((int64_t) back.floorheight - bodyBase) > MAX_CLIMB))
            return true;

        const int64_t lowestCeiling = std::min(front.ceilingheight, back.ceilingheight);
        // The body's own z counts as a floor, so that a raised body needs its headroom above its
        // feet. With a ceiling at 72 and the higher floor at 16, a body at 0 has 56 units and
        // passes, while one at 20 has 52 and is stopped.
        const int64_t highestFloor = std::max({ front.floorheight, back.floorheight, body.z });
        return ((lowestCeiling - highestFloor) < MIN_HEADROOM);
    }

    // Finds the push out of the line to which the seg belongs. The seg decides which side is
    // tested; the distances are measured against the whole line, so the points where the tree has
    // split a line into segs do not act as corners.
    static void collideWithSeg(const seg_t& seg, const float tx, const float ty) noexcept {
        // Targets behind the seg do not touch it
        const float cross = (seg.v2.y - seg.v1.y) * (tx - seg.v1.x) - (seg.v2.x - seg.v1.x) * (ty - seg.v1.y);

        // The front of a seg is to the right of its direction. For a seg from (0, 0) to (64, 0), a
        // target at (32, -10) gives 640 and is in front, while (32, 10) gives -640 and is skipped.
        // A target exactly on the seg gives 0 and goes on.
        if (cross < 0.0f)
            return;

        const line_t& line = *seg.linedef;
        const bool bLineFront = (seg.getLineSideIndex() == 0);
        // For a seg on the back of its line the ends are swapped, so that the line runs in the
        // seg's direction and the normal below points to the seg's side.
        const vertexf_t p1 = bLineFront ? line.v1f : line.v2f;
        const vertexf_t p2 = bLineFront ? line.v2f : line.v1f;
        const float lx = p2.x - p1.x;
        const float ly = p2.y - p1.y;
        const float len = std::sqrt(lx * lx + ly * ly);

        // A line without length has no direction, and the divisions below would fail.
        if (len <= 0.0f)
            return;

        const float dirX = lx / len;
        const float dirY = ly / len;
        // The direction turned a quarter to the right, which is the front side. Being of unit
        // length, it makes d the distance from the wall in map units, while a is the distance
        // along the wall from p1.
        const float normalX = dirY;
        const float normalY = -dirX;
        const float relX = tx - p1.x;
        const float relY = ty - p1.y;
        const float d = normalX * relX + normalY * relY;
        const float a = dirX * relX + dirY * relY;

        // Exactly 24 units away is already clear, so a target that has just been pushed out does
        // not touch again. A negative d means behind the line.
        if ((d >= CLIP_RADIUS_WALLS) || (d < 0.0f))
            return;

        // Beyond an end of the line the wall acts as a round corner, which lets the body glide
        // around it. For a line starting at (0, 0) in direction (1, 0), a target at (-6, -8) is 10
        // from the corner, so it is pushed by 14 to (-14.4, -19.2), 24 away.
        if (a < 0.0f) {
            // Further along than the radius the corner cannot be reached, whatever d is, so the
            // square root is saved.
            if (a > -CLIP_RADIUS_WALLS) {
                pushOutOfCircle(tx, ty, p1.x, p1.y, CLIP_RADIUS_WALLS);
            }
        } else if (a >= len) {
            // The same corner rule at the other end; a position of exactly len belongs to the
            // corner and not to the flat part.
            if (a < len + CLIP_RADIUS_WALLS) {
                pushOutOfCircle(tx, ty, p2.x, p2.y, CLIP_RADIUS_WALLS);
            }
        } else {
            // Beside the flat part the push is straight along the normal. For a line from (0, 0)
            // to (64, 0) and a target at (32, -10), d is 10 and the depth 14, so the target moves
            // to (32, -24) and keeps its place along the wall. This is what turns a run into a
            // wall into a slide.
            const float depth = CLIP_RADIUS_WALLS - d;

            if (depth >= MIN_PENETRATION) {
                addResponse(normalX * depth, normalY * depth);
            }
        }
    }

    // Collects the pushes of one leaf of the tree. Things come before walls, so on a tie the push
    // from a thing in this leaf is the one met first.
    static void collideWithSubsector(const subsector_t& sub, const float tx, const float ty) noexcept {
        collideWithThings(*sub.sector, tx, ty);

        for (uint32_t i = 0; i < sub.numsublines; ++i) {
            const seg_t& seg = sub.firstline[i];
            // Not const, because the line carries the stamp.
            line_t& line = *seg.linedef;

            // A seg that is no wall leaves its line unstamped, so that the line's other seg still counts
            if ((line.validCount == gValidCount) || (!isSegCollidableDuringSlide(seg)))
                continue;

            // One test per pass is enough for a line, since collideWithSeg measures the whole
            // line. The first seg that counts as a wall therefore uses up the line's turn, and its
            // other segs are skipped until gValidCount changes.
            line.validCount = gValidCount;
            collideWithSeg(seg, tx, ty);
        }
    }

    // Visits the leaves near the target, starting with the one that contains it. The target's side
    // of each partition is handled by recursion and the other side by going round the loop, so the
    // recursion is no deeper than the tree.
    static void slideCollideWithBspTree(const void* pNode, const float tx, const float ty) noexcept {
        while (!isBspNodeASubSector(pNode)) {
            const node_t& node = *(const node_t*) pNode;
            // The side also serves as the index of the child, so the target's own side is searched
            // first and its pushes win ties.
            const uint32_t side = PointOnVectorSide(gSlideX, gSlideY, node.Line);
            slideCollideWithBspTree(node.Children[side], tx, ty);

            // The other side only when the target is near the partition
            const float lx = fixed16ToFloat(node.Line.x);
            const float ly = fixed16ToFloat(node.Line.y);
            const float ldx = fixed16ToFloat(node.Line.dx);
            const float ldy = fixed16ToFloat(node.Line.dy);
            const float lineLen = std::sqrt(ldx * ldx + ldy * ldy);
            // The cross product divided by the partition's length is the distance to its endless
            // line. For a partition through (0, 0) with direction (0, 128), a target at (50, 10)
            // gives 6400 / 128 = 50, so both sides are searched. A partition without length counts
            // as distance 0, and both sides are searched as well.
            const float dist = (lineLen > 0.0f) ? std::fabs((tx - lx) * ldy - (ty - ly) * ldx) / lineLen : 0.0f;

            // The limit must be at least the furthest reach of a collision. Walls reach 24 units
            // and things 28 plus their radius, so 64 covers things with a radius of up to 36.
            // Raise BSP_RADIUS if larger solid things have to stop the slide.
            if (dist >= BSP_RADIUS)
                return;

            pNode = node.Children[side ^ 1];
        }

        // The pointer to a leaf is marked as such, so it has to go through getActualBspNodePtr
        // before it is used as a subsector.
        collideWithSubsector(*(const subsector_t*) getActualBspNodePtr(pNode), tx, ty);
    }

    // Takes the sign of the cross product of the segment and the point. For a = (0, 0) and b =
    // (64, 0), the point (32, 10) gives -640 and returns true, while (32, -10) gives 640 and
    // returns false, so the negative side is to the left of the direction.
    bool isOnNegativeSide(
        const Fixed px,
        const Fixed py,
        const Fixed ax,
        const Fixed ay,
        const Fixed bx,
        const Fixed by) noexcept {
        // Each product shifted as a 16.16 multiply; differences of map coordinates need 33 bits and
        // their products more than 64
        const __int128 term1 = ((__int128) ((int64_t) px - ax) * ((int64_t) by - ay)) >> FRACBITS;
        // The factor is ax - bx, the reverse of the usual difference, which is why the terms are
        // added. Both shifts round down, so a point exactly on a slanted segment can come out as
        // -1 and count as negative; on a horizontal or vertical segment it gives 0 and does not.
        const __int128 term2 = ((__int128) ((int64_t) py - ay) * ((int64_t) ax - bx)) >> FRACBITS;
        return ((term1 + term2) < 0);
    }

    // The path being checked. BlockLinesIterator hands its callback nothing but the line, so
    // SL_CheckSpecialLines passes the path to SL_CheckLine through these variables and must fill
    // them before the scan.
    static Fixed gSegX1, gSegY1, gSegX2, gSegY2;
    // The bounding box of that path, indexed by the same BOX constants as the boxes of the lines.
    static Fixed gSegBox[4];

    // Callback for BlockLinesIterator: true continues with the next line, false ends the scan with
    // gpSpecialLine set.
    static bool SL_CheckLine(line_t& line) noexcept {
        if (line.special == 0)
            return true;

        // A cheap rejection before the exact tests. Boxes that merely touch do not count as
        // crossing.
        if ((gSegBox[BOXRIGHT] <= line.bbox[BOXLEFT]) || (gSegBox[BOXLEFT] >= line.bbox[BOXRIGHT]) ||
            (gSegBox[BOXTOP] <= line.bbox[BOXBOTTOM]) || (gSegBox[BOXBOTTOM] >= line.bbox[BOXTOP])) {
            return true;
        }

        // The path crosses the line if the ends of the path lie on different sides of the line and
        // the ends of the line lie on different sides of the path. For the path (0, 0) to (10, 0)
        // and the line (5, -5) to (5, 5), the path's ends give -50 and 50, and the line's ends
        // give 50 and -50, so they cross.
        const bool bStartSide = isOnNegativeSide(gSegX1, gSegY1, line.v1.x, line.v1.y, line.v2.x, line.v2.y);
        const bool bEndSide = isOnNegativeSide(gSegX2, gSegY2, line.v1.x, line.v1.y, line.v2.x, line.v2.y);

        // This is also where a path without length leaves: both its ends are the same point, so a
        // body that does not move crosses nothing.
        if (bStartSide == bEndSide)
            return true;

        // The first test treats the line as endless. This one rejects a path that passes beyond
        // the line's ends.
        const bool bV1Side = isOnNegativeSide(line.v1.x, line.v1.y, gSegX1, gSegY1, gSegX2, gSegY2);
        const bool bV2Side = isOnNegativeSide(line.v2.x, line.v2.y, gSegX1, gSegY1, gSegX2, gSegY2);

        if (bV1Side == bV2Side)
            return true;

        gpSpecialLine = &line;
        return false;
    }

    // The first special line that the segment from the position to the target crosses
    static void SL_CheckSpecialLines(const Fixed x1, const Fixed y1, const Fixed x2, const Fixed y2) noexcept {
        // Cleared before anything else, so that a path outside the block map or without a hit
        // leaves null behind.
        gpSpecialLine = nullptr;
        gSegX1 = x1;
        gSegY1 = y1;
        gSegX2 = x2;
        gSegY2 = y2;
        gSegBox[BOXTOP] = std::max(y1, y2);
        gSegBox[BOXBOTTOM] = std::min(y1, y2);
        gSegBox[BOXLEFT] = std::min(x1, x2);
        gSegBox[BOXRIGHT] = std::max(x1, x2);

        // The blocks under the path's box, clamped to the map. The shift rounds down, so a
        // coordinate left of the origin gives a negative index, which becomes 0. 64 bits are used
        // because the distance from the origin may not fit in 32.
        const int64_t xl = std::max<int64_t>(((int64_t) gSegBox[BOXLEFT] - gBlockMapOriginX) >> MAPBLOCKSHIFT, 0);
        const int64_t xh = std::min<
            int64_t>(((int64_t) gSegBox[BOXRIGHT] - gBlockMapOriginX) >> MAPBLOCKSHIFT, (int64_t) gBlockMapWidth - 1);
        const int64_t yl = std::max<int64_t>(((int64_t) gSegBox[BOXBOTTOM] - gBlockMapOriginY) >> MAPBLOCKSHIFT, 0);
        const int64_t yh = std::min<
            int64_t>(((int64_t) gSegBox[BOXTOP] - gBlockMapOriginY) >> MAPBLOCKSHIFT, (int64_t) gBlockMapHeight - 1);

        // The path lies wholly to the left of the map or below it. A path beyond the right or top
        // edge needs no test: its low index is then above the clamped high one, and the loops do
        // not run.
        if ((xh < 0) || (yh < 0))
            return;

        // Makes the stamps that the last slide pass left on the lines out of date, so they do not
        // carry over into this scan.
        gValidCount += 1;

        // The blocks are scanned from low to high x, and from low to high y within each column,
        // whichever way the body moves. When the path crosses several special lines, this order
        // decides which one is reported.
        for (int64_t bx = xl; bx <= xh; ++bx) {
            for (int64_t by = yl; by <= yh; ++by) {
                if (!BlockLinesIterator((uint32_t) bx, (uint32_t) by, SL_CheckLine))
                    return;
            }
        }
    }

    // Starts from position plus momentum and repeats passes, each collecting all pushes at the
    // current target and applying the shortest one. It stops when a pass finds no push or after
    // MAX_PASSES, in which case the last target stands as it is. The body itself is not moved: its
    // momentum changes, and the target is left in gSlideX and gSlideY.
    void doSliding(mobj_t& mo) noexcept {
        gpSlideThing = &mo;
        // Added as unsigned numbers, because overflow of a signed sum is undefined in C++ while
        // the unsigned one wraps.
        gSlideX = (Fixed) ((uint32_t) mo.x + (uint32_t) mo.momx);
        gSlideY = (Fixed) ((uint32_t) mo.y + (uint32_t) mo.momy);
        bool bMoved = false;

        for (uint32_t pass = 0; pass < MAX_PASSES; ++pass) {
            // Sectors and lines stamped in the pass before must be tested again, since the target
            // has moved. A new count makes all those stamps out of date at once.
            gValidCount += 1;
            gCollisionResponses.clear();
            slideCollideWithBspTree(gpBSPTreeRoot, fixed16ToFloat(gSlideX), fixed16ToFloat(gSlideY));

            // Nothing touches the target any more, so it is final. In open space this already
            // happens in the first pass, and bMoved stays false.
            if (gCollisionResponses.empty())
                break;

            // The smallest push wins; the first one met on ties
            const CollisionResponse* pBest = &gCollisionResponses[0];
            // Squared lengths sort in the same order as lengths and need no square root.
            float bestLenSq = pBest->moveX * pBest->moveX + pBest->moveY * pBest->moveY;

            for (const CollisionResponse& response : gCollisionResponses) {
                const float lenSq = response.moveX * response.moveX + response.moveY * response.moveY;

                // The strict comparison is what keeps the first push on ties.
                if (lenSq < bestLenSq) {
                    pBest = &response;
                    bestLenSq = lenSq;
                }
            }

            // Copied, because pBest points into the vector that the next line empties.
            const CollisionResponse best = *pBest;
            gCollisionResponses.clear();
            // Only one push is applied per pass, since it may already resolve or change the
            // others. In a square corner with the target 10 units from one wall and 20 from the
            // other, the pushes are 14 and 4: the first pass applies 4, the second 14, and the
            // third finds nothing. The cast drops less than 1/65536 of a unit, far below
            // MIN_PENETRATION.
            gSlideX += (Fixed) (best.moveX * 65536.0f);
            gSlideY += (Fixed) (best.moveY * 65536.0f);
            bMoved = true;
        }

        // Without a push the momentum stays exactly as it was, free of any rounding through float.
        if (bMoved) {
            const float momX = fixed16ToFloat(mo.momx);
            const float momY = fixed16ToFloat(mo.momy);
            // The way actually covered, from the old position to the corrected target.
            const float newX = fixed16ToFloat(gSlideX - mo.x);
            const float newY = fixed16ToFloat(gSlideY - mo.y);
            const float origLen = std::sqrt(momX * momX + momY * momY);
            const float newLen = std::sqrt(newX * newX + newY * newY);

            // Pushes can carry the target further than the momentum would have. The momentum then
            // keeps its direction and is shortened by the ratio, so collisions do not add speed:
            // with momentum (8, 0) and a way of (6, 8), the lengths are 8 and 10, the scale is 0.8
            // and the momentum becomes (6.4, 0). newLen is above origLen here, so it cannot be 0.
            if (newLen > origLen) {
                const float scale = origLen / newLen;
                mo.momx = (Fixed) ((float) mo.momx * scale);
                mo.momy = (Fixed) ((float) mo.momy * scale);
            } else {
                // Otherwise the way covered becomes the momentum, which removes the part that ran
                // into the wall: momentum (10, 10) that ends as a way of (10, 0) continues as (10,
                // 0).
                mo.momx = gSlideX - mo.x;
                mo.momy = gSlideY - mo.y;
            }
        }

        // Runs whether or not there was a push, and after the passes, because it needs the final
        // target. It checks the straight path from the old position, not the steps by which the
        // target was shifted.
        SL_CheckSpecialLines(mo.x, mo.y, gSlideX, gSlideY);
    }
}
