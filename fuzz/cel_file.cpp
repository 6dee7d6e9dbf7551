// SPDX-License-Identifier: GPL-2.0-or-later
// A standalone CEL file (chunks "CCB ", "PDAT", "PLUT")
#include "FuzzAccept.h"
#include "ThreeDO/CelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if (size > UINT32_MAX)
        return 0;

    CelImage image;
    gFuzzInputAccepted =
        CelUtils::loadCelFileCelImage(reinterpret_cast<const std::byte*>(pData), (uint32_t) size, image);
    image.free();
    return 0;
}
