// SPDX-License-Identifier: GPL-2.0-or-later
// The resource file's directory block. The table must hold exactly the records the group headers announce,
// each numbered inside the range the directory reports, and come out sorted by number.
#include "FuzzAccept.h"
#include "Base/Endian.h"
#include "Data/ResourceMgr.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if (size > UINT32_MAX)
        return 0;

    std::vector<Resource> resources;
    uint32_t endResourceNum = 0;

    if (ResourceMgr::
            readDirectory(reinterpret_cast<const std::byte*>(pData), (uint32_t) size, resources, endResourceNum)) {
        gFuzzInputAccepted = true;

        // Group headers are 12 bytes (type, first number, count), each followed by 12 bytes per resource
        uint64_t numAnnounced = 0;

        for (size_t pos = 0; size - pos >= 12;) {
            const uint32_t count = Endian::loadBig32(pData + pos + 8);
            numAnnounced += count;
            pos += 12 + (size_t) count * 12;

            if (pos > size)
                break;
        }

        if (resources.size() != numAnnounced)
            __builtin_trap();

        for (const Resource& resource : resources) {
            // A group running past 32-bit numbers reports the end as UINT32_MAX
            if (((resource.number >= endResourceNum) && (endResourceNum != UINT32_MAX)) || resource.pData)
                __builtin_trap();
        }

        if (!std::is_sorted(resources.begin(), resources.end(), ResourceMgr::compareResourcesByNumber))
            __builtin_trap();
    }

    return 0;
}
