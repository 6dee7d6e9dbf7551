#include "Renderer_Internal.h"

#include "GFX/Blit.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"

namespace Renderer {
    void drawAllWallFragments() noexcept {
        constexpr uint32_t WALL_BLIT_FLAGS = Blit::BCF_STEP_Y | Blit::BCF_COLOR_MULT_RGB | Blit::BCF_H_WRAP_WRAP | Blit::BCF_V_WRAP_WRAP;

        uint32_t* const pFrameBuffer = Video::gpFrameBuffer;
        const uint32_t screenW = Video::gScreenWidth;
        const uint32_t screenH = Video::gScreenHeight;

        for (const WallFragment& frag : gWallFragments) {
            const ImageData& image = *frag.pImageData;

            Blit::blitColumn<WALL_BLIT_FLAGS>(
                image.pPixels, image.width, image.height,
                (float) frag.texcoordX, frag.texcoordY, 0.0f, frag.texcoordYSubPixelAdjust,
                pFrameBuffer, screenW, screenH, screenW,
                (int32_t)(g3dViewXOffset + frag.x), (int32_t)(g3dViewYOffset + frag.y), frag.height,
                0.0f, frag.texcoordYStep,
                frag.lightMul, frag.lightMul, frag.lightMul, 1.0f
            );
        }
    }
}
