// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Rectangles of the framebuffer as an overlay (the status bar, the view border) drew them, kept so that
// a frame whose overlay shows the same as the last one copies them back instead of planning and drawing
// the overlay again. The overlay keeps its own record of what it showed. Only rectangles the overlay
// writes whole with opaque pixels may be kept: what lay beneath them then does not show.
class KeptPixels {
public:
    // Framebuffer columns x0 ... x1 - 1 in rows y0 ... y1 - 1
    struct Rect {
        uint32_t x0;
        uint32_t y0;
        uint32_t x1;
        uint32_t y1;
    };

    static constexpr uint32_t MAX_RECTS = 4;

    // Copies the rectangles (clipped to the framebuffer; at most MAX_RECTS) out of the framebuffer
    void keep(const Rect* pRects, uint32_t numRects) noexcept;

    // Copies the kept rectangles back into the framebuffer. False, and nothing copied, when nothing is
    // kept or the framebuffer's size changed since.
    bool restore() const noexcept;

    void forget() noexcept;

    // Whether restore would copy the rectangles back
    bool isKept() const noexcept;

private:
    std::vector<uint32_t> mPixels;
    Rect mRects[MAX_RECTS] = {};
    uint32_t mNumRects = 0;
    uint32_t mScreenWidth = 0;
    uint32_t mScreenHeight = 0;
    bool mbKept = false;
};
