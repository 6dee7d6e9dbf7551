// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "ThreeDO/CelUtils.h"

#include <cstdint>

// Decoded CEL images of the screens and the weapon drawer, keyed by resource
// number: decoded on first request, then kept until freed. A game image that
// cannot be loaded ends the program.
namespace CelImages {
    // One slot per resource number up to Resources::getEndResourceNum()
    void init() noexcept;
    void shutdown() noexcept;
    void freeAll() noexcept;

    // The slot, loaded as an image array if not loaded yet. The flags of the
    // first load of a slot stay in force.
    const CelImageArray& loadImages(uint32_t resourceNum, CelLoadFlags loadFlags) noexcept;

    // The slot's first image, loaded as a single image if not loaded yet
    const CelImage& loadImage(uint32_t resourceNum, CelLoadFlags loadFlags) noexcept;

    // Does nothing: images stay cached until freed explicitly
    void releaseImages(uint32_t resourceNum) noexcept;

    void freeImages(uint32_t resourceNum) noexcept;

    // Counts the times images were freed or changed: a pointer to an image taken before a change of the
    // count may point to another image since, and what was kept of an image's drawing is stale
    uint32_t getGeneration() noexcept;

    // To be called after a cached image's pixels were changed in place (decoded images never change
    // otherwise): drawings kept of images are made again
    void noteImagesChanged() noexcept;

    // Never load: null outside the table (or, for getImage, when the slot holds no image)
    const CelImageArray* getImages(uint32_t resourceNum) noexcept;
    const CelImage* getImage(uint32_t resourceNum) noexcept;
}
