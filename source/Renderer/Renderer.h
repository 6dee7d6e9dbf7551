// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Things/PlayerMove.h"    // gDebugCameraZOffset

#include "Base/Angle.h"
#include "Base/Fixed.h"
#include "GFX/Blit.h"
#include "ThreeDO/CelUtils.h"

#include <cstdint>
#include <vector>

// The software 3D view: view geometry and light model shared by the passes, the camera, and
// the frame: a front-to-back BSP walk that cuts every visible surface into per-column fragments,
// then the drawing passes.
namespace Renderer {
    struct ScreenSize {
        uint16_t w;
        uint16_t h;
    };

    constexpr uint32_t NUM_SCREEN_SIZES = 6;
    constexpr ScreenSize REFERENCE_SCREEN_SIZES[NUM_SCREEN_SIZES] = { { 280, 160 }, { 256, 144 }, { 224, 128 },
                                                                      { 192, 112 }, { 160, 96 },  { 128, 80 } };

    constexpr uint32_t REFERENCE_3D_VIEW_WIDTH = 280;
    constexpr uint32_t REFERENCE_3D_VIEW_HEIGHT = 160;
    constexpr float MAX_LIGHT_VALUE = 255.0f;
    constexpr float MIN_LIGHT_MUL = 0.02f;

    struct ProjectionMatrix {
        float r0c0;
        float r1c1;
        float r2c2;
        float r2c3;
    };

    // The light of one surface
    struct LightParams {
        float lightMin;
        float lightMax;
        float lightSub;
        float lightCoef;

        // Light multiplier at a distance: full sector light up to lightSub, then falling with the
        // square root of distance down to a fifth of it; never below MIN_LIGHT_MUL.
        inline float getLightMulForDist(const float dist) const noexcept {
            const float d = dist - lightSub;
            const float root = (d < 0.0f) ? 0.0f : __builtin_sqrtf(d);
            float v = MAX_LIGHT_VALUE - root * lightCoef;
            v = (v < lightMin) ? lightMin : v;
            v = (v > lightMax) ? lightMax : v;
            const float mul = v * 0.003921569f;
            return (mul < MIN_LIGHT_MUL) ? MIN_LIGHT_MUL : mul;
        }
    };

    // View geometry, set by initMathTables
    extern uint32_t gScreenSize;    // 0 (largest) ... 5 (smallest)
    extern float gScaleFactor;
    extern float gInvScaleFactor;
    extern uint32_t g3dViewWidth;
    extern uint32_t g3dViewHeight;
    extern uint32_t g3dViewXOffset;
    extern uint32_t g3dViewYOffset;
    extern float gGunXScale;
    extern float gGunYScale;
    extern float gNearPlaneW;
    extern float gNearPlaneH;
    extern float gNearPlaneHalfW;
    extern float gNearPlaneHalfH;
    extern ProjectionMatrix gProjMatrix;
    extern std::vector<uint32_t> gScreenXToAngleBAM;

    // Light model
    extern float gLightMins[256];
    extern float gLightSubs[256];
    extern float gLightCoefs[256];
    extern uint32_t gExtraLight;

    // Raises the eye when debug camera movement is allowed in the configuration

    // Starts the drawing threads (config.ini's DrawThreads, or for 0 the default below) and the tables
    void init() noexcept;
    void shutdown() noexcept;

    // The drawing threads that pay at the framebuffer's render scale, on the processors the game may use
    uint32_t getDefaultNumDrawThreads() noexcept;
    void initMathTables() noexcept;
    LightParams getLightParams(uint32_t sectorLightLevel) noexcept;

    // Draws the 3D view from a camera (position, eye height, facing) with the muzzle-flash light
    // level 0-2 into the framebuffer's view rectangle.
    void drawView(Fixed x, Fixed y, Fixed eyeZ, angle_t angle, uint32_t extraLight) noexcept;

    // Draws the 3D view from the player's eyes (nothing when the player has no body)
    void drawPlayerView() noexcept;

    // Gets the memory of the frames to come ready when a level starts: the per-column arrays, the
    // column buffer and the fragment lists at the view's size, and the framebuffer, every page of
    // them touched. Memory is only given to the process page by page as it
    // is first written, and at a high render scale that is tens of megabytes, which would otherwise
    // slow the level's first frame.
    void prepareFrames() noexcept;

    // A whole image placed at (x, y) of the 320 x 200 screen, blitted onto the framebuffer at the
    // render scale (its size rounded up to whole pixels); colour multipliers 1
    Blit::SpriteBlitArgs<uint16_t> getScreenImageBlitArgs(const CelImage& image, int32_t x, int32_t y) noexcept;
}
