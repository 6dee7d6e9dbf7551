// SPDX-License-Identifier: GPL-2.0-or-later
#include "RezFileWriter.h"

namespace RezFileWriter {
    using namespace DiscWriter;

    namespace {
        // Serialises groups of numbered resources in two passes: the header and directory go out
        // first with zeroed offset fields, then the data is appended and each field is filled in.
        // Both passes must walk groups and resources in the same order, because the saved field
        // positions are matched up by a running index. Builder supplies the groups by cutting its
        // number-sorted map into runs.
        constexpr uint32_t GROUP_HEADER_SIZE = 12;
        constexpr uint32_t RESOURCE_HEADER_SIZE = 12;
    }

    Bytes build(const std::vector<Group>& groups, const uint32_t offsetFlags) {
        if (groups.empty())
            throw DiscWriter::WriterError("a resource file needs at least one group");

        uint64_t directorySize = 0;

        for (const Group& group : groups) {
            // Widened to 64 bits so the sum cannot wrap. It is the number after the group's last,
            // so a group ending at 0xFFFFFFFF is refused too.
            if ((uint64_t) group.firstResourceNum + group.resources.size() > 0xFFFFFFFFu)
                throw DiscWriter::WriterError("resource numbers beyond 32 bits");

            // The 12-byte file header is not counted: one group of two resources gives 12 + 2 * 12
            // = 36.
            directorySize += GROUP_HEADER_SIZE + RESOURCE_HEADER_SIZE * (uint64_t) group.resources.size();
        }

        Bytes out;
        appendFourCC(out, "BRGR");
        appendU32(out, (uint32_t) groups.size());
        appendU32(out, (uint32_t) directorySize);

        // Directory first with zero offsets, patched as the data is appended
        std::vector<size_t> offsetFieldPositions;

        for (const Group& group : groups) {
            appendU32(out, group.resourceType);
            appendU32(out, group.firstResourceNum);
            appendU32(out, (uint32_t) group.resources.size());

            for (const Bytes& data : group.resources) {
                offsetFieldPositions.push_back(out.size());
                appendU32(out, 0);
                appendU32(out, (uint32_t) data.size());
                appendU32(out, 0);
            }
        }

        size_t resourceIdx = 0;

        for (const Group& group : groups) {
            for (const Bytes& data : group.resources) {
                padToMultiple(out, 4);

                if (out.size() + data.size() > 0x3FFFFFFFu)
                    throw DiscWriter::WriterError("the resource file would be larger than 1 GiB");

                // Taken after the padding, so the offset points at the data itself; the size check
                // has kept bits 30 and 31 clear for the flags.
                putU32(out, offsetFieldPositions[resourceIdx++], (uint32_t) out.size() | offsetFlags);
                appendBytes(out, data);
            }
        }

        return out;
    }

    void Builder::add(const uint32_t number, const uint32_t resourceType, Bytes data) {
        if (!mResources.emplace(number, std::make_pair(resourceType, std::move(data))).second)
            throw DiscWriter::WriterError("resource " + std::to_string(number) + " is added twice");
    }

    std::vector<Group> Builder::groups() const {
        std::vector<Group> groups;

        for (const auto& [number, typeAndData] : mResources) {
            // Numbers 10 and 11 of one type, then 12 and 14 of another, give three groups: 10-11,
            // 12 and 14.
            const bool bContinues = (!groups.empty()) && (groups.back().resourceType == typeAndData.first) &&
                (groups.back().firstResourceNum + groups.back().resources.size() == number);

            if (!bContinues) {
                groups.push_back(Group{ typeAndData.first, number, {} });
            }

            groups.back().resources.push_back(typeAndData.second);
        }

        return groups;
    }
}
