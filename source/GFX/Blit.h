// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GFX/DrawThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <type_traits>
#include <vector>

// The one pixel-copying kit: runs of pixels (columns or rows) and scaled rectangles from
// 16-bit 1-5-5-5 or 32-bit 0x00RRGGBB images to the 32-bit framebuffer. Every option is a
// compile-time constant so that each instance only does the work its options ask for.
namespace Blit {
    constexpr uint32_t BCF_HORZ_COLUMN = 0x0001;      // The run is a row of the destination
    constexpr uint32_t BCF_ROW_MAJOR_IMG = 0x0002;    // Source pixel (x, y) at y * w + x, else x * h + y
    constexpr uint32_t BCF_STEP_X = 0x0004;
    constexpr uint32_t BCF_STEP_Y = 0x0008;
    constexpr uint32_t BCF_ALPHA_TEST = 0x0010;
    constexpr uint32_t BCF_COLOR_MULT_RGB = 0x0020;
    constexpr uint32_t BCF_COLOR_MULT_A = 0x0040;
    constexpr uint32_t BCF_ALPHA_BLEND = 0x0080;
    constexpr uint32_t BCF_H_WRAP_WRAP = 0x0100;
    constexpr uint32_t BCF_H_WRAP_CLAMP = 0x0200;
    constexpr uint32_t BCF_H_WRAP_DISCARD = 0x0400;
    constexpr uint32_t BCF_V_WRAP_WRAP = 0x0800;
    constexpr uint32_t BCF_V_WRAP_CLAMP = 0x1000;
    constexpr uint32_t BCF_V_WRAP_DISCARD = 0x2000;
    constexpr uint32_t BCF_H_CLIP = 0x4000;
    constexpr uint32_t BCF_V_CLIP = 0x8000;

    namespace Detail {
        // The wrap bits of one axis, moved to the position of the horizontal ones
        template <uint32_t WRAP_BITS>
        inline uint32_t wrapCoord(const int32_t coord, const uint32_t size) noexcept {
            if constexpr ((WRAP_BITS & BCF_H_WRAP_WRAP) != 0) {
                return (uint32_t) coord % size;
            } else if constexpr ((WRAP_BITS & (BCF_H_WRAP_CLAMP | BCF_H_WRAP_DISCARD)) != 0) {
                if (coord < 0)
                    return 0;
                return ((uint32_t) coord >= size) ? size - 1 : (uint32_t) coord;
            } else {
                return (uint32_t) coord;
            }
        }

        inline int32_t truncToInt(const float value) noexcept {
            // Keeps out-of-range values defined; they are far outside any image
            if (!(value > -2147483520.0f))
                return INT32_MIN;
            if (value >= 2147483520.0f)
                return INT32_MAX;
            return (int32_t) value;
        }

        // An image of one row whose pixel u is u, kept per thread: grown to the widest asked for,
        // never shrunk, so that drawing allocates nothing once the widths are known
        inline const uint32_t* columnNumbers(const uint32_t width) noexcept {
            thread_local std::vector<uint32_t> numbers;

            if (numbers.size() < width) {
                const size_t oldSize = numbers.size();
                numbers.resize(width);

                for (size_t i = oldSize; i < width; ++i) {
                    numbers[i] = (uint32_t) i;
                }
            }

            return numbers.data();
        }

        constexpr uint32_t SKIPPED_COLUMN = UINT32_MAX;

        // Sampling state of one source axis along a run
        struct AxisState {
            float coord;          // Coordinate of the next pixel
            int32_t prevTexel;    // Texel the previous drawn-or-skipped pixel sampled
            bool bLeftImage;      // DISCARD: the run already left the image once
        };

        // The source coordinate of one axis by its wrap bits (in the positions of the horizontal
        // ones); a power-of-two size wraps with a mask, the same result as the modulo for unsigned
        // numbers. False when a DISCARD axis skips the pixel.
        template <uint32_t WRAP_BITS>
        inline bool resolveAxis(
            AxisState& axis,
            const int32_t coord,
            const uint32_t size,
            const bool bPowerOf2Size,
            uint32_t& out) noexcept {
            if constexpr ((WRAP_BITS & BCF_H_WRAP_DISCARD) != 0) {
                if (coord < 0 || (uint32_t) coord >= size) {
                    if (axis.bLeftImage)
                        return false;
                    axis.bLeftImage = true;
                    const int32_t edge = (coord < 0) ? 0 : (int32_t) size - 1;
                    if (edge == axis.prevTexel)
                        return false;
                    out = (uint32_t) edge;
                } else {
                    out = (uint32_t) coord;
                }
                axis.prevTexel = (int32_t) out;
            } else if constexpr ((WRAP_BITS & BCF_H_WRAP_WRAP) != 0) {
                out = bPowerOf2Size ? ((uint32_t) coord & (size - 1)) : wrapCoord<WRAP_BITS>(coord, size);
            } else {
                out = wrapCoord<WRAP_BITS>(coord, size);
            }

            return true;
        }

        // One colour over a run of pixels, four at a time
        inline void fillPixels(uint32_t* pDst, uint32_t* const pEnd, const uint32_t color) noexcept {
            const __m128i color4 = _mm_set1_epi32((int32_t) color);

            for (; pEnd - pDst >= 4; pDst += 4) {
                _mm_storeu_si128((__m128i*) pDst, color4);
            }

            for (; pDst < pEnd; ++pDst) {
                *pDst = color;
            }
        }

        inline float clampChannel(const float value) noexcept {
            return std::clamp(value, 0.0f, 255.0f);
        }

        // Alpha test, colour and write of one texel
        template <uint32_t FLAGS, class T>
        inline void shadeTexel(
            const T texel,
            uint32_t* const pOut,
            [[maybe_unused]] const float rMul,
            [[maybe_unused]] const float gMul,
            [[maybe_unused]] const float bMul,
            [[maybe_unused]] const float aMul) noexcept {
            if constexpr (std::is_same_v<T, uint32_t>) {
                *pOut = texel;
            } else {
                const uint32_t texA = (uint32_t) texel >> 15;

                if constexpr ((FLAGS & BCF_ALPHA_TEST) != 0) {
                    if (texA == 0)
                        return;
                }

                // Without multiplying or blending the channels are the texel's own bits
                if constexpr ((FLAGS & (BCF_COLOR_MULT_RGB | BCF_ALPHA_BLEND)) == 0) {
                    const uint32_t p = texel;
                    *pOut = (((p >> 7) & 0xF8u) << 16) | (((p >> 2) & 0xF8u) << 8) | ((p << 3) & 0xF8u);
                    return;
                }

                float r = (float) (((uint32_t) texel >> 7) & 0xF8u);
                float g = (float) (((uint32_t) texel >> 2) & 0xF8u);
                float b = (float) (((uint32_t) texel << 3) & 0xF8u);

                if constexpr ((FLAGS & BCF_COLOR_MULT_RGB) != 0) {
                    r = Detail::clampChannel(r * rMul);
                    g = Detail::clampChannel(g * gMul);
                    b = Detail::clampChannel(b * bMul);
                }

                if constexpr ((FLAGS & BCF_ALPHA_BLEND) != 0) {
                    float a = (float) texA;

                    if constexpr ((FLAGS & BCF_COLOR_MULT_A) != 0) {
                        a = std::clamp(a * aMul, 0.0f, 1.0f);
                    }

                    const uint32_t dst = *pOut;
                    const float invA = 1.0f - a;
                    const float dstR = (float) ((dst >> 16) & 0xFFu);
                    const float dstG = (float) ((dst >> 8) & 0xFFu);
                    const float dstB = (float) (dst & 0xFFu);
                    r = Detail::clampChannel(r * a + dstR * invA);
                    g = Detail::clampChannel(g * a + dstG * invA);
                    b = Detail::clampChannel(b * a + dstB * invA);
                }

                *pOut = ((uint32_t) r << 16) | ((uint32_t) g << 8) | (uint32_t) b;
            }
        }
    }

    template <uint32_t FLAGS>
    inline uint32_t wrapXCoord(const int32_t coord, const uint32_t size) noexcept {
        return Detail::wrapCoord<FLAGS&(BCF_H_WRAP_WRAP | BCF_H_WRAP_CLAMP | BCF_H_WRAP_DISCARD)>(coord, size);
    }

    template <uint32_t FLAGS>
    inline uint32_t wrapYCoord(const int32_t coord, const uint32_t size) noexcept {
        constexpr uint32_t V_BITS = (FLAGS & (BCF_V_WRAP_WRAP | BCF_V_WRAP_CLAMP | BCF_V_WRAP_DISCARD)) >> 3;
        return Detail::wrapCoord<V_BITS>(coord, size);
    }

    // Source step that maps textureSize texels onto renderSize pixels so that the last pixel
    // samples the last texel (16.16 fixed point).
    inline int32_t calcTexelStep(const uint32_t textureSize, const uint32_t renderSize) noexcept {
        if (textureSize < 2 || renderSize < 2)
            return 0;

        const int64_t num = (int64_t) textureSize * 65536 - 1;
        const int64_t den = (int64_t) (renderSize - 1) * 65536;
        return (int32_t) ((num << 16) / den);
    }

    // Draws one run of dstCount pixels from (dstX, dstY), downwards or (BCF_HORZ_COLUMN) to the right.
    // The first pixel samples trunc(start); pixel k samples trunc(start + adjustment + k * step).
    template <uint32_t FLAGS, class T>
    inline void blitColumn(
        const T* const pSrcPixels,
        const uint32_t srcW,
        const uint32_t srcH,
        const float srcX,
        const float srcY,
        const float srcXSubPixelAdjustment,
        const float srcYSubPixelAdjustment,
        uint32_t* const pDstPixels,
        const uint32_t dstW,
        const uint32_t dstH,
        const uint32_t dstPixelsPitch,
        int32_t dstX,
        int32_t dstY,
        uint32_t dstCount,
        const float srcXStep,
        const float srcYStep,
        [[maybe_unused]] const float rMul,
        [[maybe_unused]] const float gMul,
        [[maybe_unused]] const float bMul,
        [[maybe_unused]] const float aMul) noexcept {
        static_assert(std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t>);
        static_assert(
            std::is_same_v<T, uint16_t> || (FLAGS & (BCF_COLOR_MULT_RGB | BCF_COLOR_MULT_A | BCF_ALPHA_BLEND)) == 0,
            "32-bit sources are copied as they are");

        constexpr bool HORZ = ((FLAGS & BCF_HORZ_COLUMN) != 0);
        constexpr bool STEP_X = ((FLAGS & BCF_STEP_X) != 0);
        constexpr bool STEP_Y = ((FLAGS & BCF_STEP_Y) != 0);
        constexpr bool X_DISCARD = ((FLAGS & BCF_H_WRAP_DISCARD) != 0);
        constexpr bool Y_DISCARD = ((FLAGS & BCF_V_WRAP_DISCARD) != 0);
        constexpr uint32_t X_WRAP_BITS = FLAGS & (BCF_H_WRAP_WRAP | BCF_H_WRAP_CLAMP | BCF_H_WRAP_DISCARD);
        constexpr uint32_t Y_WRAP_BITS = (FLAGS & (BCF_V_WRAP_WRAP | BCF_V_WRAP_CLAMP | BCF_V_WRAP_DISCARD)) >> 3;

        if (dstCount == 0)
            return;

        // Clipping: the cross axis is all or nothing, the run axis is shortened
        uint32_t numClipped = 0;
        constexpr bool CLIP_CROSS = ((FLAGS & (HORZ ? BCF_V_CLIP : BCF_H_CLIP)) != 0);
        constexpr bool CLIP_RUN = ((FLAGS & (HORZ ? BCF_H_CLIP : BCF_V_CLIP)) != 0);
        [[maybe_unused]] int32_t& runCoord = HORZ ? dstX : dstY;
        [[maybe_unused]] const int32_t crossCoord = HORZ ? dstY : dstX;
        [[maybe_unused]] const uint32_t runSize = HORZ ? dstW : dstH;
        [[maybe_unused]] const uint32_t crossSize = HORZ ? dstH : dstW;

        if constexpr (CLIP_CROSS) {
            if (crossCoord < 0 || (uint32_t) crossCoord >= crossSize)
                return;
        }

        if constexpr (CLIP_RUN) {
            if (runCoord < 0) {
                const uint64_t numOff = (uint64_t) (-(int64_t) runCoord);
                if (numOff >= dstCount)
                    return;
                numClipped = (uint32_t) numOff;
                dstCount -= numClipped;
                runCoord = 0;
            }

            if ((uint32_t) runCoord >= runSize)
                return;

            dstCount = std::min<uint32_t>(dstCount, runSize - (uint32_t) runCoord);
        }

        // Source axes: the first drawn pixel samples the start coordinate unless pixels were clipped
        // off the front, in which case it already includes the adjustment.
        Detail::AxisState xs = { srcX, INT32_MIN, false };
        Detail::AxisState ys = { srcY, INT32_MIN, false };
        float xAdjust = 0.0f;
        float yAdjust = 0.0f;

        if constexpr (STEP_X) {
            xAdjust = srcXSubPixelAdjustment;
            if (numClipped > 0) {
                xs.coord = srcX + srcXSubPixelAdjustment + (float) numClipped * srcXStep;
                xAdjust = 0.0f;
            }
        }

        if constexpr (STEP_Y) {
            yAdjust = srcYSubPixelAdjustment;
            if (numClipped > 0) {
                ys.coord = srcY + srcYSubPixelAdjustment + (float) numClipped * srcYStep;
                yAdjust = 0.0f;
            }
        }

        const bool bPowerOf2W = (srcW != 0) && ((srcW & (srcW - 1)) == 0);
        const bool bPowerOf2H = (srcH != 0) && ((srcH & (srcH - 1)) == 0);

        const int32_t dstStep = HORZ ? 1 : (int32_t) dstPixelsPitch;
        uint32_t* pDst = pDstPixels + (intptr_t) dstY * (intptr_t) dstPixelsPitch + (intptr_t) dstX;

        auto shadeTexel = [&](const T texel, uint32_t* const pOut) noexcept {
            Detail::shadeTexel<FLAGS, T>(texel, pOut, rMul, gMul, bMul, aMul);
        };

        // A vertical run down one column of a column-major image: the column is found once
        if constexpr (!HORZ && !STEP_X && !X_DISCARD && STEP_Y && !Y_DISCARD && (FLAGS & BCF_ROW_MAJOR_IMG) == 0) {
            const int32_t texX = Detail::truncToInt(xs.coord);
            uint32_t u;
            Detail::resolveAxis<X_WRAP_BITS>(xs, texX, srcW, bPowerOf2W, u);
            const T* const pColumn = pSrcPixels + (size_t) u * srcH;
            float coord = ys.coord;

            // A magnified texture repeats each texel over several rows: when nothing but the texel
            // decides the colour, the previous row's result is reused for an equal texel.
            constexpr bool REUSE_SHADED = std::is_same_v<T, uint16_t> &&
                ((FLAGS & (BCF_ALPHA_TEST | BCF_ALPHA_BLEND)) == 0);
            [[maybe_unused]] uint32_t prevTexel = UINT32_MAX;
            [[maybe_unused]] uint32_t prevShaded = 0;

            for (uint32_t i = 0; i < dstCount; ++i, pDst += dstStep) {
                const int32_t texY = Detail::truncToInt(coord);
                coord = coord + yAdjust + srcYStep;
                yAdjust = 0.0f;
                uint32_t v;
                Detail::resolveAxis<Y_WRAP_BITS>(ys, texY, srcH, bPowerOf2H, v);

                if constexpr (REUSE_SHADED) {
                    const uint32_t texel = pColumn[v];

                    if (texel != prevTexel) {
                        prevTexel = texel;
                        shadeTexel((T) texel, &prevShaded);
                    }

                    *pDst = prevShaded;
                } else {
                    shadeTexel(pColumn[v], pDst);
                }
            }

            return;
        }

        for (uint32_t i = 0; i < dstCount; ++i, pDst += dstStep) {
            const int32_t texX = Detail::truncToInt(xs.coord);
            const int32_t texY = Detail::truncToInt(ys.coord);

            if constexpr (STEP_X) {
                xs.coord = xs.coord + xAdjust + srcXStep;
                xAdjust = 0.0f;
            }

            if constexpr (STEP_Y) {
                ys.coord = ys.coord + yAdjust + srcYStep;
                yAdjust = 0.0f;
            }

            // Resolve the source coordinates by the wrap mode of each axis
            uint32_t u;
            uint32_t v;

            if (!Detail::resolveAxis<X_WRAP_BITS>(xs, texX, srcW, bPowerOf2W, u))
                continue;

            if (!Detail::resolveAxis<Y_WRAP_BITS>(ys, texY, srcH, bPowerOf2H, v))
                continue;

            // Fetch
            const uint32_t srcIdx = ((FLAGS & BCF_ROW_MAJOR_IMG) != 0) ? v * srcW + u : u * srcH + v;
            shadeTexel(pSrcPixels[srcIdx], pDst);
        }
    }

    namespace Detail {
        // Where a sprite blit lands: the destination pixels it covers (one more than the rounded
        // size each way) and the source step per destination pixel
        struct SpriteGeometry {
            int32_t dstXi;
            int32_t dstYi;
            int64_t dstXCount;
            int64_t dstYCount;
            float srcXStep;
            float srcYStep;

            SpriteGeometry(
                const float srcW,
                const float srcH,
                const float dstX,
                const float dstY,
                const float dstW,
                const float dstH) noexcept
                : dstXi(truncToInt(dstX))
                , dstYi(truncToInt(dstY))
                , dstXCount((int64_t) truncToInt(dstX + std::ceil(dstW)) - dstXi + 1)
                , dstYCount((int64_t) truncToInt(dstY + std::ceil(dstH)) - dstYi + 1)
                , srcXStep((dstW != 0.0f) ? (srcW + 0.01f) / dstW : 0.0f)
                , srcYStep((dstH != 0.0f) ? (srcH + 0.01f) / dstH : 0.0f) {}
        };
    }

    // A source rectangle of an image scaled onto a destination rectangle of a pixel buffer: what blitSprite
    // and planSpriteBlit draw. The multipliers count with BCF_COLOR_MULT_RGB and BCF_COLOR_MULT_A.
    template <class T>
    struct SpriteBlitArgs {
        const T* pSrcPixels = nullptr;
        uint32_t srcPixelsW = 0;
        uint32_t srcPixelsH = 0;
        float srcX = 0.0f;
        float srcY = 0.0f;
        float srcW = 0.0f;
        float srcH = 0.0f;
        uint32_t* pDstPixels = nullptr;
        uint32_t dstPixelsW = 0;
        uint32_t dstPixelsH = 0;
        uint32_t dstPixelsPitch = 0;
        float dstX = 0.0f;
        float dstY = 0.0f;
        float dstW = 0.0f;
        float dstH = 0.0f;
        float rMul = 1.0f;
        float gMul = 1.0f;
        float bMul = 1.0f;
        float aMul = 1.0f;
    };

    // The bookkeeping of a clipped sprite blit, in vectors that grow to the largest asked for and
    // never shrink: the source column of each destination pixel, the runs of neighbouring pixels
    // that sample one source column (three numbers each: source column, first pixel, end pixel),
    // and for a masked image each source row's runs from its first opaque one to its last.
    struct SpriteRunStore {
        std::vector<uint32_t> columns;
        std::vector<uint32_t> runs;
        std::vector<uint32_t> rowRuns;
    };

    namespace Detail {
        inline SpriteRunStore& threadRunStore() noexcept {
            thread_local SpriteRunStore store;
            return store;
        }

        inline uint32_t* growTo(std::vector<uint32_t>& numbers, const size_t size) noexcept {
            if (numbers.size() < size) {
                numbers.resize(size);
            }

            return numbers.data();
        }
    }

    // A sprite blit with BCF_H_CLIP whose columns are worked out: it can be drawn whole, or a window
    // of destination columns at a time (the window's pixels get exactly what the whole blit gives
    // them), or a band of rows at a time. Made by planSpriteBlit; points into its run store and the
    // source image, which must outlive it.
    template <uint32_t FLAGS, class T>
    struct SpriteBlit {
        static_assert((FLAGS & BCF_H_CLIP) != 0);

        static constexpr bool MASKED = std::is_same_v<T, uint16_t> && ((FLAGS & BCF_ALPHA_TEST) != 0);

        const T* pSrcPixels = nullptr;
        uint32_t srcPixelsW = 0;
        uint32_t srcPixelsH = 0;
        float srcY = 0.0f;
        float srcYStep = 0.0f;
        uint32_t* pDstPixels = nullptr;
        uint32_t dstPixelsH = 0;
        uint32_t dstPixelsPitch = 0;
        int64_t dstYi = 0;
        int64_t dstYCount = 0;
        int64_t dstX0 = 0;    // Destination columns drawn: dstX0 ... dstX1 - 1
        int64_t dstX1 = 0;
        const uint32_t* pRuns = nullptr;
        uint32_t numRuns = 0;
        const uint32_t* pRowRuns = nullptr;
        float rMul = 1.0f;
        float gMul = 1.0f;
        float bMul = 1.0f;
        float aMul = 1.0f;

        // The runs with pixels in destination columns x0 ... x1 - 1 (within the drawn ones): runs are
        // in order of their pixels and do not overlap
        void findRunsIn(const int64_t x0, const int64_t x1, uint32_t& firstRun, uint32_t& endRun) const noexcept {
            firstRun = 0;
            endRun = numRuns;

            if ((x0 > dstX0) || (x1 < dstX1)) {
                while ((firstRun < endRun) && ((int64_t) pRuns[3 * firstRun + 2] <= x0)) {
                    ++firstRun;
                }

                while ((endRun > firstRun) && ((int64_t) pRuns[3 * (endRun - 1) + 1] >= x1)) {
                    --endRun;
                }
            }
        }

        // A masked image's transparent texels are skipped
        static bool isOpaque(const T texel) noexcept {
            return (!MASKED) || (((uint32_t) texel >> 15) != 0);
        }

        // Narrows rows firstRow ... endRow - 1 of the blit (0 = its top row) to those on the
        // destination, with BCF_V_CLIP
        void clipRows(int64_t& firstRow, int64_t& endRow) const noexcept {
            firstRow = std::max<int64_t>(firstRow, 0);
            endRow = std::min<int64_t>(endRow, dstYCount);

            if constexpr ((FLAGS & BCF_V_CLIP) != 0) {
                firstRow = std::max<int64_t>(firstRow, -dstYi);
                endRow = std::min<int64_t>(endRow, (int64_t) dstPixelsH - dstYi);
            }
        }

        // The source row v that row r of the blit samples, and which of the runs winFirstRun ...
        // winEndRun - 1 it goes through (a masked image's from the row's first opaque one to its
        // last): false when it draws none
        bool findRowRuns(
            const int64_t r,
            const uint32_t winFirstRun,
            const uint32_t winEndRun,
            uint32_t& v,
            uint32_t& firstRun,
            uint32_t& endRun) const noexcept {
            v = (uint32_t) Detail::truncToInt(srcY + (float) r * srcYStep);

            if (v >= srcPixelsH)
                return false;

            firstRun = winFirstRun;
            endRun = winEndRun;

            if constexpr (MASKED) {
                firstRun = std::max(firstRun, pRowRuns[2 * v]);
                endRun = std::min(endRun, pRowRuns[2 * v + 1]);
            }

            return firstRun < endRun;
        }

        // Rows firstRow ... endRow - 1 of the blit (0 = its top row), in destination columns
        // winX0 ... winX1 - 1 only
        void drawRows(int64_t firstRow, int64_t endRow, const int64_t winX0, const int64_t winX1) const noexcept {
            const int64_t x0 = std::max(winX0, dstX0);
            const int64_t x1 = std::min(winX1, dstX1);
            clipRows(firstRow, endRow);

            if (x1 <= x0)
                return;

            uint32_t winFirstRun = 0;
            uint32_t winEndRun = 0;
            findRunsIn(x0, x1, winFirstRun, winEndRun);

            for (int64_t r = firstRow; (r < endRow) && (winFirstRun < winEndRun); ++r) {
                uint32_t v = 0;
                uint32_t firstRun = 0;
                uint32_t endRun = 0;

                if (!findRowRuns(r, winFirstRun, winEndRun, v, firstRun, endRun))
                    continue;

                const T* const pSrcRow = pSrcPixels + (size_t) v * srcPixelsW;
                uint32_t* const pDstRow = pDstPixels + (dstYi + r) * (int64_t) dstPixelsPitch;

                for (uint32_t run = firstRun; run < endRun; ++run) {
                    const T texel = pSrcRow[pRuns[3 * run]];

                    if (!isOpaque(texel))
                        continue;

                    uint32_t* const pRunBegin = pDstRow + std::max<int64_t>(pRuns[3 * run + 1], x0);
                    uint32_t* const pRunEnd = pDstRow + std::min<int64_t>(pRuns[3 * run + 2], x1);

                    if constexpr ((FLAGS & BCF_ALPHA_BLEND) != 0) {
                        for (uint32_t* pOut = pRunBegin; pOut < pRunEnd; ++pOut) {
                            Detail::shadeTexel<FLAGS, T>(texel, pOut, rMul, gMul, bMul, aMul);
                        }
                    } else {
                        uint32_t shaded = 0;
                        Detail::shadeTexel<FLAGS, T>(texel, &shaded, rMul, gMul, bMul, aMul);
                        Detail::fillPixels(pRunBegin, pRunEnd, shaded);
                    }
                }
            }
        }

        // Whether the blit writes any pixel of destination columns winX0 ... winX1 - 1 in
        // destination rows dstRow0 ... dstRow1 - 1. Rows that sample the same source row are
        // looked at once.
        bool writesInto(const int64_t winX0, const int64_t winX1, const int64_t dstRow0, const int64_t dstRow1)
            const noexcept {
            const int64_t x0 = std::max(winX0, dstX0);
            const int64_t x1 = std::min(winX1, dstX1);
            int64_t firstRow = dstRow0 - dstYi;
            int64_t endRow = dstRow1 - dstYi;
            clipRows(firstRow, endRow);

            if (x1 <= x0)
                return false;

            uint32_t winFirstRun = 0;
            uint32_t winEndRun = 0;
            findRunsIn(x0, x1, winFirstRun, winEndRun);
            uint32_t prevV = UINT32_MAX;

            for (int64_t r = firstRow; (r < endRow) && (winFirstRun < winEndRun); ++r) {
                uint32_t v = 0;
                uint32_t firstRun = 0;
                uint32_t endRun = 0;

                if ((!findRowRuns(r, winFirstRun, winEndRun, v, firstRun, endRun)) || (v == prevV))
                    continue;

                prevV = v;
                const T* const pSrcRow = pSrcPixels + (size_t) v * srcPixelsW;

                if constexpr (MASKED) {
                    // The runs sample source columns between those of the first and the last: when
                    // none of these is opaque (a border's transparent middle), neither is a run
                    const uint32_t uLow = std::min(pRuns[3 * firstRun], pRuns[3 * (endRun - 1)]);
                    const uint32_t uHigh = std::max(pRuns[3 * firstRun], pRuns[3 * (endRun - 1)]);
                    uint32_t opaqueBits = 0;

                    for (uint32_t u = uLow; u <= uHigh; ++u) {
                        opaqueBits |= pSrcRow[u];
                    }

                    if (!isOpaque((T) opaqueBits))
                        continue;
                }

                for (uint32_t run = firstRun; run < endRun; ++run) {
                    if (isOpaque(pSrcRow[pRuns[3 * run]]))
                        return true;
                }
            }

            return false;
        }

        // The smallest rectangle that holds every destination pixel the blit may write: columns x0 ...
        // x1 - 1, rows y0 ... y1 - 1 (empty when it writes none)
        void getDrawnArea(int64_t& x0, int64_t& x1, int64_t& y0, int64_t& y1) const noexcept {
            x0 = x1 = y0 = y1 = 0;
            int64_t firstRow = 0;
            int64_t endRow = dstYCount;
            clipRows(firstRow, endRow);

            // Source rows only grow down the blit: those past the image are at its end
            while ((endRow > firstRow) &&
                   ((uint32_t) Detail::truncToInt(srcY + (float) (endRow - 1) * srcYStep) >= srcPixelsH)) {
                --endRow;
            }

            if ((numRuns == 0) || (endRow <= firstRow))
                return;

            x0 = pRuns[1];
            x1 = pRuns[3 * (numRuns - 1) + 2];
            y0 = dstYi + firstRow;
            y1 = dstYi + endRow;
        }

        // Whether the blit writes every pixel of destination columns winX0 ... winX1 - 1 in destination
        // rows dstRow0 ... dstRow1 - 1, each with an opaque texel, without blending: what lay beneath
        // then does not show there. An empty window is covered.
        bool coversWhole(const int64_t winX0, const int64_t winX1, const int64_t dstRow0, const int64_t dstRow1)
            const noexcept {
            if constexpr ((FLAGS & BCF_ALPHA_BLEND) != 0)
                return false;

            if ((winX0 >= winX1) || (dstRow0 >= dstRow1))
                return true;

            if ((winX0 < dstX0) || (winX1 > dstX1))
                return false;

            const int64_t firstRow = dstRow0 - dstYi;
            const int64_t endRow = dstRow1 - dstYi;
            int64_t drawnFirstRow = firstRow;
            int64_t drawnEndRow = endRow;
            clipRows(drawnFirstRow, drawnEndRow);

            if ((drawnFirstRow != firstRow) || (drawnEndRow != endRow))
                return false;

            // The runs through the window follow each other without a gap
            uint32_t winFirstRun = 0;
            uint32_t winEndRun = 0;
            findRunsIn(winX0, winX1, winFirstRun, winEndRun);

            if ((winFirstRun >= winEndRun) || ((int64_t) pRuns[3 * winFirstRun + 1] > winX0) ||
                ((int64_t) pRuns[3 * (winEndRun - 1) + 2] < winX1))
                return false;

            for (uint32_t run = winFirstRun + 1; run < winEndRun; ++run) {
                if (pRuns[3 * run + 1] != pRuns[3 * (run - 1) + 2])
                    return false;
            }

            uint32_t prevV = UINT32_MAX;

            for (int64_t r = firstRow; r < endRow; ++r) {
                const uint32_t v = (uint32_t) Detail::truncToInt(srcY + (float) r * srcYStep);

                if (v >= srcPixelsH)
                    return false;

                if (v == prevV)
                    continue;

                prevV = v;
                const T* const pSrcRow = pSrcPixels + (size_t) v * srcPixelsW;

                for (uint32_t run = winFirstRun; run < winEndRun; ++run) {
                    if (!isOpaque(pSrcRow[pRuns[3 * run]]))
                        return false;
                }
            }

            return true;
        }

        // Every row in destination columns winX0 ... winX1 - 1; a big area (a full-width bar at a
        // high render scale) is drawn in bands of rows on every drawing thread
        void draw(const int64_t winX0, const int64_t winX1) const noexcept {
            constexpr int64_t MIN_PIXELS_PER_BAND = 32768;
            const int64_t width = std::min(winX1, dstX1) - std::max(winX0, dstX0);

            if (width <= 0)
                return;

            const int64_t numPixels = width * dstYCount;
            const uint32_t numBands = (uint32_t)
                std::clamp<int64_t>(numPixels / MIN_PIXELS_PER_BAND, 1, 4 * (int64_t) DrawThreads::getNumThreads());

            if (numBands <= 1) {
                drawRows(0, dstYCount, winX0, winX1);
                return;
            }

            const int64_t rowsPerBand = (dstYCount + numBands - 1) / numBands;
            auto drawBand = [&](const uint32_t band) noexcept {
                drawRows(
                    (int64_t) band * rowsPerBand,
                    std::min<int64_t>(((int64_t) band + 1) * rowsPerBand, dstYCount),
                    winX0,
                    winX1);
            };
            DrawThreads::forEachPart(numBands, drawBand);
        }

        void draw() const noexcept {
            draw(dstX0, dstX1);
        }
    };

    // Works out a sprite blit with BCF_H_CLIP into blit, keeping its bookkeeping in store. False when it
    // draws nothing.
    template <uint32_t FLAGS, class T>
    inline bool
        planSpriteBlit(SpriteBlit<FLAGS, T>& blit, SpriteRunStore& store, const SpriteBlitArgs<T>& args) noexcept {
        blit = SpriteBlit<FLAGS, T>{};
        const Detail::SpriteGeometry geom(args.srcW, args.srcH, args.dstX, args.dstY, args.dstW, args.dstH);

        if (geom.dstXCount <= 0 || geom.dstYCount <= 0)
            return false;

        // Every row samples the same source columns (same start, step, clipping and edge rule):
        // they are found once, by running one row over an image whose pixels are their own column
        // numbers, and then each row only fetches and shades.
        const int64_t x0 = std::max<int64_t>(geom.dstXi, 0);
        const int64_t x1 = std::min<int64_t>((int64_t) geom.dstXi + geom.dstXCount, (int64_t) args.dstPixelsW);

        if (x1 <= x0)
            return false;

        uint32_t* const pColumns = Detail::growTo(store.columns, args.dstPixelsW);
        std::fill(pColumns + x0, pColumns + x1, Detail::SKIPPED_COLUMN);
        blitColumn<
            BCF_HORZ_COLUMN | BCF_ROW_MAJOR_IMG | BCF_STEP_X | BCF_H_WRAP_DISCARD | BCF_V_WRAP_DISCARD | BCF_H_CLIP,
            uint32_t>(
            Detail::columnNumbers(args.srcPixelsW),
            args.srcPixelsW,
            1,
            args.srcX,
            0.0f,
            0.0f,
            0.0f,
            pColumns,
            args.dstPixelsW,
            1,
            args.dstPixelsW,
            geom.dstXi,
            0,
            (uint32_t) geom.dstXCount,
            geom.srcXStep,
            0.0f,
            1.0f,
            1.0f,
            1.0f,
            1.0f);

        // Neighbouring pixels that sample the same source column make one run (a magnified image's
        // texel is many pixels wide). A run of a transparent texel is skipped whole and, unless
        // the pixel beneath matters (blending), a texel is shaded once for its run.
        uint32_t* const pRuns = Detail::growTo(store.runs, 3 * (size_t) (x1 - x0));
        uint32_t numRuns = 0;

        for (int64_t x = x0; x < x1;) {
            const uint32_t u = pColumns[x];
            int64_t runEnd = x + 1;

            while ((runEnd < x1) && (pColumns[runEnd] == u)) {
                ++runEnd;
            }

            if (u != Detail::SKIPPED_COLUMN) {
                pRuns[3 * numRuns] = u;
                pRuns[3 * numRuns + 1] = (uint32_t) x;
                pRuns[3 * numRuns + 2] = (uint32_t) runEnd;
                ++numRuns;
            }

            x = runEnd;
        }

        // A masked image (a view border around an open view) has rows transparent for most or all
        // of their width
        uint32_t* pRowRuns = nullptr;

        if constexpr (SpriteBlit<FLAGS, T>::MASKED) {
            pRowRuns = Detail::growTo(store.rowRuns, 2 * (size_t) args.srcPixelsH);

            for (uint32_t v = 0; v < args.srcPixelsH; ++v) {
                const T* const pSrcRow = args.pSrcPixels + (size_t) v * args.srcPixelsW;
                uint32_t first = 0;
                uint32_t end = numRuns;

                while ((first < end) && !SpriteBlit<FLAGS, T>::isOpaque(pSrcRow[pRuns[3 * first]])) {
                    ++first;
                }

                while ((end > first) && !SpriteBlit<FLAGS, T>::isOpaque(pSrcRow[pRuns[3 * (end - 1)]])) {
                    --end;
                }

                pRowRuns[2 * v] = first;
                pRowRuns[2 * v + 1] = end;
            }
        }

        blit.pSrcPixels = args.pSrcPixels;
        blit.srcPixelsW = args.srcPixelsW;
        blit.srcPixelsH = args.srcPixelsH;
        blit.srcY = args.srcY;
        blit.srcYStep = geom.srcYStep;
        blit.pDstPixels = args.pDstPixels;
        blit.dstPixelsH = args.dstPixelsH;
        blit.dstPixelsPitch = args.dstPixelsPitch;
        blit.dstYi = geom.dstYi;
        blit.dstYCount = geom.dstYCount;
        blit.dstX0 = x0;
        blit.dstX1 = x1;
        blit.pRuns = pRuns;
        blit.numRuns = numRuns;
        blit.pRowRuns = pRowRuns;
        blit.rMul = args.rMul;
        blit.gMul = args.gMul;
        blit.bMul = args.bMul;
        blit.aMul = args.aMul;
        return numRuns > 0;
    }

    // Draws the source rectangle scaled onto the destination rectangle, row by row. The covered area
    // is one pixel larger than the rounded destination size; source rows past the image are skipped.
    template <uint32_t FLAGS, class T>
    inline void blitSprite(const SpriteBlitArgs<T>& args) noexcept {
        if constexpr ((FLAGS & BCF_H_CLIP) != 0) {
            SpriteBlit<FLAGS, T> blit;

            if (planSpriteBlit(blit, Detail::threadRunStore(), args)) {
                blit.draw();
            }

            return;
        }

        constexpr uint32_t ROW_FLAGS = FLAGS | BCF_HORZ_COLUMN | BCF_ROW_MAJOR_IMG | BCF_STEP_X | BCF_H_WRAP_DISCARD |
            BCF_V_WRAP_DISCARD;
        const Detail::SpriteGeometry geom(args.srcW, args.srcH, args.dstX, args.dstY, args.dstW, args.dstH);
        const int32_t dstXi = geom.dstXi;
        const int32_t dstYi = geom.dstYi;
        const int64_t dstXCount = geom.dstXCount;
        const int64_t dstYCount = geom.dstYCount;
        const float srcXStep = geom.srcXStep;
        const float srcYStep = geom.srcYStep;

        if (dstXCount <= 0 || dstYCount <= 0)
            return;

        for (int64_t r = 0; r < dstYCount; ++r) {
            const int64_t dstRow = dstYi + r;

            if constexpr ((FLAGS & BCF_V_CLIP) != 0) {
                if (dstRow < 0 || dstRow >= (int64_t) args.dstPixelsH)
                    continue;
            }

            const float srcRow = args.srcY + (float) r * srcYStep;

            if ((uint32_t) Detail::truncToInt(srcRow) >= args.srcPixelsH)
                continue;

            blitColumn<ROW_FLAGS>(
                args.pSrcPixels,
                args.srcPixelsW,
                args.srcPixelsH,
                args.srcX,
                srcRow,
                0.0f,
                0.0f,
                args.pDstPixels,
                args.dstPixelsW,
                args.dstPixelsH,
                args.dstPixelsPitch,
                dstXi,
                (int32_t) dstRow,
                (uint32_t) dstXCount,
                srcXStep,
                0.0f,
                args.rMul,
                args.gMul,
                args.bMul,
                args.aMul);
        }
    }

    // The pixel blitRect fills with for channels 0 ... 255
    inline uint32_t rectColor(const float r, const float g, const float b) noexcept {
        return (
            ((uint32_t) Detail::clampChannel(r) << 16) | ((uint32_t) Detail::clampChannel(g) << 8) |
            (uint32_t) Detail::clampChannel(b));
    }

    // Fills a rectangle with one colour; columns trunc(dstX) ... ceil(dstX + dstW) inclusive (and
    // likewise rows), limited to the destination.
    inline void blitRect(
        uint32_t* const pDstPixels,
        const uint32_t dstPixelsW,
        const uint32_t dstPixelsH,
        const uint32_t dstPixelsPitch,
        const float dstX,
        const float dstY,
        const float dstW,
        const float dstH,
        const float r,
        const float g,
        const float b,
        [[maybe_unused]] const float a) noexcept {
        if (dstPixelsW == 0 || dstPixelsH == 0)
            return;

        const int64_t x1 = std::max<int64_t>(Detail::truncToInt(dstX), 0);
        const int64_t y1 = std::max<int64_t>(Detail::truncToInt(dstY), 0);
        const int64_t x2 = std::min<int64_t>(Detail::truncToInt(std::ceil(dstX + dstW)), (int64_t) dstPixelsW - 1);
        const int64_t y2 = std::min<int64_t>(Detail::truncToInt(std::ceil(dstY + dstH)), (int64_t) dstPixelsH - 1);

        const uint32_t color = rectColor(r, g, b);

        for (int64_t y = y1; y <= y2; ++y) {
            uint32_t* const pRow = pDstPixels + y * (int64_t) dstPixelsPitch;
            int64_t x = x1;

            // Runs of a fixed length, which the compiler turns into vector stores: a whole frame at a high
            // render scale is millions of pixels
            for (; x + 8 <= x2 + 1; x += 8) {
                for (int64_t i = 0; i < 8; ++i) {
                    pRow[x + i] = color;
                }
            }

            for (; x <= x2; ++x) {
                pRow[x] = color;
            }
        }
    }
}
