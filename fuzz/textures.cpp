// SPDX-License-Identifier: GPL-2.0-or-later
// The texture information resource, then wall textures and flats decoded by it. The input starts with the
// information resource's size (big-endian) and the resource itself; each wall texture the information
// lists and one flat are decoded from the bytes after it.
#include "FuzzAccept.h"
#include "Base/Endian.h"
#include "GFX/Textures.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    if ((size < 4) || (size > UINT32_MAX))
        return 0;

    const size_t wanted = Endian::loadBig32(pData);
    const size_t infoSize = (wanted < size - 4) ? wanted : size - 4;
    const std::byte* const pInfo = reinterpret_cast<const std::byte*>(pData + 4);
    const std::byte* const pImages = pInfo + infoSize;
    const size_t imagesSize = size - 4 - infoSize;

    Textures::TextureInfo info;
    std::string error;

    if (!Textures::readTextureInfo(pInfo, (uint32_t) infoSize, info, error))
        return 0;

    bool bAllDecoded = true;
    std::vector<uint16_t> pixels;

    for (const Textures::TextureInfoEntry& wall : info.wallSizes) {
        const uint64_t numPixels = (uint64_t) wall.width * wall.height;

        // The decoder checks the size before it writes: only an image the data can hold needs room
        if (numPixels / 2 > imagesSize) {
            bAllDecoded &= Textures::decodeWallTextureImage(pImages, imagesSize, wall.width, wall.height, nullptr);
            continue;
        }

        pixels.resize((size_t) numPixels);
        bAllDecoded &= Textures::decodeWallTextureImage(pImages, imagesSize, wall.width, wall.height, pixels.data());
    }

    pixels.resize(Textures::FLAT_TEXTURE_SIZE * Textures::FLAT_TEXTURE_SIZE);
    bAllDecoded &= Textures::decodeFlatTextureImage(pImages, imagesSize, pixels.data());
    gFuzzInputAccepted = bAllDecoded;
    return 0;
}
