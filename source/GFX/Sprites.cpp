// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/Sprites.h"

#include "Base/Endian.h"
#include "Base/FatalErrors.h"
#include "Data/Resources.h"
#include "ThreeDO/CelUtils.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

namespace Sprites {
    // Entry i belongs to resource FIRST_SPRITE_RESOURCE_NUM + i. The table has entries only
    // between init and shutdown, and a null pFrames marks a sprite that still has to be decoded.
    static std::vector<Sprite> gSprites;

    static constexpr const char* const LOAD_FAILED_MSG = "Failed to load a sprite used by the game!";

    // leftOffset and topOffset before each view's CEL image
    static constexpr uint32_t VIEW_HEADER_SIZE = 4;
    static constexpr uint32_t VIEW_WORDS_SIZE = SpriteFrame::NUM_ANGLES * 4;

    // Where one view's data lies, before its image is decoded
    struct ViewRef {
        uint32_t viewOffset;
        bool bMirrored;
    };

    // One distinct image of the resource. It holds the decoded pixels until the finished frames
    // take over the pointer.
    struct DecodedImage {
        uint32_t imageDataOffset;
        CelImage image;
    };

    // Used on the failure paths, where no frame has taken over the pixels yet.
    static void freeDecodedImages(std::vector<DecodedImage>& images) noexcept {
        for (DecodedImage& decoded : images) {
            decoded.image.free();
        }
    }

    // Works in passes: check and collect the views, reduce them to distinct images, decode each
    // image once, then build the frames. 'spriteOut' is written only at the end, so a failure
    // leaves it as it was. Its old pFrames is overwritten without being freed, so pass in an empty
    // sprite.
    bool decodeSprite(
        const std::byte* const pData,
        const uint32_t dataSize,
        Sprite& spriteOut,
        char (&errorOut)[256]) noexcept {
        errorOut[0] = 0;

        if (!pData || dataSize < 4) {
            std::snprintf(errorOut, sizeof(errorOut), "%u bytes are too few for a frame table", dataSize);
            return false;
        }

        // The first frame's data follows the table directly, so its offset is also the table's
        // size: an offset of 16 means four frame words. The mask drops the flag bits first.
        const uint32_t numFrames = (Endian::loadBig32(pData) & FRAME_OFFSET_MASK) / 4;

        if (numFrames == 0) {
            std::snprintf(errorOut, sizeof(errorOut), "it has no frames");
            return false;
        }

        // Dividing the size avoids an overflow in numFrames * 4, and the check also bounds the
        // allocations below by the size of the resource.
        if (numFrames > dataSize / 4) {
            std::snprintf(
                errorOut,
                sizeof(errorOut),
                "its table of %u frames runs past the end of its %u bytes",
                numFrames,
                dataSize);
            return false;
        }

        // Every view of every frame, then the distinct image data offsets in ascending order
        std::vector<ViewRef> views((size_t) numFrames * SpriteFrame::NUM_ANGLES);
        std::vector<DecodedImage> images;
        images.reserve(views.size());

        for (uint32_t frame = 0; frame < numFrames; ++frame) {
            const uint32_t frameWord = Endian::loadBig32(pData + frame * 4);
            const uint32_t frameOffset = frameWord & FRAME_OFFSET_MASK;
            ViewRef* const pViews = &views[(size_t) frame * SpriteFrame::NUM_ANGLES];

            if (frameWord & FRAME_HAS_8_VIEWS) {
                // The first comparison guards the second: with an offset past the end, the
                // unsigned subtraction would wrap and seem to leave plenty of room.
                if (frameOffset > dataSize || dataSize - frameOffset < VIEW_WORDS_SIZE) {
                    std::snprintf(
                        errorOut,
                        sizeof(errorOut),
                        "the view table of frame %u (offset %u) runs past the end of its %u bytes",
                        frame,
                        frameOffset,
                        dataSize);
                    return false;
                }

                for (uint32_t angle = 0; angle < SpriteFrame::NUM_ANGLES; ++angle) {
                    // The mirror flag comes from the sum, not from the view word alone. Frame
                    // offset 0x20 plus word 0x80000040 is 0x80000060: offset 0x60, mirrored.
                    const uint32_t sum = frameOffset + Endian::loadBig32(pData + frameOffset + angle * 4);
                    pViews[angle] = ViewRef{ sum & FRAME_OFFSET_MASK, (sum & VIEW_MIRRORED) != 0 };
                }
            } else {
                for (uint32_t angle = 0; angle < SpriteFrame::NUM_ANGLES; ++angle) {
                    // All eight angles refer to the same view, so they yield one image offset and
                    // later share one texture.
                    pViews[angle] = ViewRef{ frameOffset, (frameWord & VIEW_MIRRORED) != 0 };
                }
            }

            for (uint32_t angle = 0; angle < SpriteFrame::NUM_ANGLES; ++angle) {
                const uint32_t viewOffset = pViews[angle].viewOffset;

                // The offsets and at least one byte of image must lie inside the resource
                if (viewOffset >= dataSize || dataSize - viewOffset <= VIEW_HEADER_SIZE) {
                    std::snprintf(
                        errorOut,
                        sizeof(errorOut),
                        "view %u of frame %u is at offset %u, past the end of its %u bytes",
                        angle,
                        frame,
                        viewOffset,
                        dataSize);
                    return false;
                }

                images.push_back(DecodedImage{ viewOffset + VIEW_HEADER_SIZE, CelImage() });
            }
        }

        // The order serves twice: the next entry gives the end of each image, and the binary
        // search below needs sorted offsets. Sorting comes before decoding, so the entries hold no
        // pixels yet.
        std::sort(images.begin(), images.end(), [](const DecodedImage& a, const DecodedImage& b) {
            return a.imageDataOffset < b.imageDataOffset;
        });
        images.erase(
            std::unique(
                images.begin(),
                images.end(),
                [](const DecodedImage& a, const DecodedImage& b) { return a.imageDataOffset == b.imageDataOffset; }),
            images.end());

        // Each image runs up to the next image, the last one to the end of the resource
        for (size_t i = 0; i < images.size(); ++i) {
            const uint32_t start = images[i].imageDataOffset;
            // Image offsets 36 and 100 in a resource of 300 bytes give sizes 64 and 200.
            // Duplicates are gone by now, so no size is zero.
            const uint32_t end = (i + 1 < images.size()) ? images[i + 1].imageDataOffset : dataSize;

            if (!CelUtils::loadRezFileCelImage(pData + start, end - start, CelLoadFlagBits::NONE, images[i].image)) {
                std::snprintf(
                    errorOut,
                    sizeof(errorOut),
                    "the image at offset %u (%u bytes) does not decode",
                    start,
                    end - start);
                // Releases the images decoded before this one, so that a failure leaves nothing
                // allocated.
                freeDecodedImages(images);
                return false;
            }
        }

        SpriteFrame* const pFrames = new (std::nothrow) SpriteFrame[numFrames];

        if (!pFrames) {
            freeDecodedImages(images);
            FatalErrors::outOfMemory();
        }

        for (uint32_t frame = 0; frame < numFrames; ++frame) {
            for (uint32_t angle = 0; angle < SpriteFrame::NUM_ANGLES; ++angle) {
                const ViewRef& view = views[(size_t) frame * SpriteFrame::NUM_ANGLES + angle];
                const uint32_t imageDataOffset = view.viewOffset + VIEW_HEADER_SIZE;
                // The search finds an exact match without a test for end(): each view put its
                // offset in the list, and only duplicates were removed.
                const auto iter = std::lower_bound(
                    images.begin(), images.end(), imageDataOffset, [](const DecodedImage& a, const uint32_t offset) {
                        return a.imageDataOffset < offset;
                    });

                // Transposed: the CEL's rows are the view's columns
                SpriteFrameAngle& out = pFrames[frame].angles[angle];
                // From here the frames own the pixels. Views with the same image get the same
                // pointer, which is why freeSprite has to remove duplicates before deleting.
                out.pTexture = iter->image.pPixels;
                out.width = iter->image.height;
                // The height field has 15 bits and shares its 16-bit unit with 'flipped'; the mask
                // cuts the value to fit.
                out.height = iter->image.width & 0x7FFF;
                out.flipped = (view.bMirrored) ? 1 : 0;
                // The offsets are signed: the bytes FF F0 read as -16.
                out.leftOffset = (int16_t) Endian::loadBig16(pData + view.viewOffset);
                out.topOffset = (int16_t) Endian::loadBig16(pData + view.viewOffset + 2);
            }
        }

        spriteOut.pFrames = pFrames;
        spriteOut.numFrames = numFrames;
        return true;
    }

    // Several views can point to one texture, so the pointers are gathered and made unique before
    // any is deleted. The frames go last, as the pointers are read from them.
    void freeSprite(Sprite& sprite) noexcept {
        if (sprite.pFrames) {
            std::vector<uint16_t*> textures;
            textures.reserve((size_t) sprite.numFrames * SpriteFrame::NUM_ANGLES);

            for (uint32_t frame = 0; frame < sprite.numFrames; ++frame) {
                for (const SpriteFrameAngle& view : sprite.pFrames[frame].angles) {
                    // Skips runs of the same pointer, so a frame with a single view adds one entry
                    // instead of eight. Repeats further apart are left to the sort below.
                    if (view.pTexture && (textures.empty() || textures.back() != view.pTexture)) {
                        textures.push_back(view.pTexture);
                    }
                }
            }

            // std::unique drops only equal neighbours, so the pointers must be sorted first.
            std::sort(textures.begin(), textures.end());
            textures.erase(std::unique(textures.begin(), textures.end()), textures.end());

            for (uint16_t* const pTexture : textures) {
                delete[] pTexture;
            }

            delete[] sprite.pFrames;
        }

        // Emptying the sprite lets load decode it again and makes a second call harmless.
        sprite.pFrames = nullptr;
        sprite.numFrames = 0;
        sprite.resourceNum = 0;
    }

    void init() noexcept {
        // Overwrites the entries without freeing what they point to, so loaded sprites must be
        // freed before init is called again.
        gSprites.assign(NUM_SPRITES, Sprite{ nullptr, 0, 0 });
    }

    void shutdown() noexcept {
        // Must come before the clear, which would lose the only pointers to the frames.
        freeAll();
        gSprites.clear();
    }

    // Keeps the table at its size, so get and load go on working afterwards.
    void freeAll() noexcept {
        for (Sprite& sprite : gSprites) {
            freeSprite(sprite);
        }
    }

    void free(const uint32_t resourceNum) noexcept {
        freeSprite(*get(resourceNum));
    }

    Sprite* get(const uint32_t resourceNum) noexcept {
        // There is no range check: the number must be from 385 to 473 and init must have run.
        // Resource 387 is entry 2.
        return &gSprites[resourceNum - FIRST_SPRITE_RESOURCE_NUM];
    }

    const Sprite& load(const uint32_t resourceNum) noexcept {
        // A reference into the table, so the decoded frames stay there and later calls return at
        // the test below. The result holds until the sprite is freed.
        Sprite& sprite = *get(resourceNum);

        if (sprite.pFrames)
            return sprite;

        // The raw data stays with the resource manager
        const Resource* const pResource = Resources::load(resourceNum);
        char error[256];

        if (!decodeSprite(pResource->pData, pResource->size, sprite, error)) {
            FatalErrors::
                errorWithFormat("%s Sprite resource %u is damaged: %s.\n", LOAD_FAILED_MSG, resourceNum, error);
        }

        // decodeSprite leaves this field alone, so it is set here once decoding has succeeded.
        sprite.resourceNum = resourceNum;
        return sprite;
    }
}
