// SPDX-License-Identifier: GPL-2.0-or-later
#include "Renderer/Renderer_Internal.h"
#include "Config/Config.h"
#include "GFX/Blit.h"
#include "GFX/Textures.h"
#include "GFX/Video.h"
#include "RenderScene.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace Renderer;

using RenderScene::FrameBufferScope;

TEST(RendererSetup, ViewRectangleForScreenSizesAndScales) {
    struct Case {
        uint32_t scale, screenSize, w, h, x, y;
    };
    const Case cases[] = {
        { 1, 0, 280, 160, 20, 0 },
        { 1, 5, 128, 80, 96, 40 },
        { 3, 2, 672, 384, 144, 48 },
        { 4, 0, 1120, 640, 80, 0 },
    };

    for (const Case& c : cases) {
        FrameBufferScope fb(c.scale, c.screenSize);
        EXPECT_EQ(g3dViewWidth, c.w);
        EXPECT_EQ(g3dViewHeight, c.h);
        EXPECT_EQ(g3dViewXOffset, c.x);
        EXPECT_EQ(g3dViewYOffset, c.y);
        EXPECT_FLOAT_EQ(gScaleFactor, (float) c.scale);
        ASSERT_EQ(gScreenXToAngleBAM.size(), c.w);

        // Leftmost ray about 3/8 of a turn, centre a quarter, rightmost about 1/8; strictly decreasing
        EXPECT_NEAR(gScreenXToAngleBAM.front() / 4294967296.0, 0.375, 0.01);
        EXPECT_NEAR(gScreenXToAngleBAM[c.w / 2] / 4294967296.0, 0.25, 0.01);
        EXPECT_NEAR(gScreenXToAngleBAM.back() / 4294967296.0, 0.125, 0.01);
        for (uint32_t x = 1; x < c.w; ++x) {
            ASSERT_LT(gScreenXToAngleBAM[x], gScreenXToAngleBAM[x - 1]);
        }
    }
}

TEST(RendererSetup, LightFallsWithDistance) {
    FrameBufferScope fb(1, 0);

    // Level 255 at distance 100: sqrt(99) * 3 below 255
    EXPECT_NEAR(getLightParams(255).getLightMulForDist(100.0f), 0.883f, 0.001f);

    // Level 0 is always the minimum; levels above 255 act as 255
    for (const float dist : { 0.0f, 10.0f, 1000.0f }) {
        EXPECT_FLOAT_EQ(getLightParams(0).getLightMulForDist(dist), MIN_LIGHT_MUL);
        EXPECT_FLOAT_EQ(getLightParams(300).getLightMulForDist(dist), getLightParams(255).getLightMulForDist(dist));
    }

    // Full sector light up to lightSub, never below a fifth of the level far away
    const LightParams lp = getLightParams(160);
    EXPECT_NEAR(lp.getLightMulForDist(0.1f), 160.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(lp.getLightMulForDist(lp.lightSub), 160.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(lp.getLightMulForDist(1e7f), 32.0f / 255.0f, 1e-5f);

    float prev = 2.0f;
    for (float d = 1.0f; d < 5000.0f; d *= 1.5f) {
        const float mul = lp.getLightMulForDist(d);
        EXPECT_LE(mul, prev);
        prev = mul;
    }
}

TEST(RendererDraw, WallFragmentSamplesWrappedColumnAndRows) {
    FrameBufferScope fb(1, 0);

    // 128 x 4 column-major texture: texel (x, y) has red = x & 31, blue = y
    std::vector<uint16_t> texels(128 * 4);
    for (uint32_t x = 0; x < 128; ++x)
        for (uint32_t y = 0; y < 4; ++y) texels[x * 4 + y] = (uint16_t) (((x & 31) << 10) | y);

    const ImageData image = { 128, 4, texels.data() };

    resetFrameLists();
    WallFragment frag = {};
    frag.x = 7;
    frag.y = 3;
    frag.height = 6;
    frag.texcoordX = 130;    // Column 2
    frag.texcoordY = 2.0f;
    frag.texcoordYSubPixelAdjust = 0.0f;
    frag.texcoordYStep = 1.0f;    // Rows 2, 3, then wrapping to 0, 1, 2, 3
    frag.lightMul = 1.0f;
    frag.pImageData = &image;
    gWallFragments.add(frag.x) = frag;
    gViewColumns.assign((size_t) g3dViewWidth * g3dViewHeight, 0xDEADBEEF);
    drawAllWallFragments();
    copyColumnsToView();

    const uint32_t expectedRows[6] = { 2, 3, 0, 1, 2, 3 };
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(fb.viewPixel(7, 3 + i), (uint32_t) ((2 << 3) << 16 | (expectedRows[i] << 3))) << i;
    }
    EXPECT_EQ(fb.viewPixel(7, 2), 0xDEADBEEFu);
    EXPECT_EQ(fb.viewPixel(7, 9), 0xDEADBEEFu);
    EXPECT_EQ(fb.viewPixel(6, 5), 0xDEADBEEFu);
}

// The wall pass has its own loop for the common case; whatever path a fragment takes, its pixels
// must be the blitter's (the wall options) to the bit.
TEST(RendererDraw, WallFragmentsMatchTheBlitterRules) {
    FrameBufferScope fb(1, 0);

    std::vector<uint16_t> texels(128 * 128);
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = (uint16_t) (i * 2654435761u >> 13);

    const ImageData tall = { 64, 128, texels.data() };
    const ImageData odd = { 48, 72, texels.data() };    // Height not a power of two

    struct Case {
        const ImageData* pImage;
        uint16_t y, height, texX;
        float texY, adjust, step, light;
    };
    const Case cases[] = {
        { &tall, 0, 160, 5, 0.0f, 0.0f, 0.37f, 1.0f },
        { &tall, 10, 1, 70, 3.9f, 0.5f, 0.37f, 0.5f },    // One pixel: the start row only
        { &tall, 10, 2, 3, 3.9f, 0.5f, 0.37f, 0.5f },
        { &tall, 20, 3, 3, 127.5f, 0.25f, 1.5f, 0.8f },
        { &tall, 20, 5, 3, -3.5f, 0.75f, 0.6f, 1.7f },           // Rows before the top wrap; light saturates
        { &tall, 0, 160, 9, 500.25f, -0.125f, -0.71f, 0.3f },    // Stepping upwards through the texture
        { &tall, 7, 131, 1, 0.1f, 0.3f, 0.1f, 0.0f },            // Black
        { &tall, 0, 160, 2, 3.0e7f, 0.0f, 1.0f, 1.0f },          // Rows too large for a plain truncation
        { &tall, 0, 40, 2, 1.0e6f, 0.0f, 1.0e8f, 1.0f },         // ... reached by stepping
        { &odd, 0, 160, 50, 70.5f, 0.5f, 0.9f, 0.9f },
    };

    resetFrameLists();
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        WallFragment frag = {};
        frag.x = (uint16_t) (i * 3);
        frag.y = c.y;
        frag.height = c.height;
        frag.texcoordX = c.texX;
        frag.texcoordY = c.texY;
        frag.texcoordYSubPixelAdjust = c.adjust;
        frag.texcoordYStep = c.step;
        frag.lightMul = c.light;
        frag.pImageData = c.pImage;
        gWallFragments.add(frag.x) = frag;
    }

    gViewColumns.assign((size_t) g3dViewWidth * g3dViewHeight, 0xDEADBEEF);
    drawAllWallFragments();

    constexpr uint32_t FLAGS = Blit::BCF_STEP_Y | Blit::BCF_COLOR_MULT_RGB | Blit::BCF_H_WRAP_WRAP |
        Blit::BCF_V_WRAP_WRAP;
    std::vector<uint32_t> expected((size_t) g3dViewWidth * g3dViewHeight, 0xDEADBEEF);
    gWallFragments.forEachIn(allViewColumns(), [&](const WallFragment& frag) {
        const ImageData& image = *frag.pImageData;
        Blit::blitColumn<FLAGS>(
            image.pPixels,
            image.width,
            image.height,
            (float) frag.texcoordX,
            frag.texcoordY,
            0.0f,
            frag.texcoordYSubPixelAdjust,
            expected.data() + (size_t) frag.x * g3dViewHeight,
            1,
            g3dViewHeight,
            1,
            0,
            frag.y,
            frag.height,
            0.0f,
            frag.texcoordYStep,
            frag.lightMul,
            frag.lightMul,
            frag.lightMul,
            1.0f);
    });

    for (uint32_t i = 0; i < std::size(cases); ++i) {
        for (uint32_t y = 0; y < g3dViewHeight; ++y) {
            const size_t idx = (size_t) (i * 3) * g3dViewHeight + y;
            ASSERT_EQ(gViewColumns[idx], expected[idx]) << "case " << i << ", row " << y;
        }
    }
}

TEST(RendererDraw, FloorTexelMatchesTheWorldPositionUnderThePixel) {
    FrameBufferScope fb(1, 0);

    // Six hues that survive any light level; texel (col, row) gets hue (col + 2 * row) % 6, so a
    // wrong column, a wrong row or swapped axes show as a wrong hue.
    const uint16_t HUES[6] = { 0x7C00, 0x03E0, 0x001F, 0x7FE0, 0x7C1F, 0x03FF };
    auto hueOf = [](uint32_t px) -> int32_t {
        const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        const uint32_t m = std::max({ r, g, b });
        if (m == 0)
            return -1;
        const bool R = r * 2 > m, G = g * 2 > m, B = b * 2 > m;
        if (R && !G && !B)
            return 0;
        if (!R && G && !B)
            return 1;
        if (!R && !G && B)
            return 2;
        if (R && G && !B)
            return 3;
        if (R && !G && B)
            return 4;
        if (!R && G && B)
            return 5;
        return -1;
    };

    std::vector<uint16_t> flat(64 * 64);
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t col = 0; col < 64; ++col) flat[row * 64 + col] = HUES[(col + 2 * row) % 6];
    const ImageData image = { 64, 64, flat.data() };

    // Camera at (-100.25, 37.5), eye 41 above the floor at 0, facing north-east
    const float camX = -100.25f, camY = 37.5f, camZ = 41.0f;
    preDrawSetup((Fixed) (camX * 65536), (Fixed) (camY * 65536), (Fixed) (camZ * 65536), 0x20000000);
    resetFrameLists();

    const uint32_t columns[] = { 0, 50, 139, 200, 279 };
    for (const uint32_t x : columns) {
        FlatFragment frag = {};
        frag.x = (uint16_t) x;
        frag.y = 81;
        frag.height = 79;
        frag.sectorLightLevel = 200;
        frag.worldZ = 0.0f;
        frag.pImageData = &image;
        gFloorFragments.add(frag.x) = frag;
    }
    gViewColumns.assign((size_t) g3dViewWidth * g3dViewHeight, 0xDEADBEEF);
    drawAllFloorFragments();
    copyColumnsToView();

    // Independent ray through each pixel centre: the 90-degree view spans the near plane at distance 1
    const double a = 0.25 * M_PI;
    const double fx = std::cos(a), fy = std::sin(a);     // Forward
    const double rx = std::sin(a), ry = -std::cos(a);    // Right
    uint32_t numChecked = 0;

    for (const uint32_t x : columns) {
        for (uint32_t y = 81; y < 160; ++y) {
            const double sx = ((x + 0.5) / 280.0) * 2.0 - 1.0;
            const double sy = 0.5 - (y + 0.5) / 160.0;    // Up at the top
            const double dx = fx + rx * sx, dy = fy + ry * sx, dz = sy;
            const double t = -camZ / dz;
            const double wx = camX + t * dx, wy = camY + t * dy;

            // Skip pixels that land within float noise of a texel edge
            const double margin = 0.01 + t * 4e-6;
            const double fracX = wx - std::floor(wx), fracY = wy - std::floor(wy);
            if (fracX < margin || fracX > 1 - margin || fracY < margin || fracY > 1 - margin)
                continue;

            const uint32_t expCol = (uint32_t) (int32_t) std::trunc(wx) & 63;
            const uint32_t expRow = (uint32_t) (int32_t) std::trunc(wy) & 63;
            EXPECT_EQ(hueOf(fb.viewPixel(x, y)), (int32_t) ((expCol + 2 * expRow) % 6))
                << x << "," << y << " world " << wx << "," << wy;
            ++numChecked;
        }
    }

    EXPECT_GT(numChecked, 200u);

    EXPECT_EQ(fb.viewPixel(0, 80), 0xDEADBEEFu);
}

TEST(RendererEmit, OccluderListKeepsOnlyNarrowingEntriesAndRoomForTheClosingOne) {
    FrameBufferScope fb(1, 0);
    resetFrameLists();
    const int32_t H = (int32_t) g3dViewHeight;

    // Near to far, each narrowing the opening from the top by one row (a staircase seen head-on):
    // fifteen are kept, the last entry stays free for the wall that closes the column
    for (int32_t i = 0; i < 20; ++i) {
        emitOccluderColumn<EmitOccluderMode::TOP>(3, 10 + i, 10.0f + (float) i, nullptr);
    }
    EXPECT_EQ(gOccludingCols[3].count, 15u);
    EXPECT_EQ(gOccludingCols[3].bounds[14].top, 24);
    EXPECT_EQ(gOccludingCols[3].bounds[14].bottom, H);

    emitOccluderColumn<EmitOccluderMode::TOP>(3, H, 40.0f, nullptr);
    ASSERT_EQ(gOccludingCols[3].count, 16u);
    EXPECT_EQ(gOccludingCols[3].bounds[15].top, H);
    EXPECT_EQ(gOccludingCols[3].depths[15], 40.0f);

    // Once full, nothing more is added
    emitOccluderColumn<EmitOccluderMode::TOP>(3, H, 50.0f, nullptr);
    EXPECT_EQ(gOccludingCols[3].count, 16u);

    // A farther entry that does not narrow is dropped; a nearer one merges into the last
    emitOccluderColumn<EmitOccluderMode::BOTTOM>(4, 100, 5.0f, nullptr);
    emitOccluderColumn<EmitOccluderMode::BOTTOM>(4, 120, 6.0f, nullptr);
    EXPECT_EQ(gOccludingCols[4].count, 1u);
    emitOccluderColumn<EmitOccluderMode::TOP>(4, 30, 5.0f, nullptr);
    ASSERT_EQ(gOccludingCols[4].count, 1u);
    EXPECT_EQ(gOccludingCols[4].bounds[0].top, 30);
    EXPECT_EQ(gOccludingCols[4].bounds[0].bottom, 100);
    emitOccluderColumn<EmitOccluderMode::BOTTOM>(4, 90, 7.0f, nullptr);
    ASSERT_EQ(gOccludingCols[4].count, 2u);
    EXPECT_EQ(gOccludingCols[4].bounds[1].top, 30);
    EXPECT_EQ(gOccludingCols[4].bounds[1].bottom, 90);

    // An upper edge above the view adds nothing
    emitOccluderColumn<EmitOccluderMode::TOP>(5, -3, 5.0f, nullptr);
    EXPECT_EQ(gOccludingCols[5].count, 0u);
}

TEST(RendererSetup, ColumnArraysFollowTheViewWidthAndDebugCameraNeedsItsSetting) {
    FrameBufferScope fb(2, 0);
    resetFrameLists();
    EXPECT_EQ(gSegClip.size(), 560u);
    EXPECT_EQ(gOccludingCols.size(), 560u);

    gScreenSize = 5;
    initMathTables();
    resetFrameLists();
    EXPECT_EQ(gScreenXToAngleBAM.size(), 256u);
    EXPECT_EQ(gSegClip.size(), 256u);
    EXPECT_EQ(gOccludingCols.size(), 256u);
    EXPECT_EQ(gViewColumns.size(), 256u * 160u);

    // The debug eye offset only counts when the configuration allows it
    const bool bOldAllow = Config::gbAllowDebugCameraUpDownMovement;
    gDebugCameraZOffset = 10.0f;
    Config::gbAllowDebugCameraUpDownMovement = false;
    preDrawSetup(0, 0, 41 * FRACUNIT, 0);
    EXPECT_FLOAT_EQ(gViewZ, 41.0f);
    EXPECT_EQ(gViewZFrac, 41 * FRACUNIT);
    Config::gbAllowDebugCameraUpDownMovement = true;
    preDrawSetup(0, 0, 41 * FRACUNIT, 0);
    EXPECT_FLOAT_EQ(gViewZ, 51.0f);
    EXPECT_EQ(gViewZFrac, 51 * FRACUNIT);
    Config::gbAllowDebugCameraUpDownMovement = bOldAllow;
    gDebugCameraZOffset = 0.0f;
}
