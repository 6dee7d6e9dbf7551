// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One decoded image: row-major 1-5-5-5 pixels, top row first. Bit 15 is the
// opaque flag; transparent pixels are 0x0000. Owns its pixels (freed by free()).
struct CelImage {
    uint16_t width;
    uint16_t height;
    int16_t offsetX;    // From the image's offset header, else 0
    int16_t offsetY;
    uint16_t* pPixels;    // width x height pixels (array new); null when empty

    CelImage() noexcept : width(0), height(0), offsetX(0), offsetY(0), pPixels(nullptr) {}

    void free() noexcept {
        delete[] pPixels;
        pPixels = nullptr;
    }
};

typedef uint32_t CelLoadFlags;

namespace CelLoadFlagBits {
    static constexpr CelLoadFlags NONE = 0;
    static constexpr CelLoadFlags MASKED = 1;         // Black (colour bits all 0) becomes transparent, the rest opaque
    static constexpr CelLoadFlags HAS_OFFSETS = 2;    // Each image starts with offsetX, offsetY (big-endian int16)
}

// Several images decoded from one resource; owns them (freed by free())
struct CelImageArray {
    uint32_t numImages;
    CelLoadFlags loadFlags;
    CelImage* pImages;    // Array new of numImages; null when not loaded

    CelImageArray() noexcept : numImages(0), loadFlags(CelLoadFlagBits::NONE), pImages(nullptr) {}

    const CelImage& getImage(const uint32_t index) const noexcept {
        return pImages[index];
    }

    void free() noexcept {
        if (pImages) {
            for (uint32_t i = numImages; i > 0; --i) {
                pImages[i - 1].free();
            }

            delete[] pImages;
            pImages = nullptr;
        }

        numImages = 0;
    }
};

// The 3DO cel control block (68 bytes). Its words stay big-endian as stored;
// the decoder converts each word it uses.
struct CelControlBlock {
    uint32_t flags;
    uint32_t nextPtr;
    uint32_t sourcePtr;    // Resource images: pixel data starts at sourcePtr + 12 from the block's start
    uint32_t plutPtr;
    int32_t xPos;
    int32_t yPos;
    int32_t hdx;
    int32_t hdy;
    int32_t vdx;
    int32_t vdy;
    int32_t hddx;
    int32_t hddy;
    uint32_t pixc;
    uint32_t pre0;    // Bits 0-2: bits-per-pixel mode; bits 6-15: height - 1
    uint32_t pre1;    // Bits 0-10: width - 1
    int32_t width;    // Resource images: the PLUT starts here, at byte 60
    int32_t height;
};

static_assert(sizeof(CelControlBlock) == 68);

// Decoding of 3DO CEL images from resources, image-array resources and
// standalone CEL files. Every function returns false and leaves no pixels in
// its output on bad data; none reads outside the bytes it is given.
namespace CelUtils {
    static constexpr uint16_t OPAQUE_PIXEL_BITS = 0x8000;
    static constexpr uint32_t CCB_FLAG_PACKED = 0x200;
    static constexpr uint32_t CCB_FLAG_LINEAR = 0x10;

    // 2-bit packet type of packed rows
    enum class CelPackMode : uint8_t {
        END = 0,
        LITERAL = 1,
        TRANSPARENT = 2,
        REPEAT = 3
    };

    // A packet longer than the image is wide, a PLUT index outside the PLUT, or
    // an unsupported pixel format
    class CelDecodeException {};

    uint16_t getCCBWidth(const CelControlBlock& ccb) noexcept;
    uint16_t getCCBHeight(const CelControlBlock& ccb) noexcept;

    // 1, 2, 4, 6, 8 or 16; 0 for the unused modes 0 and 7
    uint8_t getCCBBitsPerPixel(const CelControlBlock& ccb) noexcept;
    bool isCCBPacked(const CelControlBlock& ccb) noexcept;

    // The parts of a standalone CEL file (chunks "CCB ", "PDAT", "PLUT"; the
    // last usable chunk of each kind wins). False if the chunks do not fill the
    // file exactly or the control block or the pixel data is missing.
    struct CelFileParts {
        CelControlBlock ccb;    // Words still big-endian
        const std::byte* pImageData;
        uint32_t imageDataSize;
        const uint16_t* pPLUT;    // Null without a PLUT chunk
        uint32_t numPLUTEntries;
    };

    bool getCelFileParts(const std::byte* pData, uint32_t dataSize, CelFileParts& partsOut) noexcept;

    // Decodes pixel data. 'pPLUT' (big-endian colours, may be null) holds
    // 'numPLUTEntries' entries: an index at or beyond that fails the decode.
    // A failure says what is wrong in 'pProblemOut' when given.
    bool decodeCelImage(
        const CelControlBlock& ccb,
        const std::byte* pImageData,
        uint32_t imageDataSize,
        const uint16_t* pPLUT,
        uint32_t numPLUTEntries,
        CelImage& imageOut,
        std::string* pProblemOut = nullptr) noexcept;

    bool loadRezFileCelImage(
        const std::byte* pData,
        uint32_t dataSize,
        CelLoadFlags loadFlags,
        CelImage& imageOut,
        std::string* pProblemOut = nullptr) noexcept;
    bool loadRezFileCelImages(
        const std::byte* pData,
        uint32_t dataSize,
        CelLoadFlags loadFlags,
        CelImageArray& imagesOut,
        std::string* pProblemOut = nullptr) noexcept;
    bool loadCelFileCelImage(const std::byte* pData, uint32_t dataSize, CelImage& imageOut) noexcept;

    // Black becomes transparent (0x0000), every other pixel gets the opaque bit
    void transformMaskedImageToImageWithAlpha(CelImage& image) noexcept;
}
