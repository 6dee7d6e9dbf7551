// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Angle.h"
#include "Base/Fixed.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct mapthing_t;

// The records of the level resources. Every field is a big-endian 32-bit word; in every resource but the
// vertexes a record count (uint32) comes first and the records follow at offset 4. Indexes are 0-based.

struct MapVertex {
    Fixed x;
    Fixed y;

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapVertex) == 8);

struct MapSector {
    Fixed floorHeight;
    Fixed ceilingHeight;
    uint32_t floorPic;    // Flat number; 0xFFFFFFFF for the sky as a ceiling
    uint32_t ceilingPic;
    uint32_t lightLevel;
    uint32_t special;
    uint32_t tag;

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapSector) == 28);

struct MapSide {
    Fixed texXOffset;
    Fixed texYOffset;
    uint32_t topTexture;    // Wall texture numbers; at or above the wall texture count = none
    uint32_t bottomTexture;
    uint32_t midTexture;
    uint32_t sector;

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapSide) == 24);

struct MapLine {
    static constexpr uint32_t NO_SIDE = 0xFFFFFFFF;

    uint32_t v1;
    uint32_t v2;
    uint32_t flags;
    uint32_t special;
    uint32_t tag;
    uint32_t sideNum[2];    // Front and back; NO_SIDE for no back side

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapLine) == 28);

struct MapLineSeg {
    uint32_t v1;
    uint32_t v2;
    angle_t angle;
    Fixed texXOffset;    // Along the line, from its first vertex to v1
    uint32_t lineDef;
    uint32_t side;    // 0 or 1

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapLineSeg) == 24);

struct MapSubSector {
    uint32_t numLines;    // Segs
    uint32_t firstLine;

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapSubSector) == 8);

struct MapNode {
    Fixed x;    // The partition line: a point and a direction
    Fixed y;
    Fixed dx;
    Fixed dy;
    Fixed bbox[2][4];        // Per child: top, bottom, left, right
    uint32_t children[2];    // A node index, or a subsector index with bit 15 set

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapNode) == 56);

struct MapThing {
    Fixed x;
    Fixed y;
    angle_t angle;
    uint32_t type;
    uint32_t flags;

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapThing) == 20);

// The block map starts with this header, then width x height byte offsets of the blocks' line lists,
// row by row from the bottom row, then the lists: line numbers, each list ended by 0xFFFFFFFF.
struct MapBlockMapHeader {
    Fixed originX;
    Fixed originY;
    uint32_t width;    // Blocks of 128 map units
    uint32_t height;

    void convertBigToHostEndian() noexcept;
};

static_assert(sizeof(MapBlockMapHeader) == 16);

// Record 'index' of a resource: its bytes at 'offset' + index x sizeof(T), converted. The caller has
// checked that the record lies inside the resource.
template <class T>
inline T readMapRecord(const std::byte* const pData, const uint64_t offset, const uint64_t index) noexcept {
    T record;
    std::memcpy(&record, pData + offset + index * sizeof(T), sizeof(T));
    record.convertBigToHostEndian();
    return record;
}

// The thing placements of a things resource (a count, then MapThing records), in file order. False, with
// the list empty and the error saying what is wrong, when the resource is too short for its count.
bool readMapThings(
    const std::byte* pData,
    uint32_t size,
    std::vector<mapthing_t>& thingsOut,
    std::string& error) noexcept;
