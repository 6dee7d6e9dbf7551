#include "MapUtil.h"

#include "MapData.h"

uint32_t PointOnVectorSide(const Fixed x, const Fixed y, const vector_t& line) noexcept {
    const Fixed px = (Fixed)((uint32_t) x - (uint32_t) line.x);
    const Fixed py = (Fixed)((uint32_t) y - (uint32_t) line.y);

    if (line.dx == 0)
        return (px <= 0) ? (line.dy > 0) : (line.dy < 0);

    if (line.dy == 0)
        return (py <= 0) ? (line.dx < 0) : (line.dx > 0);

    // Opposite signs decide without multiplying
    if ((line.dy ^ line.dx ^ px ^ py) < 0)
        return ((line.dy ^ px) < 0) ? 1 : 0;

    const int32_t left = (int32_t)((uint32_t)(px >> 16) * (uint32_t)(line.dy >> 16));
    const int32_t right = (int32_t)((uint32_t)(py >> 16) * (uint32_t)(line.dx >> 16));
    return (left <= right) ? 1 : 0;
}

const subsector_t& PointInSubsector(const Fixed x, const Fixed y) noexcept {
    const void* pNode = gpBSPTreeRoot;

    while (!isBspNodeASubSector(pNode)) {
        const node_t& node = *(const node_t*) pNode;
        pNode = node.Children[PointOnVectorSide(x, y, node.Line)];
    }

    return *(const subsector_t*) getActualBspNodePtr(pNode);
}
