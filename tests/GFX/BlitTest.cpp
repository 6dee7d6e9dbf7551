// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/Blit.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

using namespace Blit;

namespace {
    constexpr uint32_t BG = 0x00123456u;

    // A small framebuffer with a pitch wider than its width, so that writes past the right edge show
    struct TestFrame {
        uint32_t w, h, pitch;
        std::vector<uint32_t> pixels;

        TestFrame(uint32_t width, uint32_t height)
            : w(width)
            , h(height)
            , pitch(width + 3)
            , pixels(pitch * height, BG) {}
        uint32_t at(uint32_t x, uint32_t y) const {
            return pixels[y * pitch + x];
        }
    };

    // Column-major 1-5-5-5 image whose texel (x, y) encodes its own position: red = x, green = y (5 bits each)
    std::vector<uint16_t> makePositionImage(uint32_t w, uint32_t h) {
        std::vector<uint16_t> img(w * h);
        for (uint32_t x = 0; x < w; ++x) {
            for (uint32_t y = 0; y < h; ++y) {
                img[x * h + y] = (uint16_t) (0x8000u | (x << 10) | (y << 5));
            }
        }
        return img;
    }

    // The framebuffer pixel that position texel (x, y) becomes when copied without colour options
    constexpr uint32_t posColor(uint32_t x, uint32_t y) {
        return ((x << 3) << 16) | ((y << 3) << 8);
    }
}

TEST(Blit, ColumnSamplingPositionsAndVerticalClip) {
    const std::vector<uint16_t> img = makePositionImage(2, 16);

    struct Case {
        const char* name;
        int32_t dstY;
        uint32_t count;
        float srcY, adjust, step;
        int32_t expectedTexY[6];    // Per frame row 0..5; -1 = untouched
    };

    const Case cases[] = {
        // The first pixel samples trunc(start); later ones start + adjust + k * step
        { "adjust only after first", 0, 4, 2.9f, -0.5f, 1.0f, { 2, 3, 4, 5, -1, -1 } },
        { "half step", 1, 4, 0.0f, 0.0f, 0.5f, { -1, 0, 0, 1, 1, -1 } },
        // Top clip: starts at row 0 sampling start + adjust + 5 * step
        { "clip top", -5, 8, 1.2f, 0.5f, 1.0f, { 6, 7, 8, -1, -1, -1 } },
        { "clip all above", -5, 5, 0.0f, 0.0f, 1.0f, { -1, -1, -1, -1, -1, -1 } },
        { "clip bottom", 4, 9, 0.0f, 0.0f, 2.0f, { -1, -1, -1, -1, 0, 2 } },
        { "start below frame", 6, 3, 0.0f, 0.0f, 1.0f, { -1, -1, -1, -1, -1, -1 } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFrame frame(3, 6);
        blitColumn<BCF_STEP_Y | BCF_V_CLIP | BCF_H_CLIP>(
            img.data(),
            2,
            16,
            1.0f,
            c.srcY,
            0.0f,
            c.adjust,
            frame.pixels.data(),
            frame.w,
            frame.h,
            frame.pitch,
            1,
            c.dstY,
            c.count,
            0.0f,
            c.step,
            1,
            1,
            1,
            1);

        for (uint32_t y = 0; y < 6; ++y) {
            const uint32_t expected = (c.expectedTexY[y] < 0) ? BG : posColor(1, (uint32_t) c.expectedTexY[y]);
            EXPECT_EQ(frame.at(1, y), expected) << "row " << y;
            EXPECT_EQ(frame.at(0, y), BG);
            EXPECT_EQ(frame.at(2, y), BG);
        }
    }
}

TEST(Blit, HorizontalClipDropsWholeRunsOutsideTheFrame) {
    const std::vector<uint16_t> img = makePositionImage(4, 4);

    for (const int32_t dstX : { -1, 3, 100 }) {
        TestFrame frame(3, 3);
        blitColumn<BCF_STEP_Y | BCF_V_CLIP | BCF_H_CLIP>(
            img.data(),
            4,
            4,
            0,
            0,
            0,
            0,
            frame.pixels.data(),
            frame.w,
            frame.h,
            frame.pitch,
            dstX,
            0,
            3,
            0,
            1,
            1,
            1,
            1,
            1);
        for (uint32_t v : frame.pixels) {
            EXPECT_EQ(v, BG) << "dstX " << dstX;
        }
    }

    // A row clipped at the left starts sampling further along, and stops at the right edge
    TestFrame frame(4, 2);
    const std::vector<uint16_t> rowImg = makePositionImage(8, 1);
    std::vector<uint16_t> rowMajor(8);
    for (uint32_t x = 0; x < 8; ++x) rowMajor[x] = rowImg[x];
    blitColumn<BCF_HORZ_COLUMN | BCF_ROW_MAJOR_IMG | BCF_STEP_X | BCF_H_CLIP | BCF_V_CLIP>(
        rowMajor.data(),
        8,
        1,
        0.0f,
        0.0f,
        0.25f,
        0.0f,
        frame.pixels.data(),
        frame.w,
        frame.h,
        frame.pitch,
        -2,
        1,
        10,
        1.0f,
        0.0f,
        1,
        1,
        1,
        1);
    for (uint32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(frame.at(x, 1), posColor(x + 2, 0)) << x;
        EXPECT_EQ(frame.at(x, 0), BG);
    }
    EXPECT_EQ(frame.pixels[1 * frame.pitch + 4], BG);    // Nothing past the right edge
}

TEST(Blit, WrapClampAndDiscard) {
    const std::vector<uint16_t> img = makePositionImage(1, 6);

    struct Case {
        const char* name;
        uint32_t mode;    // 0 wrap, 1 clamp, 2 discard
        float srcY, step;
        int32_t expectedTexY[8];
    };

    // Image of height 6, sampled rows 0..7
    const Case cases[] = {
        { "wrap past end", 0, 4.0f, 1.0f, { 4, 5, 0, 1, 2, 3, 4, 5 } },
        // Negative rows wrap as unsigned numbers: 0xFFFFFFFE % 6 = 2
        { "wrap negative", 0, -2.0f, 1.0f, { 2, 3, 0, 1, 2, 3, 4, 5 } },
        { "clamp", 1, 3.0f, 1.0f, { 3, 4, 5, 5, 5, 5, 5, 5 } },
        // Leaves the image after texel 4: the edge texel 5 is drawn once, then nothing
        { "discard draws edge", 2, 3.0f, 1.5f, { 3, 4, 5, -1, -1, -1, -1, -1 } },
        // Leaves after sampling the last texel: the edge is not drawn again
        { "discard no repeat", 2, 4.0f, 0.75f, { 4, 4, 5, -1, -1, -1, -1, -1 } },
        { "discard from start", 2, -3.0f, 1.0f, { 0, -1, -1, 0, 1, 2, 3, 4 } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFrame frame(1, 8);

        auto run = [&](auto flagsConst) {
            blitColumn<decltype(flagsConst)::value | BCF_STEP_Y>(
                img.data(),
                1,
                6,
                0.0f,
                c.srcY,
                0.0f,
                0.0f,
                frame.pixels.data(),
                frame.w,
                frame.h,
                frame.pitch,
                0,
                0,
                8,
                0.0f,
                c.step,
                1,
                1,
                1,
                1);
        };

        if (c.mode == 0)
            run(std::integral_constant<uint32_t, BCF_V_WRAP_WRAP>());
        if (c.mode == 1)
            run(std::integral_constant<uint32_t, BCF_V_WRAP_CLAMP>());
        if (c.mode == 2)
            run(std::integral_constant<uint32_t, BCF_V_WRAP_DISCARD>());

        for (uint32_t y = 0; y < 8; ++y) {
            const uint32_t expected = (c.expectedTexY[y] < 0) ? BG : posColor(0, (uint32_t) c.expectedTexY[y]);
            EXPECT_EQ(frame.at(0, y), expected) << "row " << y;
        }
    }

    // Wrap of the column: an unsigned modulo of a non-power-of-two width
    EXPECT_EQ(wrapXCoord<BCF_H_WRAP_WRAP>(130, 128), 2u);
    EXPECT_EQ(wrapXCoord<BCF_H_WRAP_WRAP>(-1, 6), 0xFFFFFFFFu % 6);
    EXPECT_EQ(wrapYCoord<BCF_V_WRAP_CLAMP>(-7, 6), 0u);
    EXPECT_EQ(wrapYCoord<BCF_V_WRAP_CLAMP>(9, 6), 5u);
}

TEST(Blit, ColourMultiplyAlphaTestAndBlend) {
    struct Case {
        const char* name;
        uint16_t texel;
        float mul, aMul;
        uint32_t dst;
        bool bBlend, bAlphaTest;
        uint32_t expected;
    };

    const Case cases[] = {
        { "clamped at 255", 0x7FFF, 1.1f, 1.0f, 0, false, false, 0x00FFFFFF },
        { "halved", 0x7FFF, 0.5f, 1.0f, 0, false, false, 0x007C7C7C },
        { "channels", 0x7C00 | 0x0010, 1.0f, 1.0f, 0, false, false, 0x00F80080 },
        { "alpha test skips", 0x7FFF, 1.0f, 1.0f, 0x00010203, false, true, 0x00010203 },
        { "alpha test keeps", 0xFFFF, 1.0f, 1.0f, 0x00010203, false, true, 0x00F8F8F8 },
        // red = trunc(24.8 * 0.5 + 255 * 0.5) = 139; green/blue = trunc(24.8 * 0.5) = 12
        { "half blend", 0xFFFF, 0.1f, 0.5f, 0x00FF0000, true, false, 0x008B0C0C },
        // The alpha test looks at the texel's own bit, not the multiplied alpha
        { "zero alpha mult kept", 0xFFFF, 1.0f, 0.0f, 0x00102030, true, true, 0x00102030 },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t px = c.dst;

        if (c.bBlend) {
            blitColumn<
                BCF_COLOR_MULT_RGB | BCF_COLOR_MULT_A | BCF_ALPHA_BLEND |
                BCF_ALPHA_TEST>(&c.texel, 1, 1, 0, 0, 0, 0, &px, 1, 1, 1, 0, 0, 1, 0, 0, c.mul, c.mul, c.mul, c.aMul);
        } else if (c.bAlphaTest) {
            blitColumn<
                BCF_COLOR_MULT_RGB |
                BCF_ALPHA_TEST>(&c.texel, 1, 1, 0, 0, 0, 0, &px, 1, 1, 1, 0, 0, 1, 0, 0, c.mul, c.mul, c.mul, c.aMul);
        } else {
            blitColumn<BCF_COLOR_MULT_RGB>(
                &c.texel, 1, 1, 0, 0, 0, 0, &px, 1, 1, 1, 0, 0, 1, 0, 0, c.mul, c.mul, c.mul, c.aMul);
        }

        EXPECT_EQ(px, c.expected);
    }
}

TEST(Blit, SpriteCoversOneMorePixelAndClips) {
    // 16 x 2 row-major image with red = x
    std::vector<uint16_t> img(16 * 2);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 16; ++x) img[y * 16 + x] = (uint16_t) (0x8000u | (x << 10) | (y << 5));

    TestFrame frame(40, 6);
    blitSprite<BCF_H_CLIP | BCF_V_CLIP>(SpriteBlitArgs<uint16_t>{ .pSrcPixels = img.data(),
                                                                  .srcPixelsW = 16,
                                                                  .srcPixelsH = 2,
                                                                  .srcW = 16,
                                                                  .srcH = 2,
                                                                  .pDstPixels = frame.pixels.data(),
                                                                  .dstPixelsW = frame.w,
                                                                  .dstPixelsH = frame.h,
                                                                  .dstPixelsPitch = frame.pitch,
                                                                  .dstW = 32,
                                                                  .dstH = 4 });

    // 33 columns (0 ... 32) are covered: column 32 reaches texel 16.01, past the image, whose edge
    // texel 15 column 31 already sampled, so it stays untouched.
    const float step = 16.01f / 32;
    for (uint32_t x = 0; x < 32; ++x) {
        float srcX = 0;
        for (uint32_t k = 0; k < x; ++k) srcX += step;
        EXPECT_EQ(frame.at(x, 0), posColor((uint32_t) srcX, 0)) << x;
    }
    EXPECT_EQ(frame.at(31, 0), posColor(15, 0));
    EXPECT_EQ(frame.at(32, 0), BG);

    // Rows: step 2.01 / 4; rows 0..3 sample image rows 0,0,1,1; row 4 samples 2.01 (skipped)
    EXPECT_EQ(frame.at(3, 1), posColor(1, 0));
    EXPECT_EQ(frame.at(3, 2), posColor(1, 1));
    EXPECT_EQ(frame.at(3, 3), posColor(1, 1));
    EXPECT_EQ(frame.at(3, 4), BG);

    // Partly outside the frame on every side: nothing is written outside it
    TestFrame small(5, 4);
    blitSprite<BCF_H_CLIP | BCF_V_CLIP>(SpriteBlitArgs<uint16_t>{ .pSrcPixels = img.data(),
                                                                  .srcPixelsW = 16,
                                                                  .srcPixelsH = 2,
                                                                  .srcW = 16,
                                                                  .srcH = 2,
                                                                  .pDstPixels = small.pixels.data(),
                                                                  .dstPixelsW = small.w,
                                                                  .dstPixelsH = small.h,
                                                                  .dstPixelsPitch = small.pitch,
                                                                  .dstX = -3.5f,
                                                                  .dstY = -2.0f,
                                                                  .dstW = 20,
                                                                  .dstH = 8 });
    for (uint32_t y = 0; y < small.h; ++y) {
        for (uint32_t x = small.w; x < small.pitch; ++x) {
            EXPECT_EQ(small.pixels[y * small.pitch + x], BG);
        }
    }
    EXPECT_NE(small.at(0, 0), BG);
    EXPECT_NE(small.at(4, 3), BG);
}

TEST(Blit, ThirtyTwoBitSourceIsCopiedAsIs) {
    const uint32_t src[4] = { 0x00010203, 0x00040506, 0x00070809, 0x000A0B0C };
    TestFrame frame(2, 2);
    blitSprite<BCF_H_CLIP | BCF_V_CLIP>(SpriteBlitArgs<uint32_t>{ .pSrcPixels = src,
                                                                  .srcPixelsW = 2,
                                                                  .srcPixelsH = 2,
                                                                  .srcW = 2,
                                                                  .srcH = 2,
                                                                  .pDstPixels = frame.pixels.data(),
                                                                  .dstPixelsW = frame.w,
                                                                  .dstPixelsH = frame.h,
                                                                  .dstPixelsPitch = frame.pitch,
                                                                  .dstW = 2,
                                                                  .dstH = 2 });
    EXPECT_EQ(frame.at(0, 0), src[0]);
    EXPECT_EQ(frame.at(1, 0), src[1]);
    EXPECT_EQ(frame.at(0, 1), src[2]);
    EXPECT_EQ(frame.at(1, 1), src[3]);
}

TEST(Blit, RectFillLimitsAndTexelStep) {
    TestFrame frame(6, 4);
    Blit::blitRect(
        frame.pixels.data(), frame.w, frame.h, frame.pitch, 1.5f, 1.0f, 1.2f, 10.0f, 300.0f, 16.9f, -4.0f, 0.5f);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < frame.pitch; ++x) {
            // Columns trunc(1.5) .. ceil(2.7) = 1..3; rows 1 .. min(ceil(11), 3)
            const bool bInside = (x >= 1 && x <= 3 && y >= 1);
            EXPECT_EQ(frame.pixels[y * frame.pitch + x], bInside ? 0x00FF1000u : BG) << x << "," << y;
        }
    }

    // Starting left of or above the frame fills from its edge
    TestFrame frame2(3, 3);
    Blit::blitRect(frame2.pixels.data(), frame2.w, frame2.h, frame2.pitch, -5, -5, 5.5f, 5.5f, 1, 2, 3, 1);
    EXPECT_EQ(frame2.at(0, 0), 0x00010203u);
    EXPECT_EQ(frame2.at(1, 1), 0x00010203u);
    EXPECT_EQ(frame2.at(2, 2), BG);

    EXPECT_EQ(calcTexelStep(1, 100), 0);
    EXPECT_EQ(calcTexelStep(128, 1), 0);
    // 128 texels on 128 pixels: just under one texel per pixel, last pixel on the last texel
    const int32_t step = calcTexelStep(128, 128);
    EXPECT_LT(step, 65536 + 517);
    EXPECT_EQ((int64_t) step * 127 >> 16, 127);
    EXPECT_EQ(calcTexelStep(128, 256), (int32_t) (((int64_t) (128 * 65536 - 1) << 16) / (255 * 65536)));
}

namespace {
    // The scaled rectangle the plain way: every row a horizontal run of its own
    template <uint32_t FLAGS>
    void blitSpriteRowByRow(const SpriteBlitArgs<uint16_t>& args) {
        constexpr uint32_t ROW_FLAGS = FLAGS | BCF_HORZ_COLUMN | BCF_ROW_MAJOR_IMG | BCF_STEP_X | BCF_H_WRAP_DISCARD |
            BCF_V_WRAP_DISCARD;
        const int32_t dstXi = (int32_t) args.dstX;
        const int32_t dstYi = (int32_t) args.dstY;
        const int64_t dstXCount = (int64_t) (int32_t) (args.dstX + std::ceil(args.dstW)) - dstXi + 1;
        const int64_t dstYCount = (int64_t) (int32_t) (args.dstY + std::ceil(args.dstH)) - dstYi + 1;
        const float srcXStep = (args.srcW + 0.01f) / args.dstW;
        const float srcYStep = (args.srcH + 0.01f) / args.dstH;

        for (int64_t r = 0; r < dstYCount; ++r) {
            const int64_t dstRow = dstYi + r;
            if (dstRow < 0 || dstRow >= (int64_t) args.dstPixelsH)
                continue;
            const float srcRow = args.srcY + (float) r * srcYStep;
            if ((uint32_t) (int32_t) srcRow >= args.srcPixelsH)
                continue;
            blitColumn<ROW_FLAGS>(
                args.pSrcPixels,
                args.srcPixelsW,
                args.srcPixelsH,
                args.srcX,
                srcRow,
                0.0f,
                0.0f,
                args.pDstPixels,
                args.dstPixelsW,
                args.dstPixelsH,
                args.dstPixelsPitch,
                dstXi,
                (int32_t) dstRow,
                (uint32_t) dstXCount,
                srcXStep,
                0.0f,
                args.rMul,
                args.gMul,
                args.bMul,
                args.aMul);
        }
    }
}

// Scaled rectangles find each row's source columns once, shade a texel once for the pixels it
// covers and draw big ones in bands of rows on several threads, or a window of columns at a time:
// the pixels are those of drawing every row as a run of its own. Images partly transparent, shrunk and magnified by odd factors,
// off every edge, plain, masked, lit, blended.
TEST(Blit, SpriteRowsDrawnOnceOrInBandsMatchRowByRow) {
    constexpr uint32_t IMG_W = 37, IMG_H = 23;
    std::vector<uint16_t> image(IMG_W * IMG_H);
    for (uint32_t i = 0; i < image.size(); ++i) {
        image[i] = (uint16_t) (((i * 2654435761u) >> 13) & 0xFFFF);    // About half opaque
    }

    // Rows 5 to 8 transparent, rows 12 to 15 transparent at both ends (as a border around a view)
    for (uint32_t y = 5; y < 16; ++y) {
        for (uint32_t x = 0; x < IMG_W; ++x) {
            if ((y < 9) || ((y >= 12) && ((x < 9) || (x > 30)))) {
                image[y * IMG_W + x] &= 0x7FFF;
            }
        }
    }

    struct Case {
        float srcX, srcY, srcW, srcH;
        float dstX, dstY, dstW, dstH;
    };

    const Case cases[] = {
        { 0, 0, 37, 23, 10.3f, 7.8f, 370.0f, 230.0f },        // Magnified 10x
        { 0, 0, 37, 23, -55.6f, -31.2f, 444.0f, 276.0f },     // Off the top and left
        { 0, 0, 37, 23, 600.5f, 380.25f, 101.7f, 77.3f },     // Off the bottom and right
        { 3, 2, 30, 19, 5.0f, 5.0f, 11.0f, 7.0f },            // Shrunk
        { 0, 0, 37, 23, -2000.0f, 10.0f, 5000.0f, 60.0f },    // Wider than the frame both ways
        { 0, 0, 37, 23, 1.0f, 1.0f, 0.5f, 0.5f },             // Less than a pixel
    };

    constexpr uint32_t W = 640, H = 400, PITCH = 643;

    for (const uint32_t numThreads : { 1u, 3u }) {
        DrawThreads::init(numThreads);

        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE("case " + std::to_string(i) + " on " + std::to_string(numThreads) + " threads");
            std::vector<uint32_t> expected(PITCH * H);
            for (uint32_t p = 0; p < expected.size(); ++p) expected[p] = p * 0x9E3779B9u & 0x00FFFFFFu;
            std::vector<uint32_t> actual = expected;
            std::vector<uint32_t> expectedBlend = expected;
            std::vector<uint32_t> actualBlend = expected;
            std::vector<uint32_t> expectedMasked = expected;
            std::vector<uint32_t> actualMasked = expected;
            std::vector<uint32_t> expectedOpaque = expected;
            std::vector<uint32_t> actualOpaque = expected;

            // The case's rectangles of the image, drawn into pPixels with the given multipliers
            const auto argsInto = [&](uint32_t* const pPixels, float rMul, float gMul, float bMul, float aMul) {
                return SpriteBlitArgs<uint16_t>{ .pSrcPixels = image.data(),
                                                 .srcPixelsW = IMG_W,
                                                 .srcPixelsH = IMG_H,
                                                 .srcX = c.srcX,
                                                 .srcY = c.srcY,
                                                 .srcW = c.srcW,
                                                 .srcH = c.srcH,
                                                 .pDstPixels = pPixels,
                                                 .dstPixelsW = W,
                                                 .dstPixelsH = H,
                                                 .dstPixelsPitch = PITCH,
                                                 .dstX = c.dstX,
                                                 .dstY = c.dstY,
                                                 .dstW = c.dstW,
                                                 .dstH = c.dstH,
                                                 .rMul = rMul,
                                                 .gMul = gMul,
                                                 .bMul = bMul,
                                                 .aMul = aMul };
            };

            constexpr uint32_t LIT = BCF_ALPHA_TEST | BCF_COLOR_MULT_RGB | BCF_H_CLIP | BCF_V_CLIP;
            constexpr uint32_t SHADOW = LIT | BCF_COLOR_MULT_A | BCF_ALPHA_BLEND;
            blitSpriteRowByRow<LIT>(argsInto(expected.data(), 0.7f, 1.3f, 0.9f, 1.0f));
            blitSprite<LIT>(argsInto(actual.data(), 0.7f, 1.3f, 0.9f, 1.0f));
            blitSpriteRowByRow<SHADOW>(argsInto(expectedBlend.data(), 0.1f, 0.1f, 0.1f, 0.5f));
            blitSprite<SHADOW>(argsInto(actualBlend.data(), 0.1f, 0.1f, 0.1f, 0.5f));

            constexpr uint32_t MASKED = BCF_ALPHA_TEST | BCF_H_CLIP | BCF_V_CLIP;
            constexpr uint32_t OPAQUE = BCF_H_CLIP | BCF_V_CLIP;
            blitSpriteRowByRow<MASKED>(argsInto(expectedMasked.data(), 1.0f, 1.0f, 1.0f, 1.0f));
            blitSprite<MASKED>(argsInto(actualMasked.data(), 1.0f, 1.0f, 1.0f, 1.0f));
            blitSpriteRowByRow<OPAQUE>(argsInto(expectedOpaque.data(), 1.0f, 1.0f, 1.0f, 1.0f));
            blitSprite<OPAQUE>(argsInto(actualOpaque.data(), 1.0f, 1.0f, 1.0f, 1.0f));

            EXPECT_TRUE(actual == expected);
            EXPECT_TRUE(actualBlend == expectedBlend);
            EXPECT_TRUE(actualMasked == expectedMasked);
            EXPECT_TRUE(actualOpaque == expectedOpaque);

            // Worked out once, then drawn a window of columns at a time (windows of 1 to 40
            // columns, cutting through runs, the first reaching left of the frame)
            auto drawInWindows =
                [&](auto plannedBlit, std::vector<uint32_t> pixels, const float mul, const float alpha) {
                    SpriteRunStore store;
                    const bool bDrawn =
                        planSpriteBlit(plannedBlit, store, argsInto(pixels.data(), mul, 1.3f * mul, 0.9f * mul, alpha));

                    for (int64_t winX0 = -5, width = 1; bDrawn && (winX0 < (int64_t) W);
                         winX0 += width, width = 1 + (width * 7 + 3) % 40) {
                        plannedBlit.drawRows(0, plannedBlit.dstYCount, winX0, winX0 + width);
                    }

                    return pixels;
                };

            std::vector<uint32_t> start(PITCH * H);
            for (uint32_t p = 0; p < start.size(); ++p) start[p] = p * 0x9E3779B9u & 0x00FFFFFFu;
            std::vector<uint32_t> expectedUnlit = start;
            blitSpriteRowByRow<LIT>(argsInto(expectedUnlit.data(), 1.0f, 1.3f, 0.9f, 1.0f));
            EXPECT_TRUE(drawInWindows(SpriteBlit<LIT, uint16_t>{}, start, 1.0f, 1.0f) == expectedUnlit)
                << "lit, in windows";
            EXPECT_TRUE(drawInWindows(SpriteBlit<MASKED, uint16_t>{}, start, 1.0f, 1.0f) == expectedMasked)
                << "masked, in windows";
            EXPECT_TRUE(drawInWindows(SpriteBlit<OPAQUE, uint16_t>{}, start, 1.0f, 1.0f) == expectedOpaque)
                << "opaque, in windows";

            std::vector<uint32_t> expectedShadow = start;
            blitSpriteRowByRow<SHADOW>(argsInto(expectedShadow.data(), 0.1f, 1.3f * 0.1f, 0.9f * 0.1f, 0.5f));
            EXPECT_TRUE(drawInWindows(SpriteBlit<SHADOW, uint16_t>{}, start, 0.1f, 0.5f) == expectedShadow)
                << "blended, in windows";
        }
    }

    DrawThreads::shutdown();
}

// Whether a planned blit writes into a rectangle, the area it draws in and whether it writes every pixel of
// a rectangle: a frame-like image (opaque edge two texels wide around a transparent middle) magnified 3
// times at (10, 20)
TEST(Blit, PlannedSpriteTellsWhetherItWritesIntoARectangle) {
    constexpr uint32_t IMG_W = 12, IMG_H = 10;
    std::vector<uint16_t> image(IMG_W * IMG_H, 0x7FFF);

    for (uint32_t y = 0; y < IMG_H; ++y) {
        for (uint32_t x = 0; x < IMG_W; ++x) {
            if ((x < 2) || (x >= IMG_W - 2) || (y < 2) || (y >= IMG_H - 2)) {
                image[y * IMG_W + x] = 0x801F;
            }
        }
    }

    std::vector<uint32_t> pixels(100 * 100, BG);
    SpriteRunStore store;
    SpriteBlit<BCF_ALPHA_TEST | BCF_H_CLIP | BCF_V_CLIP, uint16_t> blit;
    ASSERT_TRUE(planSpriteBlit(
        blit,
        store,
        SpriteBlitArgs<uint16_t>{ .pSrcPixels = image.data(),
                                  .srcPixelsW = IMG_W,
                                  .srcPixelsH = IMG_H,
                                  .srcW = (float) IMG_W,
                                  .srcH = (float) IMG_H,
                                  .pDstPixels = pixels.data(),
                                  .dstPixelsW = 100,
                                  .dstPixelsH = 100,
                                  .dstPixelsPitch = 100,
                                  .dstX = 10.0f,
                                  .dstY = 20.0f,
                                  .dstW = 3.0f * IMG_W,
                                  .dstH = 3.0f * IMG_H }));

    struct Case {
        int64_t x0, x1, y0, y1;
        bool bWrites;
    };
    const Case cases[] = {
        { 17, 40, 27, 43, false },     // The transparent middle
        { 15, 40, 27, 43, true },      // Reaching the left edge
        { 17, 40, 27, 45, true },      // Reaching the bottom edge
        { 0, 10, 0, 100, false },      // Left of the image
        { 0, 100, 0, 20, false },      // Above it
        { 0, 100, 51, 100, false },    // Below it
        { 45, 46, 0, 100, true },      // One column of the right edge
        { 30, 30, 0, 100, false },     // Empty
    };

    for (const Case& c : cases) {
        EXPECT_EQ(blit.writesInto(c.x0, c.x1, c.y0, c.y1), c.bWrites)
            << c.x0 << "-" << c.x1 << " x " << c.y0 << "-" << c.y1;
    }

    // What it tells agrees with what it draws
    blit.draw();

    for (const Case& c : cases) {
        bool bWritten = false;

        for (int64_t y = c.y0; y < c.y1; ++y) {
            for (int64_t x = c.x0; x < c.x1; ++x) {
                bWritten = bWritten || (pixels[y * 100 + x] != BG);
            }
        }

        EXPECT_EQ(bWritten, c.bWrites) << c.x0 << "-" << c.x1 << " x " << c.y0 << "-" << c.y1;
    }

    // The area it draws in: the 36 x 30 pixels of the magnified image (the one pixel more each way samples
    // past the image's last texel, which the pixel before sampled already)
    int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    blit.getDrawnArea(x0, x1, y0, y1);
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(x1, 46);
    EXPECT_EQ(y0, 20);
    EXPECT_EQ(y1, 50);

    // Whether it writes every pixel of a rectangle: only within the opaque edge, where it agrees with
    // what it drew
    const Case wholeCases[] = {
        { 10, 16, 20, 50, true },     // The left edge
        { 10, 17, 20, 50, false },    // One column of the middle too
        { 10, 46, 20, 26, true },     // The top edge
        { 10, 47, 20, 26, false },    // One column past the image
        { 10, 46, 20, 27, false },    // One row of the middle
        { 10, 46, 44, 50, true },     // The bottom edge
        { 10, 46, 44, 51, false },    // One row past the image
        { 9, 16, 20, 50, false },     // One column before it
        { 40, 46, 18, 30, false },    // Rows above it
        { 30, 30, 0, 100, true },     // Empty
    };

    for (const Case& c : wholeCases) {
        EXPECT_EQ(blit.coversWhole(c.x0, c.x1, c.y0, c.y1), c.bWrites)
            << c.x0 << "-" << c.x1 << " x " << c.y0 << "-" << c.y1;
        bool bAllWritten = true;

        for (int64_t y = c.y0; y < c.y1; ++y) {
            for (int64_t x = c.x0; x < c.x1; ++x) {
                bAllWritten = bAllWritten && (pixels[y * 100 + x] != BG);
            }
        }

        EXPECT_EQ(bAllWritten, c.bWrites) << c.x0 << "-" << c.x1 << " x " << c.y0 << "-" << c.y1;
    }
}
