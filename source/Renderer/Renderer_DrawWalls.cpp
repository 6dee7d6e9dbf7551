// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Blit.h"
#include "GFX/Textures.h"

#include <cmath>

namespace Renderer {
    static constexpr uint32_t WALL_BLIT_FLAGS = Blit::BCF_STEP_Y | Blit::BCF_COLOR_MULT_RGB | Blit::BCF_H_WRAP_WRAP |
        Blit::BCF_V_WRAP_WRAP;

    // Texture rows below this size, however they are stepped, truncate like the blitter's
    // range-checked conversion and stay far from its limits
    static constexpr float MAX_FAST_TEXCOORD = 16777216.0f;

    // One wall fragment on a texture whose height is a power of two, with texture rows small
    // enough that a plain truncation gives what the blitter's would: the same row accumulation
    // (start, then start + adjustment + step, then + step per row), texels lit four at a time (the same clamp and truncation as the blitter).
    static void drawWallFragmentFast(const WallFragment& frag, const ImageData& image, uint32_t* const pDst) noexcept {
        const uint16_t* const pColumn = image.pPixels + (size_t) (frag.texcoordX % image.width) * image.height;
        const uint32_t rowMask = image.height - 1;
        const float step = frag.texcoordYStep;
        const __m128 lightMul = _mm_set1_ps(frag.lightMul);
        const uint32_t count = frag.height;

        // The first pixel samples the start row, the second adds the adjustment, every later one a step
        float coord = frag.texcoordY;
        auto nextTexel = [&]() noexcept {
            const uint32_t texel = pColumn[(uint32_t) (int32_t) coord & rowMask];
            coord += step;
            return texel;
        };

        const uint32_t firstTexel = pColumn[(uint32_t) (int32_t) coord & rowMask];
        coord = coord + frag.texcoordYSubPixelAdjust + step;
        uint32_t i = 0;

        if (count >= 4) {
            const uint32_t t1 = nextTexel();
            const uint32_t t2 = nextTexel();
            const uint32_t t3 = nextTexel();
            _mm_storeu_si128(
                (__m128i*) pDst,
                litTexels4(_mm_setr_epi32((int32_t) firstTexel, (int32_t) t1, (int32_t) t2, (int32_t) t3), lightMul));

            for (i = 4; i + 4 <= count; i += 4) {
                const uint32_t t0 = nextTexel();
                const uint32_t t1b = nextTexel();
                const uint32_t t2b = nextTexel();
                const uint32_t t3b = nextTexel();
                _mm_storeu_si128(
                    (__m128i*) (pDst + i),
                    litTexels4(_mm_setr_epi32((int32_t) t0, (int32_t) t1b, (int32_t) t2b, (int32_t) t3b), lightMul));
            }
        }

        // The last 1 ... 3 rows (or a fragment shorter than 4)
        if (i < count) {
            alignas(16) uint32_t texels[4] = {};
            const uint32_t numLeft = count - i;

            for (uint32_t j = 0; j < numLeft; ++j) {
                texels[j] = (i + j == 0) ? firstTexel : nextTexel();
            }

            alignas(16) uint32_t lit[4];
            _mm_store_si128((__m128i*) lit, litTexels4(_mm_load_si128((const __m128i*) texels), lightMul));

            for (uint32_t j = 0; j < numLeft; ++j) {
                pDst[i + j] = lit[j];
            }
        }
    }

    static bool canDrawWallFragmentFast(const WallFragment& frag, const ImageData& image) noexcept {
        const bool bPowerOf2Height = (image.height != 0) && ((image.height & (image.height - 1)) == 0);
        const float firstCoord = std::fabs(frag.texcoordY);
        const float secondCoord = std::fabs(frag.texcoordY + frag.texcoordYSubPixelAdjust);
        const float travel = std::fabs(frag.texcoordYStep) * (float) frag.height;

        return bPowerOf2Height && (image.width != 0) && (frag.height != 0) && (firstCoord < MAX_FAST_TEXCOORD) &&
            (secondCoord < MAX_FAST_TEXCOORD) && (travel < MAX_FAST_TEXCOORD);
    }

    void drawWallFragments(const ColumnRange& columns) noexcept {
        uint32_t* const pColumns = gViewColumns.data();
        const uint32_t viewH = g3dViewHeight;

        gWallFragments.forEachIn(columns, [=](const WallFragment& frag) noexcept {
            const ImageData& image = *frag.pImageData;
            uint32_t* const pViewColumn = pColumns + (size_t) frag.x * viewH;

            if (canDrawWallFragmentFast(frag, image)) {
                drawWallFragmentFast(frag, image, pViewColumn + frag.y);
                return;
            }

            // Into the fragment's view column: a one pixel wide image, one pixel per row
            Blit::blitColumn<WALL_BLIT_FLAGS>(
                image.pPixels,
                image.width,
                image.height,
                (float) frag.texcoordX,
                frag.texcoordY,
                0.0f,
                frag.texcoordYSubPixelAdjust,
                pViewColumn,
                1,
                viewH,
                1,
                0,
                frag.y,
                frag.height,
                0.0f,
                frag.texcoordYStep,
                frag.lightMul,
                frag.lightMul,
                frag.lightMul,
                1.0f);
        });
    }

    void drawAllWallFragments() noexcept {
        drawWallFragments(allViewColumns());
    }
}
