// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Rectangles of the framebuffer as an overlay (the status bar, the view border) drew them, kept so that
// a frame whose overlay shows the same as the last one copies them back instead of planning and drawing
// the overlay again. The overlay keeps its own record of what it showed. Only rectangles the overlay
// writes whole with opaque pixels may be kept: what lay beneath them then does not show.
//
// A magnified overlay is rows of long runs of one colour, most rows like the row above: such a
// rectangle is kept as the runs of each row, which are written back without reading the kept pixels
// (at a high render scale the kept pixels of a full copy would come from memory, not the cache, and
// copying them would cost more than drawing the overlay).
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
    // A run of pixels of one colour along a row
    struct Run {
        uint32_t color;
        uint32_t length;
    };

    struct KeptRect {
        Rect rect;
        bool bRuns;           // Kept as runs (else as pixels)
        size_t firstPixel;    // Pixels: where its rows start in mPixels
        size_t firstRow;      // Runs: where its rows start in mRowRuns
    };

    // False (with what it added to the runs left for the caller to drop) when the runs are too short
    bool keepRuns(KeptRect& kept, const uint32_t* pFrame) noexcept;
    void keepPixels(KeptRect& kept, const uint32_t* pFrame) noexcept;

    std::vector<uint32_t> mPixels;
    std::vector<Run> mRuns;
    std::vector<uint32_t> mRowRuns;    // Two numbers a row: its first run and its number of runs
    KeptRect mRects[MAX_RECTS] = {};
    uint32_t mNumRects = 0;
    uint32_t mScreenWidth = 0;
    uint32_t mScreenHeight = 0;
    bool mbKept = false;
};
