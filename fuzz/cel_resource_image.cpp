// SPDX-License-Identifier: GPL-2.0-or-later
// One CEL image resource. The first byte picks the load flags; the rest is the resource.
#include "FuzzAccept.h"
#include "ThreeDO/CelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if ((size < 1) || (size > UINT32_MAX))
        return 0;

    CelImage image;
    gFuzzInputAccepted = CelUtils::
        loadRezFileCelImage(reinterpret_cast<const std::byte*>(pData + 1), (uint32_t) (size - 1), pData[0] & 3, image);
    image.free();
    return 0;
}
