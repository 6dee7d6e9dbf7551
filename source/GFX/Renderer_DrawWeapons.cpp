/*
 * Draws the player's weapon sprites straight into the framebuffer and then the view border over
 * them. drawWeapons decides once whether the weapon is shadowed and hands that to drawOverlay for
 * each sprite that has a state. drawOverlay turns the state into an image, a light and a position
 * in reference pixels, which are scaled only when blitted. Weapons are clipped to the 3D view, the
 * border to the whole screen.
 */
#include "Renderer_Internal.h"

#include "Blit.h"
#include "CelImages.h"
#include "Video.h"
#include "Game/Game.h"
#include "Game/ZorvRez.h"
#include "Map/MapData.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "Things/States.h"

#include <cmath>

namespace Renderer {
    static constexpr float  SCREEN_GUN_Y = -38.0f;          // Vertical placement of the weapon images (reference pixels)

    // The rocket launcher's frame 5 sits three quarters of a pixel left of where its offsets put it
    static constexpr uint32_t   NUDGED_WEAPON_RESOURCE = rSPR_BIGROCKET;
    static constexpr uint32_t   NUDGED_WEAPON_FRAME = 5;
    static constexpr float      NUDGED_WEAPON_X = -0.75f;

    static constexpr uint32_t WEAPON_BLIT = Blit::BCF_ALPHA_TEST | Blit::BCF_COLOR_MULT_RGB | Blit::BCF_H_CLIP | Blit::BCF_V_CLIP;
    static constexpr uint32_t SHADOW_WEAPON_BLIT = WEAPON_BLIT | Blit::BCF_COLOR_MULT_A | Blit::BCF_ALPHA_BLEND;

    // The build stops here if a change to the Blit flags alters either combination.
    static_assert(WEAPON_BLIT == 49200);
    static_assert(SHADOW_WEAPON_BLIT == 49392);

    // The weapon flickers between shadow and normal every 16 ticks during the last 300 ticks
    static bool isWeaponShadowed(const player_t& player) noexcept {
        const uint32_t invisibility = player.powers[pw_invisibility];
        // Bit 16 makes the flicker: from 299 to 288 it is clear and the weapon looks normal, from
        // 287 to 272 it is set and the weapon is a shadow.
        return (player.mo->flags & MF_SHADOW) && ((invisibility >= 300) || (invisibility & 16));
    }

    static void drawOverlay(const player_t& player, const pspdef_t& psp, const bool bShadow) noexcept {
        uint32_t resourceNum = 0;
        uint32_t frameNum = 0;
        bool bFullBright = false;
        psp.StatePtr->decomposeSpriteFrameFieldComponents(resourceNum, frameNum, bFullBright);

        // Paired with releaseImages at the end; the checks between are nested instead of returning
        // early, so that every path gets there.
        const CelImageArray& images = CelImages::loadImages(resourceNum, CelLoadFlagBits::MASKED | CelLoadFlagBits::HAS_OFFSETS);

        if ((images.pImages) && (frameNum < images.numImages)) {
            const CelImage& image = images.getImage(frameNum);
            float lightMul = 1.0f;

            if (!bFullBright) {
                // Lit as at distance 0, by the light of the sector the player stands in plus
                // gExtraLight.
                const uint32_t sectorLight = player.mo->subsector->sector->lightlevel;
                lightMul = getLightParams(gExtraLight + sectorLight).getLightMulForDist(0.0f);
            }

            float x = (float) image.offsetX + (float) psp.WeaponX;
            const float y = (float) image.offsetY + (float) psp.WeaponY + SCREEN_GUN_Y;

            if ((resourceNum == NUDGED_WEAPON_RESOURCE) && (frameNum == NUDGED_WEAPON_FRAME)) {
                // Added before scaling, so the shift grows with the weapon.
                x += NUDGED_WEAPON_X;
            }

            const float w = (float) image.width;
            const float h = (float) image.height;
            // The top left pixel of the 3D view: the blits take positions relative to it and clip
            // to the view's size, but step rows by the full screen width.
            uint32_t* const pView = Video::gpFrameBuffer + (size_t) g3dViewYOffset * Video::gScreenWidth + g3dViewXOffset;

            if (image.pPixels && (image.width > 0) && (image.height > 0)) {
                // A shadowed weapon uses fixed colour and alpha factors, so neither the sector's
                // light nor full brightness affects it.
                if (bShadow) {
                    Blit::blitSprite<SHADOW_WEAPON_BLIT>(
                        image.pPixels, image.width, image.height, 0.0f, 0.0f, w, h,
                        pView, g3dViewWidth, g3dViewHeight, Video::gScreenWidth,
                        x * gGunXScale, y * gGunYScale, w * gGunXScale, h * gGunYScale,
                        MF_SHADOW_COLOR_MULT, MF_SHADOW_COLOR_MULT, MF_SHADOW_COLOR_MULT, MF_SHADOW_ALPHA
                    );
                } else {
                    Blit::blitSprite<WEAPON_BLIT>(
                        image.pPixels, image.width, image.height, 0.0f, 0.0f, w, h,
                        pView, g3dViewWidth, g3dViewHeight, Video::gScreenWidth,
                        x * gGunXScale, y * gGunYScale, w * gGunXScale, h * gGunYScale,
                        lightMul, lightMul, lightMul, 1.0f
                    );
                }
            }
        }

        CelImages::releaseImages(resourceNum);
    }

    // The view border of the screen size, with the view area left transparent, in reference pixels
    static void drawViewBorder() noexcept {
        const CelImage& image = CelImages::loadImage(rBACKGROUNDMASK + gScreenSize, CelLoadFlagBits::MASKED);

        if ((!image.pPixels) || (image.width == 0) || (image.height == 0))
            return;

        const float w = (float) image.width;
        const float h = (float) image.height;
        // The size is rounded up so that a fractional scale leaves no uncovered strip at the right
        // or bottom: a width of 161 at a scale of 1.5 is 241.5 and becomes 242.
        Blit::blitSprite<Blit::BCF_ALPHA_TEST | Blit::BCF_H_CLIP | Blit::BCF_V_CLIP>(
            image.pPixels, image.width, image.height, 0.0f, 0.0f, w, h,
            Video::gpFrameBuffer, Video::gScreenWidth, Video::gScreenHeight, Video::gScreenWidth,
            0.0f, 0.0f, std::ceil(w * gScaleFactor), std::ceil(h * gScaleFactor),
            1.0f, 1.0f, 1.0f, 1.0f
        );
    }

    void drawWeapons() noexcept {
        const player_t& player = gPlayer;

        // The shadow flag and the sector light are read through 'mo', so without it no weapon is
        // drawn, but the border still is.
        if (player.mo) {
            const bool bShadow = isWeaponShadowed(player);

            // Later sprites are drawn over earlier ones, so the order of psprites matters.
            for (const pspdef_t& psp : player.psprites) {
                if (psp.StatePtr) {
                    drawOverlay(player, psp, bShadow);
                }
            }
        }

        // Comes last so that the border's opaque pixels cover the weapon wherever the two overlap.
        drawViewBorder();
    }
}
