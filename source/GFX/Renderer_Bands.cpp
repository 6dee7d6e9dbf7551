#include "Renderer_Internal.h"

#include "GFX/DrawThreads.h"

#include <algorithm>

namespace Renderer {
    // Bands are whole multiples of 16 columns (64 bytes of a framebuffer row), so that two threads
    // copying neighbouring bands into the framebuffer rarely write the same cache line.
    static constexpr uint32_t BAND_COLUMN_MULTIPLE = 16;

    // Several bands per thread, claimed one at a time, so that a thread whose columns are cheap (sky,
    // far walls) takes over work from one whose columns are dear (near floors, sprites). Narrower
    // bands would spend more on finding their fragments than they gain.
    static constexpr uint32_t BANDS_PER_THREAD = 4;
    static constexpr uint32_t MIN_BAND_WIDTH = 32;

    static void drawColumnBand(const ColumnRange& columns) noexcept {
        drawSkyFragments(columns);
        drawFloorFragments(columns);
        drawCeilingFragments(columns);
        drawWallFragments(columns);
        drawSprites(columns);
        copyColumnsToView(columns);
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
