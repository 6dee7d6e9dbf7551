// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/KeptPixels.h"

#include "GFX/DrawThreads.h"
#include "GFX/Video.h"

#include <algorithm>
#include <cstring>

namespace {
    // Below this many pixels a copy is not worth sharing out over the drawing threads
    constexpr size_t MIN_PIXELS_PER_BAND = 65536;

    // Calls copyRows(rect, keptOffset, firstRow, endRow) for bands of rows of each rectangle, the bands
    // of a big rectangle on the drawing threads; keptOffset is where the rectangle's rows start in the
    // kept pixels (row after row, each as wide as the rectangle)
    template <class CopyRowsFunc>
    void forRectRows(
        const KeptPixels::Rect* const pRects,
        const uint32_t numRects,
        const CopyRowsFunc& copyRows) noexcept {
        size_t keptOffset = 0;

        for (uint32_t i = 0; i < numRects; ++i) {
            const KeptPixels::Rect& rect = pRects[i];
            const uint32_t numRows = rect.y1 - rect.y0;
            const size_t numPixels = (size_t) (rect.x1 - rect.x0) * numRows;
            const uint32_t numBands = (uint32_t) std::clamp<size_t>(
                numPixels / MIN_PIXELS_PER_BAND, 1, std::min<size_t>(numRows, 4 * DrawThreads::getNumThreads()));
            const uint32_t rowsPerBand = (numRows + numBands - 1) / std::max(numBands, 1u);

            auto band = [&](const uint32_t bandIndex) noexcept {
                const uint32_t firstRow = std::min(bandIndex * rowsPerBand, numRows);
                copyRows(rect, keptOffset, firstRow, std::min(firstRow + rowsPerBand, numRows));
            };

            DrawThreads::forEachPart(numBands, band);
            keptOffset += numPixels;
        }
    }
}

void KeptPixels::keep(const Rect* const pRects, const uint32_t numRects) noexcept {
    mbKept = false;
    mNumRects = 0;
    mScreenWidth = Video::gScreenWidth;
    mScreenHeight = Video::gScreenHeight;
    size_t numPixels = 0;

    for (uint32_t i = 0; (i < numRects) && (mNumRects < MAX_RECTS); ++i) {
        Rect rect = pRects[i];
        rect.x1 = std::min(rect.x1, mScreenWidth);
        rect.y1 = std::min(rect.y1, mScreenHeight);

        if ((rect.x0 >= rect.x1) || (rect.y0 >= rect.y1))
            continue;

        mRects[mNumRects++] = rect;
        numPixels += (size_t) (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
    }

    if ((!Video::gpFrameBuffer) || (numPixels == 0))
        return;

    try {
        mPixels.resize(numPixels);
    } catch (...) {
        return;    // Without the memory the overlay is drawn every frame
    }

    const uint32_t* const pFrame = Video::gpFrameBuffer;
    uint32_t* const pPixels = mPixels.data();
    const size_t pitch = mScreenWidth;

    forRectRows(
        mRects,
        mNumRects,
        [=](const Rect& rect, const size_t keptOffset, const uint32_t firstRow, const uint32_t endRow) noexcept {
            const uint32_t width = rect.x1 - rect.x0;

            for (uint32_t r = firstRow; r < endRow; ++r) {
                std::memcpy(
                    pPixels + keptOffset + (size_t) r * width,
                    pFrame + (rect.y0 + r) * pitch + rect.x0,
                    width * sizeof(uint32_t));
            }
        });

    mbKept = true;
}

bool KeptPixels::isKept() const noexcept {
    return mbKept && Video::gpFrameBuffer && (mScreenWidth == Video::gScreenWidth) &&
        (mScreenHeight == Video::gScreenHeight);
}

bool KeptPixels::restore() const noexcept {
    if (!isKept())
        return false;

    uint32_t* const pFrame = Video::gpFrameBuffer;
    const uint32_t* const pPixels = mPixels.data();
    const size_t pitch = mScreenWidth;

    forRectRows(
        mRects,
        mNumRects,
        [=](const Rect& rect, const size_t keptOffset, const uint32_t firstRow, const uint32_t endRow) noexcept {
            const uint32_t width = rect.x1 - rect.x0;

            for (uint32_t r = firstRow; r < endRow; ++r) {
                std::memcpy(
                    pFrame + (rect.y0 + r) * pitch + rect.x0,
                    pPixels + keptOffset + (size_t) r * width,
                    width * sizeof(uint32_t));
            }
        });

    return true;
}

void KeptPixels::forget() noexcept {
    mbKept = false;
    mNumRects = 0;
}
