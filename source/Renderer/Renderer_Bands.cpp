// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/DrawThreads.h"

#include <algorithm>

namespace Renderer {
    // Bands are whole bins of fragments, 16 columns (64 bytes of a framebuffer row): a band reads
    // only its own bins, and two threads copying neighbouring bands into the framebuffer rarely
    // write the same cache line.
    static constexpr uint32_t BAND_COLUMN_MULTIPLE = COLUMNS_PER_BIN;
    static_assert(BAND_COLUMN_MULTIPLE == 16);

    // Many bands per thread, claimed one at a time, so that a thread whose columns are cheap (sky,
    // far walls) takes over work from one whose columns are dear (near floors, sprites), and the
    // last band to finish leaves the other threads idle only briefly. A band finds its fragments
    // in its own bins, so narrow bands cost little.
    static constexpr uint32_t BANDS_PER_THREAD = 16;
    static constexpr uint32_t MIN_BAND_WIDTH = 32;

    // Every pass over a few columns, then their copy into the framebuffer and what goes on top: the
    // columns' pixels (a bin is 16 columns, 150 KB at 2400 rows) stay in the processor's cache from
    // the first pass to the last, instead of going out to memory and back for each pass
    static void drawColumnSlice(const ColumnRange& columns) noexcept {
        drawSkyFragments(columns);
        drawFloorFragments(columns);
        drawCeilingFragments(columns);
        drawWallFragments(columns);
        drawSprites(columns);
        copyColumnsToView(columns);
        drawViewOverlays(columns);
    }

    static void drawColumnBand(const ColumnRange& columns) noexcept {
        for (uint32_t begin = columns.begin; begin < columns.end;) {
            const uint32_t end = std::min((begin / COLUMNS_PER_BIN + 1) * COLUMNS_PER_BIN, columns.end);
            drawColumnSlice(ColumnRange{ begin, end });
            begin = end;
        }
    }

    void drawViewColumns() noexcept {
        sortSprites();

        const uint32_t numThreads = DrawThreads::getNumThreads();
        const uint32_t viewW = g3dViewWidth;

        if (numThreads <= 1) {
            drawColumnBand(allViewColumns());
            return;
        }

        const uint32_t maxBands = std::max(viewW / MIN_BAND_WIDTH, 1u);
        const uint32_t wantedBands = std::min(numThreads * BANDS_PER_THREAD, maxBands);
        uint32_t bandW = (viewW + wantedBands - 1) / wantedBands;
        bandW = (bandW + BAND_COLUMN_MULTIPLE - 1) / BAND_COLUMN_MULTIPLE * BAND_COLUMN_MULTIPLE;
        const uint32_t numBands = (viewW + bandW - 1) / bandW;

        auto drawBand = [bandW, viewW](const uint32_t band) noexcept {
            drawColumnBand(ColumnRange{ band * bandW, std::min((band + 1) * bandW, viewW) });
        };

        DrawThreads::forEachPart(numBands, drawBand);
    }
}
