// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "FrameBufferScope.h"
#include "GameDataFolder.h"

#include <cstdint>
#include <vector>

struct CelImage;

// The demo disc's resources as the game data of a test, with the image cache and the big-number font up as the
// program has them at start-up
class DemoInterfaceData {
public:
    DemoInterfaceData();
    ~DemoInterfaceData();

    // The demo disc's resource file, built once per test program
    static const std::vector<uint8_t>& rezFile();

private:
    TestSupport::GameDataFolder mData;
};

// The rectangle, in framebuffer pixels, of the pixels that differ between two frames (inclusive bounds)
struct PixelBox {
    int32_t x0 = INT32_MAX;
    int32_t y0 = INT32_MAX;
    int32_t x1 = INT32_MIN;
    int32_t y1 = INT32_MIN;

    bool isEmpty() const noexcept {
        return x0 > x1;
    }
};

PixelBox findChangedPixels(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& reference, uint32_t width);

// The rectangle of a CelImage's opaque pixels, relative to its top-left (empty when it has none)
PixelBox findOpaquePixels(const CelImage& image);
