// SPDX-License-Identifier: GPL-2.0-or-later
// A CEL image-array resource. The first byte picks the load flags; the rest is the resource.
#include "FuzzAccept.h"
#include "ThreeDO/CelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if ((size < 1) || (size > UINT32_MAX))
        return 0;

    CelImageArray images;
    gFuzzInputAccepted = CelUtils::loadRezFileCelImages(
        reinterpret_cast<const std::byte*>(pData + 1), (uint32_t) (size - 1), pData[0] & 3, images);
    images.free();
    return 0;
}
