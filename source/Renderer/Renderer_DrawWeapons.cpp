// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"

#include "GFX/Blit.h"
#include "GFX/CelImages.h"
#include "GFX/KeptPixels.h"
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
    // Everything the view border's plan depends on
    struct BorderLook {
        const CelImage* pImage;
        const uint16_t* pPixels;
        uint32_t imageGeneration;
        uint32_t screenWidth;
        uint32_t screenHeight;
        float scaleFactor;
        uint32_t viewX;
        uint32_t viewY;
        uint32_t viewWidth;
        uint32_t viewHeight;

        bool operator==(const BorderLook&) const noexcept = default;
    };

    // The border's plan is kept from frame to frame while its look stays the same, and so are its pixels
    // outside the view when it writes them all: those frames copy them back instead of drawing them.
    static BorderLook gBorderLook;
    static bool gbBorderLookValid;
    static Blit::SpriteBlit<BORDER_BLIT, uint16_t> gBorderBlit;
    static Blit::SpriteRunStore gBorderRuns;
    static bool gbBorderPlanned;
    static bool gbBorderInView;    // Some border pixel is opaque inside the view
    static KeptPixels::Rect gBorderOutsideRects[KeptPixels::MAX_RECTS];
    static uint32_t gNumBorderOutsideRects;
    static bool gbBorderOutsideCovered;    // The border writes every pixel it draws outside the view
    static KeptPixels gKeptBorder;

    // The border of the frame being drawn, and whether its pixels outside the view are copied back
    static bool gbDrawBorder;
    static bool gbRestoreBorder;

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

    // Where the border draws outside the view: its area less the view rectangle, in up to four pieces,
    // and whether it writes every pixel of them with an opaque texel
    static void findBorderOutsideView() noexcept {
        gNumBorderOutsideRects = 0;
        gbBorderOutsideCovered = false;
        int64_t x0 = 0;
        int64_t x1 = 0;
        int64_t y0 = 0;
        int64_t y1 = 0;
        gBorderBlit.getDrawnArea(x0, x1, y0, y1);

        const int64_t viewX0 = g3dViewXOffset;
        const int64_t viewX1 = viewX0 + g3dViewWidth;
        const int64_t viewY0 = g3dViewYOffset;
        const int64_t viewY1 = viewY0 + g3dViewHeight;
        const int64_t midY0 = std::clamp(viewY0, y0, y1);
        const int64_t midY1 = std::clamp(viewY1, midY0, y1);
        const int64_t pieces[4][4] = {
            { x0, x1, y0, midY0 },                               // Above the view
            { x0, x1, midY1, y1 },                               // Below it
            { x0, std::clamp(viewX0, x0, x1), midY0, midY1 },    // Left of it
            { std::clamp(viewX1, x0, x1), x1, midY0, midY1 },    // Right of it
        };

        bool bCovered = true;

        for (const int64_t(&piece)[4] : pieces) {
            if ((piece[0] >= piece[1]) || (piece[2] >= piece[3]))
                continue;

            bCovered = bCovered && gBorderBlit.coversWhole(piece[0], piece[1], piece[2], piece[3]);
            gBorderOutsideRects[gNumBorderOutsideRects++] = {
                (uint32_t) piece[0], (uint32_t) piece[2], (uint32_t) piece[1], (uint32_t) piece[3]
            };
        }

        gbBorderOutsideCovered = bCovered;
    }

    // The view border of the screen size, with the view area left transparent, in reference pixels
    static void planViewBorder() noexcept {
        const CelImage& image = CelImages::loadImage(rBACKGROUNDMASK + gScreenSize, CelLoadFlagBits::MASKED);
        const BorderLook look = {
            &image,
            image.pPixels,
            CelImages::getGeneration(),
            Video::gScreenWidth,
            Video::gScreenHeight,
            gScaleFactor,
            g3dViewXOffset,
            g3dViewYOffset,
            g3dViewWidth,
            g3dViewHeight,
        };

        if (gbBorderLookValid && (look == gBorderLook)) {
            gBorderBlit.pDstPixels = Video::gpFrameBuffer;
            return;
        }

        gBorderLook = look;
        gbBorderLookValid = true;
        gbBorderPlanned = false;
        gbBorderInView = false;
        gNumBorderOutsideRects = 0;
        gbBorderOutsideCovered = false;
        gKeptBorder.forget();

        if ((!image.pPixels) || (image.width == 0) || (image.height == 0))
            return;

        gbBorderPlanned = Blit::planSpriteBlit(gBorderBlit, gBorderRuns, getScreenImageBlitArgs(image, 0, 0));

        if (!gbBorderPlanned)
            return;

        // A border leaves the view transparent, and is then drawn whole after it. Only one that
        // covers part of the view is drawn with each slice of view columns, over the weapon and
        // beneath the tint.
        gbBorderInView = gBorderBlit.writesInto(
            g3dViewXOffset,
            (int64_t) g3dViewXOffset + g3dViewWidth,
            g3dViewYOffset,
            (int64_t) g3dViewYOffset + g3dViewHeight);

        findBorderOutsideView();
    }

    void planWeapons() noexcept {
        const player_t& player = gPlayer;
        gNumWeaponOverlays = 0;
        gNumWeaponResources = 0;

        if (player.mo) {
            const bool bShadow = isWeaponShadowed(player);

            for (const pspdef_t& psp : player.psprites) {
                if (psp.StatePtr) {
                    planOverlay(player, psp, bShadow);
                }
            }
        }

        planViewBorder();
        gbDrawBorder = gbBorderPlanned;
        gbRestoreBorder = gbDrawBorder && gKeptBorder.isKept();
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

        // The border's rows above and below the view too, in the same framebuffer columns, unless those
        // are copied back
        if (gbDrawBorder && gbBorderInView) {
            const int64_t firstRow = gbRestoreBorder ? (int64_t) g3dViewYOffset - gBorderBlit.dstYi : 0;
            const int64_t endRow = gbRestoreBorder ? firstRow + g3dViewHeight : gBorderBlit.dstYCount;
            gBorderBlit.drawRows(
                firstRow, endRow, (int64_t) g3dViewXOffset + columns.begin, (int64_t) g3dViewXOffset + columns.end);
        }
    }

    void finishWeapons() noexcept {
        // The border outside the view as last drawn; or the border left and right of the view's columns,
        // or all of it
        if (gbRestoreBorder) {
            gKeptBorder.restore();
        } else if (gbDrawBorder) {
            if (gbBorderInView) {
                gBorderBlit.draw(0, g3dViewXOffset);
                gBorderBlit.draw((int64_t) g3dViewXOffset + g3dViewWidth, Video::gScreenWidth);
            } else {
                gBorderBlit.draw();
            }

            if (gbBorderOutsideCovered) {
                gKeptBorder.keep(gBorderOutsideRects, gNumBorderOutsideRects);
            }
        }

        for (uint32_t i = 0; i < gNumWeaponResources; ++i) {
            CelImages::releaseImages(gWeaponResources[i]);
        }

        gNumWeaponOverlays = 0;
        gNumWeaponResources = 0;
        gbDrawBorder = false;
        gbRestoreBorder = false;
    }
}
