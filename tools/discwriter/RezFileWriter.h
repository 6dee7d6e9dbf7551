// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/Endian.h"
#include "ByteBuffer.h"

#include <map>

// Builds a resource file: the "BRGR" header, the directory of resource groups, then the resources' data.
namespace RezFileWriter {
    using DiscWriter::Bytes;

    // Resources numbered firstResourceNum upward without gaps, all of one type
    struct Group {
        uint32_t resourceType = 0;
        uint32_t firstResourceNum = 0;
        std::vector<Bytes> resources;
    };

    // Top bits of a directory offset are flags; readers mask them off
    constexpr uint32_t OFFSET_FLAG_BITS = 0xC0000000;

    // The groups are written in the order given; each resource's data starts on a 4-byte boundary.
    // 'offsetFlags' is ORed into every directory offset.
    Bytes build(const std::vector<Group>& groups, uint32_t offsetFlags = 0);

    // Collects numbered resources and groups runs of consecutive numbers of the same type
    class Builder {
    public:
        // Throws WriterError if the number is taken already
        void add(uint32_t number, uint32_t resourceType, Bytes data);
        bool has(uint32_t number) const noexcept {
            return mResources.count(number) != 0;
        }
        std::vector<Group> groups() const;
        Bytes build() const {
            return RezFileWriter::build(groups());
        }

    private:
        std::map<uint32_t, std::pair<uint32_t, Bytes>> mResources;
    };

    constexpr uint32_t makeType(const char (&id)[5]) noexcept {
        return Endian::loadBig32(id);
    }
}
