/*
 * Draws each wall fragment as a one pixel wide strip of its wrapped, lit texture into the column
 * buffer gViewColumns, in list order.
 */
#include "Renderer_Internal.h"

#include "GFX/Blit.h"
#include "GFX/Textures.h"

namespace Renderer {
    void drawAllWallFragments() noexcept {
        constexpr uint32_t WALL_BLIT_FLAGS = Blit::BCF_STEP_Y | Blit::BCF_COLOR_MULT_RGB | Blit::BCF_H_WRAP_WRAP | Blit::BCF_V_WRAP_WRAP;

        // The buffer stores whole columns one after another, viewH pixels each: with a height of
        // 160, column 3 starts at pixel 480 and the next row is the next pixel.
        uint32_t* const pColumns = gViewColumns.data();
        const uint32_t viewH = g3dViewHeight;

        for (const WallFragment& frag : gWallFragments) {
            const ImageData& image = *frag.pImageData;

            // Into the fragment's view column: a one pixel wide image, one pixel per row
            Blit::blitColumn<WALL_BLIT_FLAGS>(
                image.pPixels, image.width, image.height,
                (float) frag.texcoordX, frag.texcoordY, 0.0f, frag.texcoordYSubPixelAdjust,
                pColumns + (size_t) frag.x * viewH, 1, viewH, 1,
                0, frag.y, frag.height,
                0.0f, frag.texcoordYStep,
                frag.lightMul, frag.lightMul, frag.lightMul, 1.0f
            );
        }
    }
}
