// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Sight.h"

#include "Map/MapData.h"
#include "Map/MapUtil.h"
#include "Things/MapObj.h"

#include <algorithm>

// Sight checks stamp lines with a counter of their own, so that a check made in the middle of
// another walk of the block map (which stamps with gValidCount) does not disturb that walk
static uint32_t gSightValidCount;

static vector_t gSTrace;    // t1's snapped position and the vector to t2's
static Fixed gT2x;          // t2's snapped position
static Fixed gT2y;
static int32_t gT1xs;    // The snapped positions in whole units
static int32_t gT1ys;
static int32_t gT2xs;
static int32_t gT2ys;
static int64_t gSightZStart;    // t1's eye height
static int64_t gTopSlope;       // The window, as height differences measured at t2's distance
static int64_t gBottomSlope;

// An odd whole unit: the trace never runs exactly along a block or BSP boundary
static Fixed snapCoord(const Fixed c) noexcept {
    return (Fixed) (((uint32_t) c & ~0x1FFFFu) | 0x10000u);
}

// The height difference of an opening edge from the eye, projected to t2's distance. The products
// and the shift take 64 bits (a tall opening or a line right at the eye would overflow 32); the
// result is limited to the range of Fixed, which is as good as unbounded for the window.
static int64_t getEdgeSlope(const Fixed edgeZ, const int64_t frac) noexcept {
    const int64_t f = frac >> 2;
    const int64_t slope = (((int64_t) edgeZ - gSightZStart) * 64 / f) * 256;
    return std::clamp<int64_t>(slope, FRACMIN, FRACMAX);
}

static bool PS_CrossSubsector(const subsector_t& sub) noexcept {
    const int64_t t1x = gT1xs;
    const int64_t t1y = gT1ys;
    const int64_t dx = (int64_t) gT2xs - gT1xs;
    const int64_t dy = (int64_t) gT2ys - gT1ys;

    for (uint32_t segIdx = 0; segIdx < sub.numsublines; ++segIdx) {
        line_t& line = *sub.firstline[segIdx].linedef;

        if (line.sightValidCount == gSightValidCount)
            continue;

        line.sightValidCount = gSightValidCount;

        // Does the line cross the trace? Its two ends must lie on different sides.
        const int64_t p1x = line.v1.x >> FRACBITS;
        const int64_t p1y = line.v1.y >> FRACBITS;
        const int64_t p2x = line.v2.x >> FRACBITS;
        const int64_t p2y = line.v2.y >> FRACBITS;
        const bool bSide1 = ((p1x - t1x) * dy) < ((p1y - t1y) * dx);
        const bool bSide2 = ((p2x - t1x) * dy) < ((p2y - t1y) * dx);

        if (bSide1 == bSide2)
            continue;

        // Where along the trace: 0 at t1, 65536 at t2
        const int64_t nx = p1y - p2y;
        const int64_t ny = p2x - p1x;
        const int64_t a = nx * (p1x - t1x) + ny * (p1y - t1y);
        const int64_t b = nx * ((int64_t) gT2xs - p1x) + ny * ((int64_t) gT2ys - p1y);

        if (a + b == 0)
            continue;

        const int64_t frac = (a * 65536) / (a + b);

        // Lines right at the viewer do not count
        if ((frac < 4) || (frac > 65536))
            continue;

        if (!line.backsector)
            return false;

        const sector_t& front = *line.frontsector;
        const sector_t& back = *line.backsector;

        if ((front.floorheight == back.floorheight) && (front.ceilingheight == back.ceilingheight))
            continue;

        const Fixed openTop = std::min(front.ceilingheight, back.ceilingheight);
        const Fixed openBottom = std::max(front.floorheight, back.floorheight);

        if (openBottom >= openTop)
            return false;

        if (front.floorheight != back.floorheight) {
            gBottomSlope = std::max(gBottomSlope, getEdgeSlope(openBottom, frac));
        }

        if (front.ceilingheight != back.ceilingheight) {
            gTopSlope = std::min(gTopSlope, getEdgeSlope(openTop, frac));
        }

        if (gBottomSlope >= gTopSlope)
            return false;
    }

    return true;
}

static bool PS_CrossBSPNode(const void* pNode) noexcept {
    while (!isBspNodeASubSector(pNode)) {
        const node_t& node = *(const node_t*) pNode;
        const uint32_t side = PointOnVectorSide(gSTrace.x, gSTrace.y, node.Line);

        if (!PS_CrossBSPNode(node.Children[side]))
            return false;

        // The end point is on the same side: nothing beyond the partition matters
        if (PointOnVectorSide(gT2x, gT2y, node.Line) == side)
            return true;

        pNode = node.Children[side ^ 1];
    }

    return PS_CrossSubsector(*(const subsector_t*) getActualBspNodePtr(pNode));
}

bool CheckSight(const mobj_t& t1, const mobj_t& t2, const bool bUseRejectMap) noexcept {
    if (bUseRejectMap && gpRejectMatrix) {
        const uint64_t s1 = (uint64_t) (t1.subsector->sector - gpSectors);
        const uint64_t s2 = (uint64_t) (t2.subsector->sector - gpSectors);
        const uint64_t n = s1 * gNumSectors + s2;

        if (gpRejectMatrix[n >> 3] & (1u << (n & 7)))
            return false;
    }

    gSightValidCount += 1;

    const Fixed t1x = snapCoord(t1.x);
    const Fixed t1y = snapCoord(t1.y);
    gT2x = snapCoord(t2.x);
    gT2y = snapCoord(t2.y);
    gSTrace.x = t1x;
    gSTrace.y = t1y;
    gSTrace.dx = (Fixed) ((uint32_t) gT2x - (uint32_t) t1x);
    gSTrace.dy = (Fixed) ((uint32_t) gT2y - (uint32_t) t1y);
    gT1xs = t1x >> FRACBITS;
    gT1ys = t1y >> FRACBITS;
    gT2xs = gT2x >> FRACBITS;
    gT2ys = gT2y >> FRACBITS;

    // Three quarters up t1
    gSightZStart = (int64_t) t1.z + t1.height - (t1.height >> 2);
    gTopSlope = (int64_t) t2.z + t2.height - gSightZStart;
    gBottomSlope = (int64_t) t2.z - gSightZStart;

    return PS_CrossBSPNode(gpBSPTreeRoot);
}
