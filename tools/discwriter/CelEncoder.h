// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ByteBuffer.h"

// Encodes RGBA images as 3DO cels: a cel control block, an optional PLUT (pixel lookup table) of 1-5-5-5
// colours, and the pixel data, packed (rows of LITERAL / TRANSPARENT / REPEAT / END packets) or unpacked
// (fixed rows padded to 8 bytes). The containers: standalone CEL files ("CCB ", "PLUT", "PDAT" chunks),
// resource images (the block with its PLUT from byte 60, then the pixels) and image arrays.
namespace CelEncoder {
    using DiscWriter::Bytes;

    // 0xAARRGGBB pixels, row-major, top row first. Alpha below 128 is transparent.
    struct RgbaImage {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint32_t> pixels;
    };

    struct Options {
        uint32_t bitsPerPixel = 8;    // Coded: 1, 2, 4, 6 or 8; uncoded: 16
        bool bCoded = true;           // Pixels are PLUT indexes (else direct 1-5-5-5 colour)
        bool bPacked = true;
    };

    struct EncodedCel {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t bitsPerPixel = 0;
        bool bCoded = false;
        bool bPacked = false;
        std::vector<uint16_t> plut;    // Coded cels only
        Bytes pixelData;
    };

    constexpr uint32_t CCB_SIZE = 68;
    constexpr uint32_t CCB_FLAG_PACKED = 0x200;
    constexpr uint32_t RESOURCE_PLUT_OFFSET = 60;

    // Most colours a coded cel of the given depth uses. 6- and 8-bit coded pixels keep the PLUT index in
    // their low 5 bits (the upper bits select shading modes on the console), so both take 32 colours.
    uint32_t maxPlutColors(uint32_t bitsPerPixel) noexcept;

    // 8-bit channels to 1-5-5-5 (rounded; bit 15 clear)
    uint16_t toRgb555(uint32_t argb) noexcept;

    // Throws WriterError for sizes and options the format cannot hold. Images with more colours than the
    // PLUT holds are reduced by median cut. Transparent pixels become TRANSPARENT / END packets when packed,
    // 0x0000 when uncoded and unpacked, and the colour black (0x0000) when coded and unpacked: such a cel
    // shows them only when loaded with black as the mask colour.
    EncodedCel encode(const RgbaImage& image, const Options& options);

    // The 68-byte control block. sourcePtr and plutPtr hold the given values; the last two words
    // hold width and height (a resource image overwrites them with its PLUT).
    Bytes makeControlBlock(const EncodedCel& cel, uint32_t sourcePtr, uint32_t plutPtr);

    Bytes makeCelFile(const EncodedCel& cel);
    Bytes makeResourceImage(const EncodedCel& cel);

    // A resource image preceded by the 4-byte drawing-offset header (x then y, big-endian int16)
    Bytes withOffsetHeader(int16_t offsetX, int16_t offsetY, const Bytes& resourceImage);

    // An image array: the table of offsets, then each image (padded to 4 bytes)
    Bytes makeImageArray(const std::vector<Bytes>& images);
}
