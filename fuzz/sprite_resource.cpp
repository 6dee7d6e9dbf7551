// SPDX-License-Identifier: GPL-2.0-or-later
// One sprite resource, decoded as the renderer would on first sight of its thing.
#include "FuzzAccept.h"
#include "GFX/Sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if (size > UINT32_MAX)
        return 0;

    Sprite sprite = { nullptr, 0, 0 };
    char error[256];

    if (Sprites::decodeSprite(reinterpret_cast<const std::byte*>(pData), (uint32_t) size, sprite, error)) {
        gFuzzInputAccepted = true;
        Sprites::freeSprite(sprite);
    }

    return 0;
}
