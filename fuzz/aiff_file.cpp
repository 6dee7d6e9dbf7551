// SPDX-License-Identifier: GPL-2.0-or-later
// An AIFF or AIFF-C sound file ("NONE" or "SDX2" compression)
#include "FuzzAccept.h"
#include "Audio/AudioLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if (size > UINT32_MAX)
        return 0;

    AudioData data;
    std::string error;
    gFuzzInputAccepted =
        AudioLoader::loadFromBuffer(reinterpret_cast<const std::byte*>(pData), (uint32_t) size, data, &error);
    return 0;
}
