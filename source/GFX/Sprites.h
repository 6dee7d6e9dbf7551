// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// One view of a sprite frame: a column-major image (column c, row r at c * height + r) of 1-5-5-5
// pixels with bit 15 opaque. Views that use the same image share its pixels.
struct SpriteFrameAngle {
    uint16_t* pTexture;
    uint16_t width;          // Columns
    uint16_t height : 15;    // Rows
    uint16_t flipped : 1;    // Drawn mirrored left to right
    int16_t leftOffset;      // Image position relative to the thing's position
    int16_t topOffset;       // Top of the image relative to the thing's base
};

// Eight views, one per viewing direction; a frame with a single view holds eight copies of it
struct SpriteFrame {
    static constexpr uint32_t NUM_ANGLES = 8;
    SpriteFrameAngle angles[NUM_ANGLES];
};

struct Sprite {
    SpriteFrame* pFrames;    // Array new; null while not loaded
    uint32_t numFrames;
    uint32_t resourceNum;
};

// The sprites of the things in the world, one resource each (all frames of one kind of thing),
// decoded on first use and freed at level end.
//
// A sprite resource (big-endian) starts with its frame words: bits 0-29 the frame's byte offset in
// the resource, bit 30 set when the frame has eight views, bit 31 (one view only) the view is
// mirrored; the number of frames is the first word's offset / 4. A one-view frame holds leftOffset
// and topOffset (int16 each) then a CEL resource image. An eight-view frame holds eight view words;
// view offset = (frame offset + view word) with bits 30-31 cleared, and bit 31 of that sum marks the
// view as mirrored; each view holds offsets and a CEL image like a one-view frame. The CEL images
// are stored transposed: each CEL row is one column of the view. An image's data runs up to the
// next larger image offset in the resource, the last one to the end of the resource.
namespace Sprites {
    constexpr uint32_t FIRST_SPRITE_RESOURCE_NUM = 385;
    constexpr uint32_t END_SPRITE_RESOURCE_NUM = 474;
    constexpr uint32_t NUM_SPRITES = END_SPRITE_RESOURCE_NUM - FIRST_SPRITE_RESOURCE_NUM;

    constexpr uint32_t FRAME_OFFSET_MASK = 0x3FFFFFFF;
    constexpr uint32_t FRAME_HAS_8_VIEWS = 0x40000000;
    constexpr uint32_t VIEW_MIRRORED = 0x80000000;

    constexpr uint32_t getNumSprites() noexcept {
        return NUM_SPRITES;
    }
    constexpr uint32_t getFirstSpriteResourceNum() noexcept {
        return FIRST_SPRITE_RESOURCE_NUM;
    }
    constexpr uint32_t getEndSpriteResourceNum() noexcept {
        return END_SPRITE_RESOURCE_NUM;
    }

    void init() noexcept;
    void shutdown() noexcept;
    void freeAll() noexcept;
    void free(uint32_t resourceNum) noexcept;

    // The table entry of a sprite resource (385 ... 473); never loads
    Sprite* get(uint32_t resourceNum) noexcept;

    // The sprite, decoded from its resource on first use. A sprite whose data is damaged (frame
    // table, offsets or images out of bounds, images that do not decode) ends the program with an
    // error naming its resource and what is wrong.
    const Sprite& load(uint32_t resourceNum) noexcept;

    // Decodes a sprite resource into 'spriteOut' (frames and numFrames; resourceNum is left alone).
    // On damaged data returns false with a description in 'errorOut' and leaves nothing allocated.
    bool decodeSprite(const std::byte* pData, uint32_t dataSize, Sprite& spriteOut, char (&errorOut)[256]) noexcept;

    // Frees the frames and images of a sprite and empties it (once per shared image)
    void freeSprite(Sprite& sprite) noexcept;
}
