// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/CelImages.h"

#include "Base/FatalErrors.h"
#include "Data/Resources.h"

#include <new>
#include <string>
#include <vector>

namespace CelImages {
    // Indexed directly by resource number. A slot whose pImages is null counts as not loaded. The
    // table is empty until init(), so every number is out of range before then.
    static std::vector<CelImageArray> gImageArrays;
    // Moves on when images are freed or changed, not when a slot is loaded. It is unsigned and
    // wraps around to 0, so compare kept values for equality, not order.
    static uint32_t gGeneration;

    static constexpr const char* const LOAD_FAILED_MSG = "Failed to load a CEL format image used by the game!";

    static void loadImages(
        CelImageArray& imageArray,
        const uint32_t resourceNum,
        const CelLoadFlags loadFlags,
        const bool bLoadImageArray) noexcept {
        const Resource* const pResource = Resources::load(resourceNum);
        bool bLoaded;
        std::string problem;

        if (bLoadImageArray) {
            bLoaded =
                CelUtils::loadRezFileCelImages(pResource->pData, pResource->size, loadFlags, imageArray, &problem);
        } else {
            // A single image is stored as an array of one, so readers of a slot need not know
            // which way it was loaded.
            imageArray.numImages = 1;
            imageArray.loadFlags = loadFlags;
            imageArray.pImages = new CelImage[1];
            bLoaded = CelUtils::
                loadRezFileCelImage(pResource->pData, pResource->size, loadFlags, imageArray.pImages[0], &problem);
        }

        // By now the slot may already own an allocation, as the single image path sets pImages
        // before decoding, so it is freed before the error is reported.
        if (!bLoaded) {
            imageArray.free();
            FatalErrors::errorWithFormat(
                "%s\nThe %s in resource %u of the resource file cannot be decoded: %s.\n",
                LOAD_FAILED_MSG,
                bLoadImageArray ? "image array" : "image",
                resourceNum,
                problem.empty() ? "its data is damaged" : problem.c_str());
        }

        Resources::free(resourceNum);
    }

    static CelImageArray&
        getLoadedSlot(const uint32_t resourceNum, const CelLoadFlags loadFlags, const bool bLoadImageArray) noexcept {
        // The vector's operator[] does no bounds check. With 10 slots, 9 is the last valid number
        // and 10 stops here.
        if (resourceNum >= gImageArrays.size()) {
            FatalErrors::errorWithFormat("Invalid resource number '%u': unable to load this resource!", resourceNum);
        }

        CelImageArray& imageArray = gImageArrays[resourceNum];

        // The flags and the array choice matter only while the slot is empty; a loaded slot is
        // returned as it is, even if this request differs.
        if (!imageArray.pImages) {
            loadImages(imageArray, resourceNum, loadFlags, bLoadImageArray);
        }

        return imageArray;
    }
}

void CelImages::init() noexcept {
    // The table size comes from the resource file's numbering, which may be absurd on a damaged disc
    try {
        // Growing the table can throw, and an exception leaving this noexcept function would
        // terminate the program without the out of memory report.
        gImageArrays.resize(Resources::getEndResourceNum());
    } catch (...) {
        FatalErrors::outOfMemory();
    }
}

void CelImages::shutdown() noexcept {
    freeAll();
    gImageArrays.clear();
    // clear() keeps the vector's capacity; this asks for that memory to be given back too.
    gImageArrays.shrink_to_fit();
}

void CelImages::freeAll() noexcept {
    gGeneration += 1;

    for (CelImageArray& imageArray : gImageArrays) {
        // Only the images go: the slots stay, so the table keeps its size and references to slots
        // remain valid.
        imageArray.free();
    }
}

const CelImageArray& CelImages::loadImages(const uint32_t resourceNum, const CelLoadFlags loadFlags) noexcept {
    return getLoadedSlot(resourceNum, loadFlags, true);
}

const CelImage& CelImages::loadImage(const uint32_t resourceNum, const CelLoadFlags loadFlags) noexcept {
    const CelImageArray& imageArray = getLoadedSlot(resourceNum, loadFlags, false);

    // An image array resource may hold no images at all: there is no first image to give
    if (imageArray.numImages == 0) {
        FatalErrors::errorWithFormat("%s\n", LOAD_FAILED_MSG);
    }

    return imageArray.pImages[0];
}

void CelImages::releaseImages([[maybe_unused]] const uint32_t resourceNum) noexcept {}

void CelImages::freeImages(const uint32_t resourceNum) noexcept {
    // An unknown number is ignored here, unlike in the loading functions, and leaves the
    // generation alone.
    if (resourceNum < gImageArrays.size()) {
        gImageArrays[resourceNum].free();
        gGeneration += 1;
    }
}

uint32_t CelImages::getGeneration() noexcept {
    return gGeneration;
}

void CelImages::noteImagesChanged() noexcept {
    gGeneration += 1;
}

const CelImageArray* CelImages::getImages(const uint32_t resourceNum) noexcept {
    // The slot is returned even if nothing is loaded in it, so callers must check its pImages.
    return (resourceNum < gImageArrays.size()) ? &gImageArrays[resourceNum] : nullptr;
}

const CelImage* CelImages::getImage(const uint32_t resourceNum) noexcept {
    if (resourceNum >= gImageArrays.size())
        return nullptr;

    const CelImageArray& imageArray = gImageArrays[resourceNum];
    return ((imageArray.pImages) && (imageArray.numImages > 0)) ? &imageArray.pImages[0] : nullptr;
}
