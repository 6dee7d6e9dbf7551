// SPDX-License-Identifier: GPL-2.0-or-later
#include "Map/MapRecords.h"

#include "Map/MapData.h"
#include "Base/Endian.h"


// Turns the records of the level resources from big-endian to host order, and reads a whole things
// resource into mapthing_t entries. The conversions work in place, so each must run exactly once
// on a freshly copied record; readMapRecord pairs the copy with the call. Since readMapRecord does
// no bounds check, readMapThings compares the resource size with the record count before its first
// record.
void MapVertex::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(x);
    Endian::convertBigToHost(y);
}

void MapSector::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(floorHeight);
    Endian::convertBigToHost(ceilingHeight);
    Endian::convertBigToHost(floorPic);
    Endian::convertBigToHost(ceilingPic);
    Endian::convertBigToHost(lightLevel);
    Endian::convertBigToHost(special);
    Endian::convertBigToHost(tag);
}

void MapSide::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(texXOffset);
    Endian::convertBigToHost(texYOffset);
    Endian::convertBigToHost(topTexture);
    Endian::convertBigToHost(bottomTexture);
    Endian::convertBigToHost(midTexture);
    Endian::convertBigToHost(sector);
}

void MapLine::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(v1);
    Endian::convertBigToHost(v2);
    Endian::convertBigToHost(flags);
    Endian::convertBigToHost(special);
    Endian::convertBigToHost(tag);
    // NO_SIDE has all bits set and so reads the same in either byte order; it needs no special
    // case.
    Endian::convertBigToHost(sideNum[0]);
    Endian::convertBigToHost(sideNum[1]);
}

void MapLineSeg::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(v1);
    Endian::convertBigToHost(v2);
    Endian::convertBigToHost(angle);
    Endian::convertBigToHost(texXOffset);
    Endian::convertBigToHost(lineDef);
    Endian::convertBigToHost(side);
}

void MapSubSector::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(numLines);
    Endian::convertBigToHost(firstLine);
}

void MapNode::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(x);
    Endian::convertBigToHost(y);
    Endian::convertBigToHost(dx);
    Endian::convertBigToHost(dy);

    for (Fixed(&box)[4] : bbox) {
        for (Fixed& side : box) {
            Endian::convertBigToHost(side);
        }
    }

    // The subsector mark in bit 15 can be tested only after this: the bytes 00 00 80 05 become
    // 0x8005, subsector 5.
    Endian::convertBigToHost(children[0]);
    Endian::convertBigToHost(children[1]);
}

void MapThing::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(x);
    Endian::convertBigToHost(y);
    Endian::convertBigToHost(angle);
    Endian::convertBigToHost(type);
    Endian::convertBigToHost(flags);
}

void MapBlockMapHeader::convertBigToHostEndian() noexcept {
    Endian::convertBigToHost(originX);
    Endian::convertBigToHost(originY);
    Endian::convertBigToHost(width);
    Endian::convertBigToHost(height);
}

bool readMapThings(
    const std::byte* const pData,
    const uint32_t size,
    std::vector<mapthing_t>& thingsOut,
    std::string& error) noexcept {
    // Cleared before the checks, so a reused list is also empty on every failure.
    thingsOut.clear();

    try {
        if (size < 4) {
            error = "the things resource has " + std::to_string(size) + " bytes, too few for its record count";
            return false;
        }

        const uint32_t count = Endian::loadBig32(pData);
        // Computed in 64 bits: 214748365 things need 4294967304 bytes, which would wrap to 8 in 32
        // bits and pass the check below.
        const uint64_t needed = 4 + (uint64_t) count * sizeof(MapThing);

        if (needed > size) {
            error = "the things resource is truncated: " + std::to_string(count) + " things need " +
                std::to_string(needed) + " bytes, it has " + std::to_string(size);
            return false;
        }

        // Reserving only after the check keeps a damaged count from requesting more entries than
        // the resource can hold.
        thingsOut.reserve(count);

        for (uint32_t i = 0; i < count; ++i) {
            // Offset 4 skips the count, so thing 2 starts at byte 44.
            const MapThing thing = readMapRecord<MapThing>(pData, 4, i);
            thingsOut.push_back({ thing.x, thing.y, thing.angle, thing.type, thing.flags });
        }

        return true;
    } catch (...) {
        thingsOut.clear();
        error = "out of memory reading the things resource";
        return false;
    }
}
