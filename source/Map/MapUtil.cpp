// SPDX-License-Identifier: GPL-2.0-or-later
#include "Map/MapUtil.h"

#include "Map/MapData.h"

#include <algorithm>

uint32_t PointOnVectorSide(const Fixed x, const Fixed y, const vector_t& line) noexcept {
    // The difference is taken unsigned so that coordinates far apart wrap around instead of
    // overflowing a signed value, which is undefined.
    const Fixed px = (Fixed) ((uint32_t) x - (uint32_t) line.x);
    const Fixed py = (Fixed) ((uint32_t) y - (uint32_t) line.y);

    if (line.dx == 0)
        return (px <= 0) ? (line.dy > 0) : (line.dy < 0);

    if (line.dy == 0)
        return (py <= 0) ? (line.dx < 0) : (line.dx > 0);

    // Opposite signs decide without multiplying
    if ((line.dy ^ line.dx ^ px ^ py) < 0)
        return ((line.dy ^ px) < 0) ? 1 : 0;

    // Only whole units are multiplied, so each product fits in 32 bits. With dx = dy = 1, px = 2
    // and py = 1, left is 2 and right is 1, which gives 0, the front.
    const int32_t left = (int32_t) ((uint32_t) (px >> 16) * (uint32_t) (line.dy >> 16));
    const int32_t right = (int32_t) ((uint32_t) (py >> 16) * (uint32_t) (line.dx >> 16));
    return (left <= right) ? 1 : 0;
}

const subsector_t& PointInSubsector(const Fixed x, const Fixed y) noexcept {
    const void* pNode = gpBSPTreeRoot;

    // The root may itself be a leaf, in which case no side is tested.
    while (!isBspNodeASubSector(pNode)) {
        const node_t& node = *(const node_t*) pNode;
        pNode = node.Children[PointOnVectorSide(x, y, node.Line)];
    }

    // A leaf link has to go through getActualBspNodePtr before it is dereferenced.
    return *(const subsector_t*) getActualBspNodePtr(pNode);
}

void MakeVector(const line_t& li, vector_t& dl) noexcept {
    dl.x = li.v1.x;
    dl.y = li.v1.y;
    dl.dx = (Fixed) ((uint32_t) li.v2.x - (uint32_t) li.v1.x);
    dl.dy = (Fixed) ((uint32_t) li.v2.y - (uint32_t) li.v1.y);
}

Fixed InterceptVector(const vector_t& first, const vector_t& second) noexcept {
    // 64 bits: the products of integer parts and the numerator shifted by 16 do not fit in 32 bits
    // for points a few hundred units apart
    const int64_t fdx = first.dx >> FRACBITS;
    const int64_t fdy = first.dy >> FRACBITS;
    const int64_t sdx = second.dx >> FRACBITS;
    const int64_t sdy = second.dy >> FRACBITS;
    const int64_t den = fdx * sdy - fdy * sdx;

    if (den == 0)
        return -1;

    const int64_t num = (((int64_t) second.x - first.x) >> FRACBITS) * sdy +
        (((int64_t) first.y - second.y) >> FRACBITS) * sdx;
    // For first (0,0)+(10,0) and second (5,-5)+(0,10), den is 100 and num is 50, so frac is 32768,
    // halfway. A crossing beyond the ends of first gives a value below 0 or above FRACUNIT; the
    // clamp bounds extreme ones before the cast.
    const int64_t frac = (num * FRACUNIT) / den;
    return (Fixed) std::clamp<int64_t>(frac, FRACMIN, FRACMAX);
}

uint32_t LineOpening(const line_t& linedef) noexcept {
    const sector_t* const pFront = linedef.frontsector;
    const sector_t* const pBack = linedef.backsector;

    if (!pBack)
        return 0;

    const Fixed top = std::min(pFront->ceilingheight, pBack->ceilingheight);
    const Fixed bottom = std::max(pFront->floorheight, pBack->floorheight);
    return (uint32_t) top - (uint32_t) bottom;
}
