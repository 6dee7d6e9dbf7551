// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/KeptPixels.h"

#include "GFX/DrawThreads.h"
#include "GFX/Video.h"

#include <algorithm>
#include <cstring>

namespace {
    // Below this many pixels a copy is not worth sharing out over the drawing threads
    constexpr size_t MIN_PIXELS_PER_BAND = 65536;

    // A rectangle whose runs are this long on average is kept as runs: writing a run costs about as
    // much as copying this many pixels from memory
    constexpr size_t MIN_MEAN_RUN_LENGTH = 8;

    // Calls func(firstRow, endRow) for bands of a rectangle's rows, on the drawing threads when it is big
    template <class RowsFunc>
    void forRowBands(const KeptPixels::Rect& rect, const RowsFunc& func) noexcept {
        // The rectangle must not be empty: with no rows the upper limit of the clamp below would
        // be less than its lower limit. keep drops empty rectangles before they get here.
        const uint32_t numRows = rect.y1 - rect.y0;
        const size_t numPixels = (size_t) (rect.x1 - rect.x0) * numRows;
        // A rectangle of 1920 x 200 has 384000 pixels and gets 5 bands of 40 rows, given at least
        // two threads; anything under 131072 pixels stays in one band.
        const uint32_t numBands = (uint32_t) std::clamp<
            size_t>(numPixels / MIN_PIXELS_PER_BAND, 1, std::min<size_t>(numRows, 4 * DrawThreads::getNumThreads()));
        const uint32_t rowsPerBand = (numRows + numBands - 1) / numBands;

        auto band = [&](const uint32_t bandIndex) noexcept {
            // Both ends are clamped, as rounding up can exhaust the rows early: 10 rows in 7 bands
            // are 2 rows each, so bands 5 and 6 get the empty range 10 to 10. Rows count from the
            // top of the rectangle.
            const uint32_t firstRow = std::min(bandIndex * rowsPerBand, numRows);
            func(firstRow, std::min(firstRow + rowsPerBand, numRows));
        };

        DrawThreads::forEachPart(numBands, band);
    }

}

// Stores the rows packed, 'width' pixels apart, while those of the frame lie a screen width apart.
// mPixels must already have room for the rectangle; the bands write separate rows of it.
void KeptPixels::keepPixels(KeptRect& kept, const uint32_t* const pFrame) noexcept {
    const Rect& rect = kept.rect;
    const uint32_t width = rect.x1 - rect.x0;
    uint32_t* const pKept = mPixels.data() + kept.firstPixel;
    const size_t pitch = mScreenWidth;

    forRowBands(rect, [=](const uint32_t firstRow, const uint32_t endRow) noexcept {
        for (uint32_t r = firstRow; r < endRow; ++r) {
            std::memcpy(pKept + (size_t) r * width, pFrame + (rect.y0 + r) * pitch + rect.x0, width * sizeof(uint32_t));
        }
    });
}

// Works on one thread, since each row appends to the shared vectors and may refer to the row
// before it.
bool KeptPixels::keepRuns(KeptRect& kept, const uint32_t* const pFrame) noexcept {
    const Rect& rect = kept.rect;
    const uint32_t width = rect.x1 - rect.x0;
    const size_t pitch = mScreenWidth;
    // The limit covers the whole rectangle, counted on top of the runs of earlier ones: 320 x 32
    // pixels may add 1280 runs. Rows that share runs add none, so they leave room for busier rows.
    // Under 8 pixels the allowance is 0 and the rectangle is kept as pixels.
    const size_t maxRuns = mRuns.size() + (size_t) width * (rect.y1 - rect.y0) / MIN_MEAN_RUN_LENGTH;
    // The last row that wrote its own runs. It need not move on after a shared row, whose pixels
    // are the same.
    const uint32_t* pPrevRow = nullptr;
    kept.firstRow = mRowRuns.size();

    for (uint32_t y = rect.y0; y < rect.y1; ++y) {
        const uint32_t* const pRow = pFrame + y * pitch + rect.x0;

        // A row like the one above it shares its runs
        if (pPrevRow && (std::memcmp(pRow, pPrevRow, width * sizeof(uint32_t)) == 0)) {
            // The last pair always exists here, as pPrevRow is set only after a row has pushed
            // one.
            const size_t prev = mRowRuns.size() - 2;
            mRowRuns.push_back(mRowRuns[prev]);
            mRowRuns.push_back(mRowRuns[prev + 1]);
            continue;
        }

        const uint32_t firstRun = (uint32_t) mRuns.size();

        for (uint32_t x = 0; x < width;) {
            const uint32_t color = pRow[x];
            uint32_t end = x + 1;

            while ((end < width) && (pRow[end] == color)) {
                ++end;
            }

            // Tested before each run is added, so a rectangle of short runs is given up early
            // instead of being scanned to its end.
            if (mRuns.size() >= maxRuns)
                return false;

            mRuns.push_back({ color, end - x });
            x = end;
        }

        // Every row has exactly one pair, shared or not, so row r is found at 2 * r from
        // kept.firstRow without walking the rows before it.
        mRowRuns.push_back(firstRun);
        mRowRuns.push_back((uint32_t) mRuns.size() - firstRun);
        pPrevRow = pRow;
    }

    return true;
}

void KeptPixels::keep(const Rect* const pRects, const uint32_t numRects) noexcept {
    // Cleared first and set only at the very end, so that no early return leaves half-filled data
    // marked as kept.
    mbKept = false;
    mNumRects = 0;
    mScreenWidth = Video::gScreenWidth;
    mScreenHeight = Video::gScreenHeight;
    const uint32_t* const pFrame = Video::gpFrameBuffer;

    if (!pFrame)
        return;

    try {
        size_t numPixels = 0;
        mRuns.clear();
        mRowRuns.clear();

        for (uint32_t i = 0; (i < numRects) && (mNumRects < MAX_RECTS); ++i) {
            KeptRect kept = { pRects[i], true, 0, 0 };
            Rect& rect = kept.rect;
            // Only the far ends need clipping, the coordinates being unsigned. A rectangle that
            // starts beyond the screen becomes empty and is skipped, without using up one of the
            // MAX_RECTS places.
            rect.x1 = std::min(rect.x1, mScreenWidth);
            rect.y1 = std::min(rect.y1, mScreenHeight);

            if ((rect.x0 >= rect.x1) || (rect.y0 >= rect.y1))
                continue;

            // As runs while they are long enough, else as pixels
            const size_t runsBefore = mRuns.size();
            const size_t rowRunsBefore = mRowRuns.size();

            if (!keepRuns(kept, pFrame)) {
                // Drops the runs of the failed attempt; those of earlier rectangles lie before
                // these sizes and stay valid.
                mRuns.resize(runsBefore);
                mRowRuns.resize(rowRunsBefore);
                kept.bRuns = false;
                kept.firstPixel = numPixels;
                numPixels += (size_t) (rect.x1 - rect.x0) * (rect.y1 - rect.y0);

                // The buffer only grows, so later calls reuse it. Growing may move it, which is
                // why a rectangle stores an index and keepPixels fetches the pointer afterwards.
                if (mPixels.size() < numPixels) {
                    mPixels.resize(numPixels);
                }

                keepPixels(kept, pFrame);
            }

            mRects[mNumRects++] = kept;
        }
    } catch (...) {
        mNumRects = 0;
        return;    // Without the memory the overlay is drawn every frame
    }

    // Also set when clipping left no rectangle: restore then succeeds and copies nothing.
    mbKept = true;
}

bool KeptPixels::isKept() const noexcept {
    // The sizes must match because the rectangles were clipped to the old screen and rows are
    // addressed by its width.
    return mbKept && Video::gpFrameBuffer && (mScreenWidth == Video::gScreenWidth) &&
        (mScreenHeight == Video::gScreenHeight);
}

bool KeptPixels::restore() const noexcept {
    if (!isKept())
        return false;

    uint32_t* const pFrame = Video::gpFrameBuffer;
    // Equal to the current screen width, as isKept has just checked.
    const size_t pitch = mScreenWidth;

    for (uint32_t i = 0; i < mNumRects; ++i) {
        const KeptRect& kept = mRects[i];
        const Rect& rect = kept.rect;
        const uint32_t width = rect.x1 - rect.x0;

        if (kept.bRuns) {
            const Run* const pRuns = mRuns.data();
            const uint32_t* const pRowRuns = mRowRuns.data() + kept.firstRow;

            forRowBands(rect, [=](const uint32_t firstRow, const uint32_t endRow) noexcept {
                for (uint32_t r = firstRow; r < endRow; ++r) {
                    uint32_t* pDst = pFrame + (rect.y0 + r) * pitch + rect.x0;
                    // The first number is an index into all of mRuns and not relative to this
                    // rectangle, so several rows can name the same runs.
                    const Run* const pRowFirst = pRuns + pRowRuns[2 * r];
                    const Run* const pRowEnd = pRowFirst + pRowRuns[2 * r + 1];

                    // The lengths of a row's runs add up to the rectangle's width, so the fills
                    // end exactly at x1.
                    for (const Run* pRun = pRowFirst; pRun < pRowEnd; ++pRun) {
                        std::fill_n(pDst, pRun->length, pRun->color);
                        pDst += pRun->length;
                    }
                }
            });
        } else {
            const uint32_t* const pKept = mPixels.data() + kept.firstPixel;

            forRowBands(rect, [=](const uint32_t firstRow, const uint32_t endRow) noexcept {
                for (uint32_t r = firstRow; r < endRow; ++r) {
                    std::memcpy(
                        pFrame + (rect.y0 + r) * pitch + rect.x0, pKept + (size_t) r * width, width * sizeof(uint32_t));
                }
            });
        }
    }

    return true;
}

// The vectors keep their memory for the next keep.
void KeptPixels::forget() noexcept {
    mbKept = false;
    mNumRects = 0;
}
