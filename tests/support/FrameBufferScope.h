// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace TestSupport {
    // Points the framebuffer at a buffer of the given render scale filled with 'fill', and sets the screen size
    // and the view tables, for the life of the object
    struct FrameBufferScope {
        std::vector<uint32_t> pixels;
        uint32_t* pOldFrameBuffer;
        uint32_t oldW, oldH, oldScreenSize;

        FrameBufferScope(uint32_t scale, uint32_t screenSize, uint32_t fill = 0xDEADBEEF);
        ~FrameBufferScope();
        FrameBufferScope(const FrameBufferScope&) = delete;
        FrameBufferScope& operator=(const FrameBufferScope&) = delete;

        // A pixel of the 3D view, (0, 0) being its top-left
        uint32_t viewPixel(uint32_t x, uint32_t y) const;
    };
}
