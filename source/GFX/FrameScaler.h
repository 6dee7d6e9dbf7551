// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Scales a frame of 0x00RRGGBB pixels into a rectangle of another size, on the processor: nearest-pixel,
// or sharp, which is nearest-pixel up to the largest whole factor and then a linear step for the rest, so
// that at any factor every frame pixel covers the same screen area, its edges shared with its neighbours
// over at most two screen pixels. At whole factors the two are the same, pixel for pixel; smaller than the
// frame, sharp is plain bilinear.
namespace FrameScaler {
    // One output pixel along an axis: the frame pixel it shows, or the two it blends with the second's
    // weight (0 to 256; 0 = the first alone)
    struct Tap {
        uint32_t first;
        uint32_t second;
        uint32_t weight;
    };

    // The taps of output pixels 0 ... numTaps - 1 of an axis that scales 'frameSize' pixels to 'outputSize'
    void computeTaps(uint32_t frameSize, uint32_t outputSize, bool bSharp, uint32_t numTaps, std::vector<Tap>& taps);

    // Where the scaled frame goes: the visible part of the output rectangle (width x height pixels, rows
    // 'pitch' pixels apart), and the rectangle's whole size, which sets the scale
    struct Target {
        uint32_t* pPixels;
        uint32_t pitch;
        uint32_t width;
        uint32_t height;
        uint32_t rectWidth;
        uint32_t rectHeight;
    };

    // Scales the frame into the target, every frame pixel ANDed with 'mask' first, on the drawing threads
    void scale(
        const uint32_t* pFrame,
        uint32_t frameWidth,
        uint32_t frameHeight,
        const Target& target,
        bool bSharp,
        uint32_t mask) noexcept;
}
