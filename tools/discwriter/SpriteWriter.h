// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "CelEncoder.h"

#include <array>

// Builds sprite resources: the frame words, then each frame. A frame word holds the frame's byte
// offset in the resource (bits 0-29), bit 30 when the frame has eight views, and bit 31 when its
// single view is mirrored. A one-view frame is that view; an eight-view frame is eight view words
// (the view's offset minus the frame's offset, bit 31 set for a mirrored view) followed by its
// views. A view is leftOffset and topOffset (big-endian int16) and a CEL resource image stored
// transposed: CEL row c holds column c of the picture.
namespace SpriteWriter {
    using DiscWriter::Bytes;

    // One picture as it appears on screen (row-major, top row first)
    struct View {
        CelEncoder::RgbaImage image;
        int16_t leftOffset = 0;    // Columns left of the thing's position
        int16_t topOffset = 0;     // Rows above the thing's base
    };

    struct Frame {
        // One view for every direction (when bEightViews is false: views[0], mirrored by bMirrored),
        // or eight directions each showing views[viewOfDirection[d]], mirrored where mirrored[d]
        bool bEightViews = false;
        bool bMirrored = false;
        std::vector<View> views;
        std::array<uint32_t, 8> viewOfDirection = {};
        std::array<bool, 8> mirrored = {};
    };

    // Throws WriterError for frames without views, out-of-range view numbers, or pictures the
    // CEL format cannot hold. Frame 0 follows the frame table directly.
    Bytes buildSprite(const std::vector<Frame>& frames, const CelEncoder::Options& celOptions);
}
