// The resource file's directory block; the table must come out sorted by number
#include "FuzzAccept.h"
#include "Base/ResourceMgr.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if (size > UINT32_MAX)
        return 0;

    std::vector<Resource> resources;
    uint32_t endResourceNum = 0;

    if (ResourceMgr::readDirectory(reinterpret_cast<const std::byte*>(pData), (uint32_t) size, resources, endResourceNum)) {
        gFuzzInputAccepted = true;

        if (!std::is_sorted(resources.begin(), resources.end(), ResourceMgr::compareResourcesByNumber))
            __builtin_trap();
    }

    return 0;
}
