// SPDX-License-Identifier: GPL-2.0-or-later
#include "FrameBufferScope.h"

#include "Renderer/Renderer.h"
#include "GFX/Video.h"

#include <cstddef>

namespace TestSupport {
    // Redirects the game's global framebuffer to a vector owned by the object and puts the saved
    // globals back at the end. The sizes are set first, as the allocation needs them, and the math
    // tables are built last.
    FrameBufferScope::FrameBufferScope(const uint32_t scale, const uint32_t screenSize, const uint32_t fill) {
        pOldFrameBuffer = Video::gpFrameBuffer;
        oldW = Video::gScreenWidth;
        oldH = Video::gScreenHeight;
        oldScreenSize = Renderer::gScreenSize;
        Video::gScreenWidth = Video::REFERENCE_SCREEN_WIDTH * scale;
        Video::gScreenHeight = Video::REFERENCE_SCREEN_HEIGHT * scale;
        pixels.assign((std::size_t) Video::gScreenWidth * Video::gScreenHeight, fill);
        Video::gpFrameBuffer = pixels.data();
        Renderer::gScreenSize = screenSize;
        Renderer::initMathTables();
    }

    FrameBufferScope::~FrameBufferScope() {
        // Nested scopes must end in reverse order, or an older pointer comes back.
        Video::gpFrameBuffer = pOldFrameBuffer;
        Video::gScreenWidth = oldW;
        Video::gScreenHeight = oldH;
        Renderer::gScreenSize = oldScreenSize;
    }

    uint32_t FrameBufferScope::viewPixel(const uint32_t x, const uint32_t y) const {
        // Uses the current globals, so call it only while this scope is the innermost one.
        return pixels[(Renderer::g3dViewYOffset + y) * Video::gScreenWidth + Renderer::g3dViewXOffset + x];
    }
}
