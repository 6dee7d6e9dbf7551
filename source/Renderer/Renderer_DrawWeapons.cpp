// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Blit.h"
#include "GFX/CelImages.h"
#include "GFX/Video.h"
#include "World/Game.h"
#include "Base/ZorvRez.h"
#include "Map/MapData.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/States.h"

#include <cmath>

namespace Renderer {
    static constexpr float SCREEN_GUN_Y = -38.0f;    // Vertical placement of the weapon images (reference pixels)

    // The rocket launcher's frame 5 sits three quarters of a pixel left of where its offsets put it
    static constexpr uint32_t NUDGED_WEAPON_RESOURCE = rSPR_BIGROCKET;
    static constexpr uint32_t NUDGED_WEAPON_FRAME = 5;
    static constexpr float NUDGED_WEAPON_X = -0.75f;

    static constexpr uint32_t WEAPON_BLIT = Blit::BCF_ALPHA_TEST | Blit::BCF_COLOR_MULT_RGB | Blit::BCF_H_CLIP |
        Blit::BCF_V_CLIP;
    static constexpr uint32_t SHADOW_WEAPON_BLIT = WEAPON_BLIT | Blit::BCF_COLOR_MULT_A | Blit::BCF_ALPHA_BLEND;

    static_assert(WEAPON_BLIT == 49200);
    static_assert(SHADOW_WEAPON_BLIT == 49392);

    // The weapon flickers between shadow and normal every 16 ticks during the last 300 ticks
    static bool isWeaponShadowed(const player_t& player) noexcept {
        const uint32_t invisibility = player.powers[pw_invisibility];
        return (player.mo->flags & MF_SHADOW) && ((invisibility >= 300) || (invisibility & 16));
    }

    static constexpr uint32_t BORDER_BLIT = Blit::BCF_ALPHA_TEST | Blit::BCF_H_CLIP | Blit::BCF_V_CLIP;

    // The weapon overlays of the frame being drawn, in the order they are drawn, then the view border
    struct WeaponOverlay {
        bool bShadow;
        Blit::SpriteBlit<WEAPON_BLIT, uint16_t> blit;
        Blit::SpriteBlit<SHADOW_WEAPON_BLIT, uint16_t> shadowBlit;
        Blit::SpriteRunStore runs;
    };

    static WeaponOverlay gWeaponOverlays[NUMPSPRITES];
    static uint32_t gNumWeaponOverlays;
    static uint32_t gWeaponResources[NUMPSPRITES];    // Images to release after the frame
    static uint32_t gNumWeaponResources;
    static Blit::SpriteBlit<BORDER_BLIT, uint16_t> gBorderBlit;
    static Blit::SpriteRunStore gBorderRuns;
    static bool gbBorderPlanned;
    static bool gbBorderInView;    // Some border pixel is opaque inside the view

    static void planOverlay(const player_t& player, const pspdef_t& psp, const bool bShadow) noexcept {
        uint32_t resourceNum = 0;
        uint32_t frameNum = 0;
        bool bFullBright = false;
        psp.StatePtr->decomposeSpriteFrameFieldComponents(resourceNum, frameNum, bFullBright);

        const CelImageArray& images =
            CelImages::loadImages(resourceNum, CelLoadFlagBits::MASKED | CelLoadFlagBits::HAS_OFFSETS);
        gWeaponResources[gNumWeaponResources++] = resourceNum;

        if ((!images.pImages) || (frameNum >= images.numImages))
            return;

        const CelImage& image = images.getImage(frameNum);

        if ((!image.pPixels) || (image.width == 0) || (image.height == 0))
            return;

        float lightMul = 1.0f;

        if (!bFullBright) {
            const uint32_t sectorLight = player.mo->subsector->sector->lightlevel;
            lightMul = getLightParams(gExtraLight + sectorLight).getLightMulForDist(0.0f);
        }

        float x = (float) image.offsetX + (float) psp.WeaponX;
        const float y = (float) image.offsetY + (float) psp.WeaponY + SCREEN_GUN_Y;

        if ((resourceNum == NUDGED_WEAPON_RESOURCE) && (frameNum == NUDGED_WEAPON_FRAME)) {
            x += NUDGED_WEAPON_X;
        }

        // Into the view only: its columns are the overlay's window columns
        const float w = (float) image.width;
        const float h = (float) image.height;
        uint32_t* const pView = Video::gpFrameBuffer + (size_t) g3dViewYOffset * Video::gScreenWidth + g3dViewXOffset;
        WeaponOverlay& overlay = gWeaponOverlays[gNumWeaponOverlays];
        overlay.bShadow = bShadow;
        const float colorMul = bShadow ? MF_SHADOW_COLOR_MULT : lightMul;
        const Blit::SpriteBlitArgs<uint16_t> args{ .pSrcPixels = image.pPixels,
                                                   .srcPixelsW = image.width,
                                                   .srcPixelsH = image.height,
                                                   .srcW = w,
                                                   .srcH = h,
                                                   .pDstPixels = pView,
                                                   .dstPixelsW = g3dViewWidth,
                                                   .dstPixelsH = g3dViewHeight,
                                                   .dstPixelsPitch = Video::gScreenWidth,
                                                   .dstX = x * gGunXScale,
                                                   .dstY = y * gGunYScale,
                                                   .dstW = w * gGunXScale,
                                                   .dstH = h * gGunYScale,
                                                   .rMul = colorMul,
                                                   .gMul = colorMul,
                                                   .bMul = colorMul,
                                                   .aMul = bShadow ? MF_SHADOW_ALPHA : 1.0f };
        const bool bDrawn = bShadow ? Blit::planSpriteBlit(overlay.shadowBlit, overlay.runs, args)
                                    : Blit::planSpriteBlit(overlay.blit, overlay.runs, args);

        gNumWeaponOverlays += bDrawn ? 1 : 0;
    }

    // The view border of the screen size, with the view area left transparent, in reference pixels
    static void planViewBorder() noexcept {
        const CelImage& image = CelImages::loadImage(rBACKGROUNDMASK + gScreenSize, CelLoadFlagBits::MASKED);

        if ((!image.pPixels) || (image.width == 0) || (image.height == 0))
            return;

        const float w = (float) image.width;
        const float h = (float) image.height;
        gbBorderPlanned = Blit::planSpriteBlit(
            gBorderBlit,
            gBorderRuns,
            Blit::SpriteBlitArgs<uint16_t>{ .pSrcPixels = image.pPixels,
                                            .srcPixelsW = image.width,
                                            .srcPixelsH = image.height,
                                            .srcW = w,
                                            .srcH = h,
                                            .pDstPixels = Video::gpFrameBuffer,
                                            .dstPixelsW = Video::gScreenWidth,
                                            .dstPixelsH = Video::gScreenHeight,
                                            .dstPixelsPitch = Video::gScreenWidth,
                                            .dstX = 0.0f,
                                            .dstY = 0.0f,
                                            .dstW = std::ceil(w * gScaleFactor),
                                            .dstH = std::ceil(h * gScaleFactor) });

        // A border leaves the view transparent, and is then drawn whole after it. Only one that
        // covers part of the view is drawn with each slice of view columns, over the weapon and
        // beneath the tint.
        gbBorderInView = gbBorderPlanned &&
            gBorderBlit.writesInto(
                g3dViewXOffset,
                (int64_t) g3dViewXOffset + g3dViewWidth,
                g3dViewYOffset,
                (int64_t) g3dViewYOffset + g3dViewHeight);
    }

    void planWeapons() noexcept {
        const player_t& player = gPlayer;
        gNumWeaponOverlays = 0;
        gNumWeaponResources = 0;
        gbBorderPlanned = false;
        gbBorderInView = false;

        if (player.mo) {
            const bool bShadow = isWeaponShadowed(player);

            for (const pspdef_t& psp : player.psprites) {
                if (psp.StatePtr) {
                    planOverlay(player, psp, bShadow);
                }
            }
        }

        planViewBorder();
    }

    void drawWeaponsInColumns(const ColumnRange& columns) noexcept {
        for (uint32_t i = 0; i < gNumWeaponOverlays; ++i) {
            const WeaponOverlay& overlay = gWeaponOverlays[i];

            if (overlay.bShadow) {
                overlay.shadowBlit.drawRows(0, overlay.shadowBlit.dstYCount, columns.begin, columns.end);
            } else {
                overlay.blit.drawRows(0, overlay.blit.dstYCount, columns.begin, columns.end);
            }
        }

        // The border's rows above and below the view too, in the same framebuffer columns
        if (gbBorderInView) {
            gBorderBlit.drawRows(
                0,
                gBorderBlit.dstYCount,
                (int64_t) g3dViewXOffset + columns.begin,
                (int64_t) g3dViewXOffset + columns.end);
        }
    }

    void finishWeapons() noexcept {
        // The border left and right of the view's columns, or all of it
        if (gbBorderInView) {
            gBorderBlit.draw(0, g3dViewXOffset);
            gBorderBlit.draw((int64_t) g3dViewXOffset + g3dViewWidth, Video::gScreenWidth);
        } else if (gbBorderPlanned) {
            gBorderBlit.draw();
        }

        for (uint32_t i = 0; i < gNumWeaponResources; ++i) {
            CelImages::releaseImages(gWeaponResources[i]);
        }

        gNumWeaponOverlays = 0;
        gNumWeaponResources = 0;
        gbBorderPlanned = false;
        gbBorderInView = false;
    }
}
