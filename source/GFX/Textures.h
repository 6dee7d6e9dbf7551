// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An image of 16-bit 1-5-5-5 pixels (bit 15 opaque, red 10-14, green 5-9, blue 0-4)
struct ImageData {
    uint32_t width;
    uint32_t height;
    uint16_t* pPixels;    // width * height pixels; null while not loaded
};

struct Texture {
    ImageData data;          // Wall textures are column-major (x * height + y); flats row-major
    uint32_t resourceNum;    // Resource holding the texture's pixels
    uint32_t animTexNum;     // Number of the texture drawn in this one's place
};

// The wall textures (also the skies) and the 64 x 64 flats of the 3D view. The tables come from
// the texture information resource; pixels are decoded per level.
namespace Textures {
    constexpr uint32_t TEXTURE_INFO_RESOURCE_NUM = 1;
    constexpr uint32_t FLAT_TEXTURE_SIZE = 64;

    // Size of a wall texture in the texture information resource (big-endian on disc)
    struct TextureInfoEntry {
        uint32_t width;
        uint32_t height;
        uint32_t reserved;
    };

    // The texture information resource: four counts and numbers, then a TextureInfoEntry per wall texture
    struct TextureInfo {
        uint32_t numWallTextures;
        uint32_t firstWallTexResourceNum;
        uint32_t numFlatTextures;
        uint32_t firstFlatTexResourceNum;
        std::vector<TextureInfoEntry> wallSizes;
    };

    // Reads the texture information; false, with the cause in 'errorOut', when it is too short for its counts
    bool readTextureInfo(const std::byte* pData, uint32_t size, TextureInfo& infoOut, std::string& errorOut) noexcept;

    void init() noexcept;
    void shutdown() noexcept;
    void freeAll() noexcept;

    uint32_t getNumWallTextures() noexcept;
    uint32_t getNumFlatTextures() noexcept;
    uint32_t getFirstWallTexResourceNum() noexcept;
    uint32_t getFirstFlatTexResourceNum() noexcept;

    const Texture* getWall(uint32_t num) noexcept;
    const Texture* getFlat(uint32_t num) noexcept;

    void loadWall(uint32_t num) noexcept;
    void loadFlat(uint32_t num) noexcept;
    void freeWall(uint32_t num) noexcept;
    void freeFlat(uint32_t num) noexcept;

    void setWallAnimTexNum(uint32_t num, uint32_t animTexNum) noexcept;
    void setFlatAnimTexNum(uint32_t num, uint32_t animTexNum) noexcept;
    const Texture* getWallAnim(uint32_t num) noexcept;
    const Texture* getFlatAnim(uint32_t num) noexcept;

    // Decoders of the two pixel formats. Each returns false when the data is too small for the image.
    //  Wall: a 16-entry palette (32 bytes) then two 4-bit palette indexes per byte, high nibble first,
    //        column-major; pPixelsOut receives width * height pixels.
    //  Flat: a 32-entry palette (64 bytes) then 64 x 64 bytes whose low 5 bits index the palette.
    bool decodeWallTextureImage(
        const std::byte* pData,
        size_t dataSize,
        uint32_t width,
        uint32_t height,
        uint16_t* pPixelsOut) noexcept;
    bool decodeFlatTextureImage(const std::byte* pData, size_t dataSize, uint16_t* pPixelsOut) noexcept;
}
