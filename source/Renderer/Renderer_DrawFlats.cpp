// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Textures.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace Renderer {
    // World positions far beyond any map are clamped first, so that they still give a defined texel
    static constexpr float MAX_WORLD_COORD = 1073741824.0f;

    // Casts the ray through each pixel of the fragment's column onto the flat's plane and lights
    // the texel by its true distance. The pixel next to the wall (the top one of a floor, the
    // bottom one of a ceiling) can be pinned to the wall's foot instead. Rows are handled in
    // fixed-size batches so that the arithmetic runs on several pixels at once; every pixel still
    // gets exactly the same single-precision operations.
    template <bool IS_CEILING>
    static void drawFlatFragment(const FlatFragment& frag) noexcept {
        constexpr uint32_t BATCH = 64;

        const LightParams lightParams = getLightParams(frag.sectorLightLevel);
        const uint16_t* const pPixels = frag.pImageData->pPixels;

        const float colCentre = (float) frag.x + 0.5f;
        const float dirX = gNearPlaneXStepPerViewCol * colCentre + gNearPlaneP1x - gViewX;
        const float dirY = gNearPlaneYStepPerViewCol * colCentre + gNearPlaneP1y - gViewY;
        const float planeDz = frag.worldZ - gViewZ;
        const float viewX = gViewX;
        const float viewY = gViewY;
        const float viewZ = gViewZ;
        const float zStep = gNearPlaneZStepPerViewColPixel;
        const float zStart = gNearPlaneTz - gViewZ;
        const uint32_t clampedPixel = IS_CEILING ? frag.height - 1u : 0u;

        uint32_t* const pColumn = gViewColumns.data() + (size_t) frag.x * g3dViewHeight + frag.y;

        alignas(32) float pointX[BATCH];
        alignas(32) float pointY[BATCH];
        alignas(32) float lightMul[BATCH];

        for (uint32_t batchStart = 0; batchStart < frag.height; batchStart += BATCH) {
            const float firstRow = (float) (frag.y + batchStart);
            const uint32_t numRows = std::min(BATCH, frag.height - batchStart);
            const uint32_t numRowsInSteps = (numRows + 3u) & ~3u;    // Short fragments compute only their own rows

            // Four rows at a time; the same single-precision operations, in the same order, as
            // one row at a time would do
            const __m128 rowOffsets = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);

            for (uint32_t j = 0; j < numRowsInSteps; j += 4) {
                const __m128 rows = _mm_add_ps(_mm_set1_ps(firstRow), _mm_add_ps(_mm_set1_ps((float) j), rowOffsets));
                const __m128 dirZ = _mm_add_ps(
                    _mm_mul_ps(_mm_add_ps(rows, _mm_set1_ps(0.5f)), _mm_set1_ps(zStep)), _mm_set1_ps(zStart));
                const __m128 t = _mm_div_ps(_mm_set1_ps(planeDz), dirZ);
                const __m128 px = _mm_add_ps(_mm_set1_ps(viewX), _mm_mul_ps(t, _mm_set1_ps(dirX)));
                const __m128 py = _mm_add_ps(_mm_set1_ps(viewY), _mm_mul_ps(t, _mm_set1_ps(dirY)));
                const __m128 pz = _mm_add_ps(_mm_set1_ps(viewZ), _mm_mul_ps(t, dirZ));
                const __m128 dz = _mm_sub_ps(_mm_set1_ps(viewZ), pz);
                const __m128 dx = _mm_sub_ps(_mm_set1_ps(viewX), px);
                const __m128 dy = _mm_sub_ps(_mm_set1_ps(viewY), py);
                const __m128 distSq =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(dz, dz), _mm_mul_ps(dx, dx)), _mm_mul_ps(dy, dy));
                const __m128 dist = _mm_sqrt_ps(distSq);

                // The light falloff of LightParams::getLightMulForDist
                const __m128 d = _mm_max_ps(_mm_sub_ps(dist, _mm_set1_ps(lightParams.lightSub)), _mm_setzero_ps());
                __m128 v = _mm_sub_ps(
                    _mm_set1_ps(MAX_LIGHT_VALUE), _mm_mul_ps(_mm_sqrt_ps(d), _mm_set1_ps(lightParams.lightCoef)));
                v = _mm_max_ps(v, _mm_set1_ps(lightParams.lightMin));
                v = _mm_min_ps(v, _mm_set1_ps(lightParams.lightMax));
                const __m128 mul = _mm_max_ps(_mm_mul_ps(v, _mm_set1_ps(0.003921569f)), _mm_set1_ps(MIN_LIGHT_MUL));

                _mm_store_ps(pointX + j, px);
                _mm_store_ps(pointY + j, py);
                _mm_store_ps(lightMul + j, mul);
            }

            if (frag.bClampFirstPixel && clampedPixel - batchStart < BATCH) {
                const uint32_t j = clampedPixel - batchStart;
                const float dx = viewX - frag.worldX;
                const float dy = viewY - frag.worldY;
                const float dz = viewZ - frag.worldZ;
                pointX[j] = frag.worldX;
                pointY[j] = frag.worldY;
                lightMul[j] = lightParams.getLightMulForDist(__builtin_sqrtf(dz * dz + dx * dx + dy * dy));
            }

            // Texels (clamped world position, truncated, AND 63) and colours, four rows at a time
            uint32_t* const pDst = pColumn + batchStart;

            for (uint32_t j = 0; j < numRows; j += 4) {
                const __m128 px = _mm_load_ps(pointX + j);
                const __m128 py = _mm_load_ps(pointY + j);
                const __m128i texX = _mm_cvttps_epi32(
                    _mm_min_ps(_mm_set1_ps(MAX_WORLD_COORD), _mm_max_ps(_mm_set1_ps(-MAX_WORLD_COORD), px)));
                const __m128i texY = _mm_cvttps_epi32(
                    _mm_min_ps(_mm_set1_ps(MAX_WORLD_COORD), _mm_max_ps(_mm_set1_ps(-MAX_WORLD_COORD), py)));
                const __m128i mask = _mm_set1_epi32(63);
                const __m128i idx =
                    _mm_or_si128(_mm_slli_epi32(_mm_and_si128(texY, mask), 6), _mm_and_si128(texX, mask));

                const __m128i texels = _mm_setr_epi32(
                    pPixels[_mm_extract_epi16(idx, 0)],
                    pPixels[_mm_extract_epi16(idx, 2)],
                    pPixels[_mm_extract_epi16(idx, 4)],
                    pPixels[_mm_extract_epi16(idx, 6)]);

                const __m128i lit = litTexels4(texels, _mm_load_ps(lightMul + j));

                if (j + 4 <= numRows) {
                    _mm_storeu_si128((__m128i*) (pDst + j), lit);
                } else {
                    alignas(16) uint32_t last[4];
                    _mm_store_si128((__m128i*) last, lit);

                    for (uint32_t k = 0; j + k < numRows; ++k) {
                        pDst[j + k] = last[k];
                    }
                }
            }
        }
    }

    void drawFloorFragments(const ColumnRange& columns) noexcept {
        gFloorFragments.forEachIn(columns, [](const FlatFragment& frag) noexcept { drawFlatFragment<false>(frag); });
    }

    void drawCeilingFragments(const ColumnRange& columns) noexcept {
        gCeilFragments.forEachIn(columns, [](const FlatFragment& frag) noexcept { drawFlatFragment<true>(frag); });
    }

    void drawAllFloorFragments() noexcept {
        drawFloorFragments(allViewColumns());
    }

    void drawAllCeilingFragments() noexcept {
        drawCeilingFragments(allViewColumns());
    }
}
