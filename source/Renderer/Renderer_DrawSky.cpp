// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Blit.h"
#include "GFX/Textures.h"
#include "World/Setup.h"

#include <algorithm>

namespace Renderer {
    void drawSkyFragments(const ColumnRange& columns) noexcept {
        const uint32_t skyTexNum = gSkyTextureNum;

        if (skyTexNum >= Textures::getNumWallTextures())
            return;

        const ImageData& image = Textures::getWall(skyTexNum)->data;

        if (!image.pPixels || image.width == 0 || image.height == 0)
            return;

        // Height of the sky on screen: the view height as a fraction of 160 (16.16) times the
        // texture height, rounded up.
        const int64_t viewFrac = ((int64_t) g3dViewHeight << 32) / ((int64_t) 160 << 16);
        const int64_t skyHFrac = (viewFrac * ((int64_t) image.height << 16)) >> 16;
        const uint32_t skyH = (uint32_t) ((skyHFrac + 0xFFFF) >> 16);
        const float texelStep = (float) Blit::calcTexelStep(image.height, skyH) / 65536.0f;

        uint32_t* const pColumns = gViewColumns.data();
        const uint32_t viewH = g3dViewHeight;

        gSkyFragments.forEachIn(
            columns,
            [&](const SkyFragment&
                    frag) noexcept {    // One texture column per 1/1024 of a turn: 256 columns span the view's quarter turn
                const uint32_t texCol = (((gViewAngleBAM + gScreenXToAngleBAM[frag.x]) >> 22) & 255) % image.width;
                const uint32_t numRows = std::min<uint32_t>(frag.height, skyH);

                // Clamping the row only matters where float stepping would reach one past the last texel
                Blit::blitColumn<Blit::BCF_STEP_Y | Blit::BCF_V_WRAP_CLAMP>(
                    image.pPixels,
                    image.width,
                    image.height,
                    (float) texCol,
                    0.0f,
                    0.0f,
                    0.0f,
                    pColumns + (size_t) frag.x * viewH,
                    1,
                    viewH,
                    1,
                    0,
                    0,
                    numRows,
                    0.0f,
                    texelStep,
                    1.0f,
                    1.0f,
                    1.0f,
                    1.0f);
            });
    }

    void drawAllSkyFragments() noexcept {
        drawSkyFragments(allViewColumns());
    }
}
