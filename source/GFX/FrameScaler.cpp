// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/FrameScaler.h"

#include "GFX/DrawThreads.h"

#include <algorithm>
#include <cstring>

namespace FrameScaler {
    // Sharp mode traced for 2 frame pixels scaled to 5: den is 10 and the whole factor 2. Output
    // pixel 2 has num = 10 and edge = 1, so it lies on the edge and gets weight 128, half of each
    // pixel. Pixels 0 and 1 show frame pixel 0 alone, pixels 3 and 4 show frame pixel 1 alone.
    void computeTaps(
        const uint32_t frameSize,
        const uint32_t outputSize,
        const bool bSharp,
        const uint32_t numTaps,
        std::vector<Tap>& taps) {
        taps.resize(numTaps);

        // A zero size would divide by zero below or leave no last pixel to clamp to, so every tap
        // points at pixel 0.
        if ((frameSize == 0) || (outputSize == 0)) {
            std::fill(taps.begin(), taps.end(), Tap{ 0, 0, 0 });
            return;
        }

        const int64_t lastPixel = (int64_t) frameSize - 1;

        // Exact in integers: output pixel i's centre lies at (2i + 1) * frameSize / (2 * outputSize) frame pixels
        const int64_t den = 2 * (int64_t) outputSize;
        // At least 1, as the division gives 0 when the output is smaller than the frame: with a
        // factor of 0 every distance would be den and every weight 128.
        const int64_t wholeFactor = std::max<int64_t>(1, (int64_t) outputSize / (int64_t) frameSize);

        for (uint32_t i = 0; i < numTaps; ++i) {
            const int64_t num = (2 * (int64_t) i + 1) * (int64_t) frameSize;
            Tap& tap = taps[i];

            if (!bSharp) {
                tap = { (uint32_t) std::min<int64_t>((int64_t) i * frameSize / outputSize, lastPixel), 0, 0 };
                tap.second = tap.first;
                continue;
            }

            // The nearest edge between two frame pixels, and how far the centre lies from it in pixels of the
            // frame scaled by the whole factor: within half such a pixel of the edge the two blend linearly
            const int64_t edge = (2 * num + den) / (2 * den);
            // The added den is the half pixel that moves the blend range from -1/2 ... 1/2 to 0
            // ... 1, so that this fraction is itself the weight of the second pixel.
            const int64_t distanceNum = 2 * (num - edge * den) * wholeFactor + den;    // Over 2 * den
            int64_t weight = 0;

            if (distanceNum >= 2 * den) {
                weight = 256;
            } else if (distanceNum > 0) {
                // Rounded to nearest, which can still reach 256 with a large den; the test below
                // therefore looks at the weight and not at the branch taken.
                weight = (256 * distanceNum + den) / (2 * den);
            }

            // At the frame's borders the edge is 0 or frameSize, with a pixel on one side only:
            // both taps then clamp to that same pixel.
            tap.first = (uint32_t) std::clamp<int64_t>(edge - 1, 0, lastPixel);
            tap.second = (uint32_t) std::clamp<int64_t>(edge, 0, lastPixel);
            tap.weight = (uint32_t) weight;

            // A tap that shows one pixel is always stored as that pixel in 'first' with weight 0.
            // The row copy and the unblended path in scale recognise it by that weight.
            if ((weight == 256) || (tap.first == tap.second)) {
                tap.first = (weight == 0) ? tap.first : tap.second;
                tap.weight = 0;
            }

            if (tap.weight == 0) {
                tap.second = tap.first;
            }
        }
    }

    // 'b' weighted by 'weight' (0 to 256) over 'a', each channel on its own
    static inline uint32_t blend(const uint32_t a, const uint32_t b, const uint32_t weight) noexcept {
        const uint32_t weightA = 256 - weight;
        // Red and blue share one multiplication: the weights add up to 256, so a channel reaches
        // at most 255 * 256, which fits the 16 bits up to the next channel. Two equal colours come
        // out unchanged; the top byte is dropped.
        const uint32_t redBlue = (((a & 0xFF00FFu) * weightA + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
        const uint32_t green = (((a & 0x00FF00u) * weightA + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
        return redBlue | green;
    }

    // The taps of the last scaling, kept while the sizes stay the same
    struct AxisTaps {
        std::vector<Tap> taps;
        uint32_t frameSize = 0;
        uint32_t outputSize = 0;
        uint32_t numTaps = 0;
        bool bSharp = false;

        // The returned pointer holds until a later call with other sizes refills the vector.
        const Tap*
            get(const uint32_t newFrameSize, const uint32_t newOutputSize, const bool bNewSharp, const uint32_t n) {
            if ((frameSize != newFrameSize) || (outputSize != newOutputSize) || (bSharp != bNewSharp) ||
                (numTaps != n)) {
                computeTaps(newFrameSize, newOutputSize, bNewSharp, n, taps);
                // The sizes are recorded only after computeTaps has succeeded; if it throws for
                // lack of memory, they still describe the old taps.
                frameSize = newFrameSize;
                outputSize = newOutputSize;
                bSharp = bNewSharp;
                numTaps = n;
            }

            return taps.data();
        }
    };

    // One cache per axis, as a single one would be recomputed twice a frame whenever width and
    // height differ. They have no lock: scale fills them before its bands start, and the bands
    // only read them.
    static AxisTaps gColumnTaps;
    static AxisTaps gRowTaps;

    static void scaleRow(
        const uint32_t* const pSrc,
        const Tap* const pColumnTaps,
        const uint32_t width,
        const uint32_t mask,
        uint32_t* const pDst) noexcept {
        for (uint32_t x = 0; x < width; ++x) {
            const Tap& tap = pColumnTaps[x];
            // Masked before blending, so that bits outside the mask cannot affect the mixed
            // colour.
            const uint32_t first = pSrc[tap.first] & mask;
            pDst[x] = (tap.weight == 0) ? first : blend(first, pSrc[tap.second] & mask, tap.weight);
        }
    }

    // Two frame rows scaled horizontally, kept for the output rows that blend them
    struct RowCache {
        std::vector<uint32_t> rows[2];
        // UINT32_MAX stands for an empty slot; no row of a frame has that number.
        uint32_t rowNums[2] = { UINT32_MAX, UINT32_MAX };
        uint32_t lastUsed = 0;

        const uint32_t* get(
            const uint32_t rowNum,
            const uint32_t* const pFrame,
            const uint32_t frameWidth,
            const Tap* const pColumnTaps,
            const uint32_t width,
            const uint32_t mask) noexcept {
            for (uint32_t slot = 0; slot < 2; ++slot) {
                if (rowNums[slot] == rowNum) {
                    lastUsed = slot;
                    return rows[slot].data();
                }
            }

            // Replaces the slot not used last. Going from output rows that blend frame rows 4 and
            // 5 to ones that blend 5 and 6, row 5 is found and row 6 takes the place of row 4, so
            // each frame row is usually scaled once per band.
            const uint32_t slot = 1 - lastUsed;
            scaleRow(pFrame + (size_t) rowNum * frameWidth, pColumnTaps, width, mask, rows[slot].data());
            rowNums[slot] = rowNum;
            lastUsed = slot;
            return rows[slot].data();
        }
    };

    void scale(
        const uint32_t* const pFrame,
        const uint32_t frameWidth,
        const uint32_t frameHeight,
        const Target& target,
        const bool bSharp,
        const uint32_t mask) noexcept {
        if ((target.width == 0) || (target.height == 0) || (frameWidth == 0) || (frameHeight == 0) || (!pFrame))
            return;

        const Tap* pColumnTaps = nullptr;
        const Tap* pRowTaps = nullptr;

        try {
            pColumnTaps = gColumnTaps.get(frameWidth, target.rectWidth, bSharp, target.width);
            pRowTaps = gRowTaps.get(frameHeight, target.rectHeight, bSharp, target.height);
        } catch (...) {
            return;    // No memory for the taps: this frame is not shown
        }

        constexpr uint32_t MIN_ROWS_PER_BAND = 16;
        // With 1080 rows and 8 threads, 67 bands are limited to 32 of 34 rows each, the last one
        // having 26. Fewer than 16 rows make one band.
        const uint32_t numBands = std::clamp(target.height / MIN_ROWS_PER_BAND, 1u, 4 * DrawThreads::getNumThreads());
        const uint32_t rowsPerBand = (target.height + numBands - 1) / numBands;

        auto band = [&](const uint32_t bandIndex) noexcept {
            const uint32_t firstRow = bandIndex * rowsPerBand;
            // Rounding rowsPerBand up can use up the rows early; a band that starts past the last
            // row then runs no iteration.
            const uint32_t endRow = std::min(firstRow + rowsPerBand, target.height);
            // One cache per thread needs no lock, and its memory is reused by later bands and
            // frames.
            thread_local RowCache cache;
            bool bCacheReady = true;

            try {
                for (std::vector<uint32_t>& row : cache.rows) {
                    row.resize(target.width);
                }
            } catch (...) {
                bCacheReady = false;
            }

            // The slots may hold rows of an earlier frame or another scale, which would match by
            // row number alone.
            cache.rowNums[0] = UINT32_MAX;
            cache.rowNums[1] = UINT32_MAX;

            for (uint32_t y = firstRow; y < endRow; ++y) {
                const Tap& tap = pRowTaps[y];
                uint32_t* const pDst = target.pPixels + (size_t) y * target.pitch;

                // An output row showing the same frame row as the one above it is a copy of it
                if ((y > firstRow) && (tap.weight == 0) && (pRowTaps[y - 1].weight == 0) &&
                    (pRowTaps[y - 1].first == tap.first)) {
                    // The row above lies in this band, so this thread has finished it; the first
                    // row of a band never copies, because another thread may still be writing the
                    // row before it. At a factor of 3, two of three rows are copies.
                    std::memcpy(pDst, pDst - target.pitch, (size_t) target.width * sizeof(uint32_t));
                    continue;
                }

                // Without memory for the cache a blended row shows its first frame row alone.
                if ((tap.weight == 0) || (!bCacheReady)) {
                    scaleRow(pFrame + (size_t) tap.first * frameWidth, pColumnTaps, target.width, mask, pDst);
                    continue;
                }

                const uint32_t* const pFirst =
                    cache.get(tap.first, pFrame, frameWidth, pColumnTaps, target.width, mask);
                // This call cannot overwrite pFirst: the call before made that slot the last used
                // one, and only the other slot is replaced.
                const uint32_t* const pSecond =
                    cache.get(tap.second, pFrame, frameWidth, pColumnTaps, target.width, mask);

                for (uint32_t x = 0; x < target.width; ++x) {
                    pDst[x] = blend(pFirst[x], pSecond[x], tap.weight);
                }
            }
        };

        // The band refers to locals of this function, which is sound because forEachPart returns
        // only after every band has run.
        DrawThreads::forEachPart(numBands, band);
    }
}
