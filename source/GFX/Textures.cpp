// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/Textures.h"

#include "Base/Endian.h"
#include "Base/FatalErrors.h"
#include "Data/Resources.h"

#include <cstdlib>
#include <vector>

namespace Textures {
    // Both tables are indexed by texture number and sized by init. The entries own their pixels as
    // plain malloc memory, so shrinking or clearing a table does not release them.
    static std::vector<Texture> gWallTextures;
    static std::vector<Texture> gFlatTextures;
    // Resource numbers of wall texture 0 and flat 0; the others follow consecutively.
    static uint32_t gFirstWallTexResourceNum;
    static uint32_t gFirstFlatTexResourceNum;

    static constexpr uint32_t TEXTURE_INFO_HEADER_SIZE = 16;
    static constexpr uint32_t TEXTURE_INFO_ENTRY_SIZE = 12;
    static constexpr uint32_t WALL_PALETTE_SIZE = 32;
    static constexpr uint32_t FLAT_PALETTE_SIZE = 64;
    static constexpr uint32_t FLAT_NUM_PIXELS = FLAT_TEXTURE_SIZE * FLAT_TEXTURE_SIZE;

    // Gives 0 for a resource that is not found, which then fails the callers' size checks.
    static uint32_t getResourceSize(const uint32_t resourceNum) noexcept {
        const Resource* const pResource = Resources::get(resourceNum);
        return (pResource) ? pResource->size : 0;
    }

    // 'pPixelsOut' must have room for width * height pixels. Nothing is written to it when the
    // data is too short.
    bool decodeWallTextureImage(
        const std::byte* const pData,
        const size_t dataSize,
        const uint32_t width,
        const uint32_t height,
        uint16_t* const pPixelsOut) noexcept {
        // 64 bits, as the product of two large 32-bit sizes could wrap and pass the check below.
        const uint64_t numPixels = (uint64_t) width * height;

        // The palette test comes first because the unsigned subtraction would wrap on shorter
        // data. An odd pixel takes a whole byte: 5 pixels need 32 + 3 = 35 bytes.
        if (dataSize < WALL_PALETTE_SIZE || (dataSize - WALL_PALETTE_SIZE) < (numPixels + 1) / 2)
            return false;

        uint16_t palette[16];
        for (uint32_t i = 0; i < 16; ++i) {
            palette[i] = Endian::loadBig16(pData + i * 2);
        }

        const uint8_t* pSrc = (const uint8_t*) (pData + WALL_PALETTE_SIZE);

        for (uint64_t i = 0; i < numPixels; i += 2, ++pSrc) {
            // A byte of 0x3A gives palette entry 3, then entry 10.
            const uint8_t byte = *pSrc;
            pPixelsOut[i] = palette[byte >> 4];
            // With an odd number of pixels, the last low nibble has no pixel, and writing it would
            // run past the output.
            if (i + 1 < numPixels) {
                pPixelsOut[i + 1] = palette[byte & 0x0F];
            }
        }

        return true;
    }

    bool decodeFlatTextureImage(
        const std::byte* const pData,
        const size_t dataSize,
        uint16_t* const pPixelsOut) noexcept {
        // 64 + 4096 = 4160 bytes are needed; more are ignored.
        if (dataSize < FLAT_PALETTE_SIZE + FLAT_NUM_PIXELS)
            return false;

        uint16_t palette[32];
        for (uint32_t i = 0; i < 32; ++i) {
            palette[i] = Endian::loadBig16(pData + i * 2);
        }

        const uint8_t* const pSrc = (const uint8_t*) (pData + FLAT_PALETTE_SIZE);

        for (uint32_t i = 0; i < FLAT_NUM_PIXELS; ++i) {
            // The mask keeps the index inside the 32 entries whatever the upper three bits hold:
            // 0xE3 picks entry 3.
            pPixelsOut[i] = palette[pSrc[i] & 0x1F];
        }

        return true;
    }

    // Copies everything out of the raw data, so the resource can be released afterwards. Use
    // 'infoOut' only after a true result: on failure the counts may be set while wallSizes is
    // empty.
    bool readTextureInfo(
        const std::byte* const pData,
        const uint32_t size,
        TextureInfo& infoOut,
        std::string& errorOut) noexcept {
        // Building the strings and resizing the vector can throw, and an exception leaving a
        // noexcept function would end the program.
        try {
            infoOut = {};

            // Also keeps the subtraction of the header size below from wrapping.
            if ((!pData) || (size < TEXTURE_INFO_HEADER_SIZE)) {
                errorOut = "the texture information (resource " + std::to_string(TEXTURE_INFO_RESOURCE_NUM) +
                    ") is too small: " + std::to_string(size) + " bytes";
                return false;
            }

            infoOut.numWallTextures = Endian::loadBig32(pData + 0);
            infoOut.firstWallTexResourceNum = Endian::loadBig32(pData + 4);
            infoOut.numFlatTextures = Endian::loadBig32(pData + 8);
            infoOut.firstFlatTexResourceNum = Endian::loadBig32(pData + 12);

            // Dividing the size avoids an overflow in count * 12. With 40 bytes, (40 - 16) / 12 =
            // 2 entries fit. Passing this check also bounds the resize that follows.
            if ((size - TEXTURE_INFO_HEADER_SIZE) / TEXTURE_INFO_ENTRY_SIZE < infoOut.numWallTextures) {
                errorOut = "the texture information (resource " + std::to_string(TEXTURE_INFO_RESOURCE_NUM) +
                    ") lists " + std::to_string(infoOut.numWallTextures) + " wall textures but holds only " +
                    std::to_string(size) + " bytes";
                return false;
            }

            infoOut.wallSizes.resize(infoOut.numWallTextures);

            for (uint32_t i = 0; i < infoOut.numWallTextures; ++i) {
                const std::byte* const pEntry = pData + TEXTURE_INFO_HEADER_SIZE + i * TEXTURE_INFO_ENTRY_SIZE;
                infoOut.wallSizes[i] = { Endian::loadBig32(pEntry + 0),
                                         Endian::loadBig32(pEntry + 4),
                                         Endian::loadBig32(pEntry + 8) };
            }

            return true;
        } catch (...) {
            errorOut = "out of memory reading the texture information";
            return false;
        }
    }

    // Builds both tables with sizes and resource numbers but no pixels; loadWall and loadFlat add
    // those one texture at a time. The counts are checked before the tables are resized.
    void init() noexcept {
        const std::byte* const pInfo = Resources::loadData(TEXTURE_INFO_RESOURCE_NUM);
        const uint32_t infoSize = getResourceSize(TEXTURE_INFO_RESOURCE_NUM);
        TextureInfo info;
        std::string error;

        if (!readTextureInfo(pInfo, infoSize, info, error)) {
            // The fallback text covers a failure that left no message.
            FatalErrors::errorWithFormat("ERROR: %s!", (error.empty() ? "bad texture information" : error.c_str()));
        }

        const uint32_t numWallTextures = info.numWallTextures;
        const uint32_t firstWallTexture = info.firstWallTexResourceNum;
        const uint32_t numFlatTextures = info.numFlatTextures;
        const uint32_t firstFlatTexture = info.firstFlatTexResourceNum;
        // 64 bits so that the sums below are made without wrapping: in 32 bits, a first number of
        // 4294967295 plus 2 textures would come out as 1 and pass.
        const uint64_t endResourceNum = Resources::getEndResourceNum();

        // Each texture is a resource of its own: counts past the resource file's numbers are damage (and
        // would ask for tables of billions of entries)
        if (((uint64_t) firstWallTexture + numWallTextures > endResourceNum) ||
            ((uint64_t) firstFlatTexture + numFlatTextures > endResourceNum)) {
            FatalErrors::errorWithFormat(
                "ERROR: The texture information (resource %u) lists wall textures %u to %u and flats %u to %u, "
                "but the resource file's numbers end at %u!",
                TEXTURE_INFO_RESOURCE_NUM,
                firstWallTexture,
                firstWallTexture + numWallTextures,
                firstFlatTexture,
                firstFlatTexture + numFlatTextures,
                (uint32_t) endResourceNum);
        }

        gFirstWallTexResourceNum = firstWallTexture;
        gFirstFlatTexResourceNum = firstFlatTexture;
        // Clearing drops the old entries, so that the resize makes fresh ones. It does not free
        // their pixels: call freeAll or shutdown before a second init.
        gWallTextures.clear();
        gFlatTextures.clear();
        gWallTextures.resize(numWallTextures);
        gFlatTextures.resize(numFlatTextures);

        for (uint32_t i = 0; i < numWallTextures; ++i) {
            Texture& tex = gWallTextures[i];
            tex.data.width = info.wallSizes[i].width;
            tex.data.height = info.wallSizes[i].height;
            tex.data.pPixels = nullptr;
            tex.resourceNum = firstWallTexture + i;
            // Each wall texture starts out standing for itself, so getWallAnim returns the texture
            // it was asked for.
            tex.animTexNum = i;
        }

        for (uint32_t i = 0; i < numFlatTextures; ++i) {
            Texture& tex = gFlatTextures[i];
            tex.data.width = FLAT_TEXTURE_SIZE;
            tex.data.height = FLAT_TEXTURE_SIZE;
            tex.data.pPixels = nullptr;
            tex.resourceNum = firstFlatTexture + i;
            // Unlike walls, flats start at 0: getFlatAnim gives flat 0 until loadFlat or
            // setFlatAnimTexNum stores another number.
            tex.animTexNum = 0;
        }

        // The raw data is no longer needed, as 'info' holds copies of its values.
        Resources::free(TEXTURE_INFO_RESOURCE_NUM);
    }

    void shutdown() noexcept {
        // Must run while the entries still exist, as they hold the only pointers to the pixels.
        freeAll();
        gWallTextures.clear();
        gFlatTextures.clear();
        gFirstWallTexResourceNum = 0;
        gFirstFlatTexResourceNum = 0;
    }

    // Drops the pixels but keeps sizes, resource numbers and animation numbers, so textures can be
    // loaded again without init. The null pointers make repeated calls harmless, since std::free
    // ignores null.
    void freeAll() noexcept {
        for (Texture& tex : gWallTextures) {
            std::free(tex.data.pPixels);
            tex.data.pPixels = nullptr;
        }

        for (Texture& tex : gFlatTextures) {
            std::free(tex.data.pPixels);
            tex.data.pPixels = nullptr;
        }
    }

    uint32_t getNumWallTextures() noexcept {
        return (uint32_t) gWallTextures.size();
    }
    uint32_t getNumFlatTextures() noexcept {
        return (uint32_t) gFlatTextures.size();
    }
    uint32_t getFirstWallTexResourceNum() noexcept {
        return gFirstWallTexResourceNum;
    }
    uint32_t getFirstFlatTexResourceNum() noexcept {
        return gFirstFlatTexResourceNum;
    }

    // 'num' must be below the number of wall textures, as it is not checked. The entry exists even
    // when its pixels are not loaded, so pPixels can be null. The pointer holds until init or
    // shutdown changes the table.
    const Texture* getWall(const uint32_t num) noexcept {
        return &gWallTextures[num];
    }
    const Texture* getFlat(const uint32_t num) noexcept {
        return &gFlatTextures[num];
    }

    // Decodes the texture's resource into a new pixel buffer, then releases the raw data. It can
    // be called again for a loaded texture, which replaces its pixels.
    void loadWall(const uint32_t num) noexcept {
        Texture& tex = gWallTextures[num];
        const std::byte* const pData = Resources::loadData(tex.resourceNum);
        const uint32_t dataSize = getResourceSize(tex.resourceNum);
        const uint64_t numPixels = (uint64_t) tex.data.width * tex.data.height;

        // Releases the pixels of an earlier load, which would otherwise leak when the pointer is
        // replaced.
        std::free(tex.data.pPixels);
        tex.data.pPixels = nullptr;

        // The size check comes first so that a bogus size cannot ask for a huge allocation
        if (!pData || dataSize < WALL_PALETTE_SIZE || (dataSize - WALL_PALETTE_SIZE) < (numPixels + 1) / 2) {
            FatalErrors::errorWithFormat(
                "ERROR: Wall texture %u (resource %u) is too small for %ux%u pixels: %u bytes!",
                num,
                tex.resourceNum,
                tex.data.width,
                tex.data.height,
                dataSize);
        }

        // An empty texture keeps a null pointer. std::malloc may return null for 0 bytes, which
        // would be taken for a lack of memory.
        if (numPixels > 0) {
            tex.data.pPixels = (uint16_t*) std::malloc(numPixels * sizeof(uint16_t));
            if (!tex.data.pPixels) {
                FatalErrors::outOfMemory();
            }
            decodeWallTextureImage(pData, dataSize, tex.data.width, tex.data.height, tex.data.pPixels);
        }

        Resources::free(tex.resourceNum);
        // Loading undoes any replacement, so setWallAnimTexNum has to be called after this.
        tex.animTexNum = num;
    }

    // Works like loadWall, but a flat's size is fixed, so the buffer can be allocated before the
    // data is checked.
    void loadFlat(const uint32_t num) noexcept {
        Texture& tex = gFlatTextures[num];
        const std::byte* const pData = Resources::loadData(tex.resourceNum);
        const uint32_t dataSize = getResourceSize(tex.resourceNum);

        std::free(tex.data.pPixels);
        tex.data.pPixels = (uint16_t*) std::malloc(FLAT_NUM_PIXELS * sizeof(uint16_t));

        if (!tex.data.pPixels) {
            FatalErrors::outOfMemory();
        }

        // The decoder checks the size itself and returns false below 4160 bytes.
        if (!pData || !decodeFlatTextureImage(pData, dataSize, tex.data.pPixels)) {
            FatalErrors::errorWithFormat(
                "ERROR: Flat %u (resource %u) is too small: %u bytes, %u needed!",
                num,
                tex.resourceNum,
                dataSize,
                FLAT_PALETTE_SIZE + FLAT_NUM_PIXELS);
        }

        Resources::free(tex.resourceNum);
        // Makes the flat stand for itself, replacing the 0 from init or an earlier animation
        // number.
        tex.animTexNum = num;
    }

    // Frees only the pixels; the entry stays valid for a later loadWall. Other textures whose
    // animTexNum names this one would then lead to null pixels.
    void freeWall(const uint32_t num) noexcept {
        std::free(gWallTextures[num].data.pPixels);
        gWallTextures[num].data.pPixels = nullptr;
    }

    void freeFlat(const uint32_t num) noexcept {
        std::free(gFlatTextures[num].data.pPixels);
        gFlatTextures[num].data.pPixels = nullptr;
    }

    // Changes only which entry getWallAnim returns. 'animTexNum' must be a valid wall texture
    // number, as it is used as an index there without a check.
    void setWallAnimTexNum(const uint32_t num, const uint32_t animTexNum) noexcept {
        gWallTextures[num].animTexNum = animTexNum;
    }

    void setFlatAnimTexNum(const uint32_t num, const uint32_t animTexNum) noexcept {
        gFlatTextures[num].animTexNum = animTexNum;
    }

    // Follows a single step: if 5 is set to 7 and 7 to 8, asking for 5 returns 7, not 8.
    const Texture* getWallAnim(const uint32_t num) noexcept {
        return &gWallTextures[gWallTextures[num].animTexNum];
    }

    // Looks up flats in the same single step, within the flat table; the result's pixels are null
    // unless that flat is loaded.
    const Texture* getFlatAnim(const uint32_t num) noexcept {
        return &gFlatTextures[gFlatTextures[num].animTexNum];
    }
}
