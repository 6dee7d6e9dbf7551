// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/DrawThreads.h"
#include "GFX/Video.h"
#include "Platform/VideoOutput.h"
#include "Config/Config.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <numeric>
#include <vector>

using Video::OutputLayout;
using Video::OutputLayoutError;
using Video::OutputSettings;

namespace {
    // One set of settings and a desktop size with the expected result. The rectangle is the part
    // of the output that the image covers, and is compared only when no error is expected.
    struct LayoutCase {
        const char* name;
        OutputSettings settings;
        uint32_t desktopW, desktopH;
        OutputLayoutError error;
        uint32_t outW, outH;
        int32_t rectX, rectY, rectW, rectH;
    };
}

// The image is 320 x 200 times a factor. On a 1920 x 1080 desktop the axes allow 6 and 5.4.
// Integer scaling takes 5, giving 1600 x 1000 with borders of (1920 - 1600) / 2 = 160 and (1080 -
// 1000) / 2 = 40. Without it, fullscreen uses 5.4: 1728 x 1080 with 96 on each side. An automatic
// window takes the whole factor 5 even with integer scaling off, and has no border. Both 0 and -1
// ask for an automatic size.
TEST(VideoOutputLayout, WorkedExamplesAndEdgeCases) {
    //  renderScale, resW, resH, fullscreen, integer, aspect
    const LayoutCase cases[] = {
        { "windowed auto, aspect",
          { 1, 0, 0, false, false, true },
          1920,
          1080,
          OutputLayoutError::NONE,
          1600,
          1000,
          0,
          0,
          1600,
          1000 },
        { "fullscreen auto, aspect+integer",
          { 1, -1, -1, true, true, true },
          1920,
          1080,
          OutputLayoutError::NONE,
          1920,
          1080,
          160,
          40,
          1600,
          1000 },
        { "fullscreen auto, aspect",
          { 1, -1, -1, true, false, true },
          1920,
          1080,
          OutputLayoutError::NONE,
          1920,
          1080,
          96,
          0,
          1728,
          1080 },
        { "explicit width, auto height",
          { 2, 1000, -1, false, false, true },
          1920,
          1080,
          OutputLayoutError::NONE,
          1000,
          625,
          0,
          0,
          1000,
          625 },
        { "desktop smaller than framebuffer",
          { 1, 0, 0, false, true, true },
          300,
          150,
          OutputLayoutError::NONE,
          320,
          200,
          0,
          0,
          320,
          200 },
        { "explicit output too small",
          { 1, 300, 300, false, true, true },
          1920,
          1080,
          OutputLayoutError::OUTPUT_TOO_SMALL,
          300,
          300,
          0,
          0,
          0,
          0 },
        { "explicit output keeps border",
          { 1, 1000, 700, false, true, true },
          1920,
          1080,
          OutputLayoutError::NONE,
          1000,
          700,
          20,
          50,
          960,
          600 },
        { "render scale 0",
          { 0, 0, 0, false, true, true },
          1920,
          1080,
          OutputLayoutError::INVALID_RENDER_SCALE,
          0,
          0,
          0,
          0,
          0,
          0 },
    };

    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutputLayout layout = {};
        ASSERT_EQ(Video::computeOutputLayout(c.settings, c.desktopW, c.desktopH, layout), c.error);
        // The output size is checked on failure too: a size that is too small is still reported as
        // 300 x 300, while render scale 0 leaves it at 0.
        EXPECT_EQ(layout.outputWidth, c.outW);
        EXPECT_EQ(layout.outputHeight, c.outH);

        if (c.error == OutputLayoutError::NONE) {
            EXPECT_EQ(layout.rectX, c.rectX);
            EXPECT_EQ(layout.rectY, c.rectY);
            EXPECT_EQ(layout.rectW, c.rectW);
            EXPECT_EQ(layout.rectH, c.rectH);
        }
    }
}

TEST(VideoPixels, ColourConversionAnd16BitSimulation) {
    // Each 5-bit channel is shifted up by 3, with the low bits left at 0: 31 becomes 0xF8, not
    // 0xFF. Bit 15 moves to bit 24, as the next line shows.
    EXPECT_EQ(Video::rgba5551ToScreenCol(0x7FFF), 0x00F8F8F8u);
    EXPECT_EQ(Video::rgba5551ToScreenCol(0x8000), 0x01000000u);
    EXPECT_EQ(Video::rgba5551ToScreenCol(0x7C00), 0x00F80000u);    // red 31
    EXPECT_EQ(Video::rgba5551ToScreenCol(0x0021), 0x00000808u);    // green 1, blue 1

    // 19 pixels: two unrolled steps of 8 and a tail of 3
    std::vector<uint32_t> pixels(19, 0x00FFFFFFu);
    // The last pixel, in the tail: a channel value of 7 has no bits among the upper five and
    // becomes 0.
    pixels[18] = 0x00070707u;
    // In the second step of 8. Each channel loses its low three bits, 0x12 to 0x10, 0x34 to 0x30
    // and 0x56 to 0x50, and the top byte is cleared.
    pixels[9] = 0xFF123456u;
    Video::do16BitFramebufferSimulation(pixels.data(), (uint32_t) pixels.size());
    EXPECT_EQ(pixels[0], 0x00F8F8F8u);
    EXPECT_EQ(pixels[9], 0x00103050u);
    EXPECT_EQ(pixels[17], 0x00F8F8F8u);
    EXPECT_EQ(pixels[18], 0x00000000u);
}

TEST(VideoPixels, SavedFrameIsTheTranspose) {
    const uint32_t w = 13, h = 5;    // width not a multiple of 8: the tail loop runs
    std::vector<uint32_t> src(w * h);
    // Values counting up from 1 are all different and never equal the 0 that fills the
    // destination, so a misplaced or skipped pixel is noticed.
    std::iota(src.begin(), src.end(), 1u);
    std::vector<uint32_t> dst(w * h, 0);
    Video::transposeToColumnMajor(src.data(), dst.data(), w, h);

    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // Pixel (1, 0) is src[1] and has to land in dst[5], the start of the second column of
            // 5.
            ASSERT_EQ(dst[x * h + y], src[y * w + x]) << x << "," << y;
        }
    }
}

// Some screens draw over the previous frame, so what was drawn must survive a present
// An OpenGL that the processor draws is no better than the window's own pixels: it is told apart by
// the name its driver gives
TEST(VideoDevice, OpenGLDrawnByTheProcessorIsToldApart) {
    struct Case {
        const char* pName;
        bool bProcessorDrawn;
    };
    // Names that share words with processor renderers must not match: the Radeon driver also
    // mentions LLVM, and the Intel one also says Mesa. An empty or null name counts as not drawn
    // by the processor.
    const Case cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Mesa X11 (swrast)", true },
        { "Software Rasterizer", true },
        { "GDI Generic Software Renderer", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false },
        { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false },
        { "", false },
        { nullptr, false },
    };

    for (const Case& c : cases) {
        EXPECT_EQ(VideoOutput::isProcessorDrawnGLRenderer(c.pName), c.bProcessorDrawn)
            << (c.pName ? c.pName : "(null)");
    }
}

TEST(VideoDevice, FramebufferKeepsItsContentsAcrossPresents) {
    Config::init();
    Config::gbFullscreen = false;
    // Set after Config::init() and before Video::init(), which sizes the framebuffer from it: 320
    // x 200 times 2 is 640 x 400.
    Config::gRenderScale = 2;
    Video::init();
    ASSERT_NE(Video::gpFrameBuffer, nullptr);
    ASSERT_EQ(Video::gScreenWidth, 640u);
    ASSERT_EQ(Video::gScreenHeight, 400u);

    const uint32_t numPixels = Video::gScreenWidth * Video::gScreenHeight;

    for (uint32_t i = 0; i < numPixels; ++i) {
        // The multiplier is odd, so the low 24 bits differ for each pixel of the frame; content
        // that was shifted or mixed up cannot pass for the right one.
        Video::gpFrameBuffer[i] = (i * 2654435761u) & 0x00FFFFFFu;
    }

    // endFrame(false, true) saves without showing; the saved copy is column-major
    Video::endFrame(false, true);
    // Column 3, row 7: index 3 * 400 + 7 = 1207 in the saved copy against 7 * 640 + 3 = 4483 in
    // the framebuffer.
    EXPECT_EQ(
        Video::gpSavedFrameBuffer[3 * Video::gScreenHeight + 7], Video::gpFrameBuffer[7 * Video::gScreenWidth + 3]);

    // Presented twice, so that contents lost on a first or a second present are both caught.
    Video::endFrame(true, false);
    Video::endFrame(true, false);

    for (uint32_t i = 0; i < numPixels; ++i) {
        ASSERT_EQ(Video::gpFrameBuffer[i], (i * 2654435761u) & 0x00FFFFFFu) << "pixel " << i;
    }

    Video::clearScreen(1, 2, 3);
    EXPECT_EQ(Video::gpFrameBuffer[0], 0x00010203u);
    EXPECT_EQ(Video::gpFrameBuffer[numPixels - 1], 0x00010203u);

    // Video goes down before Config, the reverse of the order they were started in.
    Video::shutdown();
    EXPECT_EQ(Video::gpFrameBuffer, nullptr);
    EXPECT_EQ(Video::gScreenWidth, 0u);
    Config::shutdown();
}

// A frame scaled into the window's pixels that did not change since is not scaled again; a changed pixel, the
// 16-bit simulation or a new window size is
TEST(VideoDevice, AnUnchangedFrameIsNotScaledAgain) {
    const char* const pDriver = std::getenv("SDL_VIDEODRIVER");

    // The null check has to come first, because a std::string cannot be made from a null pointer.
    if (!pDriver || std::string(pDriver) != "dummy") {
        GTEST_SKIP() << "needs the headless video driver (SDL_VIDEODRIVER=dummy), which has no accelerated renderer";
    }

    Config::init();
    Config::gbFullscreen = false;
    Config::gRenderScale = 1;
    // 960 x 600 is exactly three times the frame, so the image fills the window and is scaled
    // rather than drawn in place.
    Config::gOutputResolutionW = 960;
    Config::gOutputResolutionH = 600;
    Config::gScaleFilter = Config::ScaleFilter::NEAREST;
    Video::init();

    // Asks for the surface on each call, because SDL makes the old one invalid when the window is
    // resized. The pitch is in bytes, hence the division by 4.
    const auto windowPixel = [](const uint32_t x, const uint32_t y) {
        SDL_Surface* const pSurface = SDL_GetWindowSurface(Video::getWindow());
        return ((uint32_t*) pSurface->pixels) + (size_t) y * ((uint32_t) pSurface->pitch / 4) + x;
    };

    for (uint32_t i = 0; i < 320 * 200; ++i) {
        Video::gpFrameBuffer[i] = (i * 2654435761u) & 0x00FFFFFFu;
    }

    Video::endFrame(true, false);
    // At three times the size, window pixel (30, 30) shows frame pixel (10, 10). The top byte
    // carries no colour and is masked off.
    const uint32_t shown = *windowPixel(30, 30) & 0x00FFFFFFu;
    EXPECT_EQ(shown, Video::gpFrameBuffer[10 * 320 + 10]);

    // A mark in the window stays while the frame does not change
    *windowPixel(30, 30) = 0x00ABCDEFu;
    Video::endFrame(true, false);
    // The mark is still there, so the second present wrote nothing over it. The checks below use
    // it the other way round: once it is gone, the frame was scaled again.
    EXPECT_EQ(*windowPixel(30, 30) & 0x00FFFFFFu, 0x00ABCDEFu);

    // Changes one bit of the last pixel, far from the mark. The comparison therefore has to reach
    // the end of the frame, and a difference there has to bring the marked pixel back as well.
    Video::gpFrameBuffer[199 * 320 + 319] ^= 1;
    Video::endFrame(true, false);
    EXPECT_EQ(*windowPixel(30, 30) & 0x00FFFFFFu, shown);

    *windowPixel(30, 30) = 0x00ABCDEFu;
    Config::gbSimulate16BitFramebuffer = true;
    Video::endFrame(true, false);
    // The frame itself is the same as before; switching the simulation on is enough to have it
    // scaled again, now with the low three bits of each channel cleared.
    EXPECT_EQ(*windowPixel(30, 30) & 0x00FFFFFFu, shown & 0x00F8F8F8u);
    Config::gbSimulate16BitFramebuffer = false;

    // A new size: the frame is laid out in the new window
    SDL_SetWindowSize(Video::getWindow(), 640, 400);
    // The test runs no event loop, so it reports the new size itself. At 640 x 400 the factor is
    // 2, and window pixel (20, 20) shows frame pixel (10, 10).
    VideoOutput::noteWindowSizeChanged(640, 400);
    Video::endFrame(true, false);
    EXPECT_EQ(*windowPixel(20, 20) & 0x00FFFFFFu, Video::gpFrameBuffer[10 * 320 + 10]);

    Video::shutdown();
    Config::shutdown();
}

// Without an accelerated renderer (the headless driver has none) the frame goes to the window's own
// pixels: drawn there when it fills the window unscaled; otherwise copied in, each output pixel
// the nearest framebuffer pixel, black around the image, and reduced to 16-bit colour in the same
// pass when the simulation is on; on one thread or several
TEST(VideoDevice, FrameReachesTheWindowsPixels) {
    const char* const pDriver = std::getenv("SDL_VIDEODRIVER");

    if (!pDriver || std::string(pDriver) != "dummy") {
        GTEST_SKIP() << "needs the headless video driver (SDL_VIDEODRIVER=dummy), which has no accelerated renderer";
    }

    struct Case {
        int32_t outputW, outputH;
        bool b16Bit;
        uint32_t numThreads;
    };

    // The sizes cover a factor of 1, a whole factor, and two fractional ones. 700 x 600 is limited
    // by its width: 700 / 320 = 2.1875, less than 600 / 200 = 3.
    const Case cases[] = {
        { 320, 200, false, 1 },                            // Drawn in the window
        { 320, 200, true, 3 },  { 960, 600, false, 1 },    // Three times, filling the window
        { 1000, 700, true, 3 },                            // 3.125 times wide, a border above and below
        { 700, 600, false, 3 },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.outputW) + " x " + std::to_string(c.outputH) + (c.b16Bit ? ", 16-bit" : "") + " on " +
            std::to_string(c.numThreads) + " threads");
        Config::init();
        Config::gbFullscreen = false;
        Config::gRenderScale = 1;
        Config::gOutputResolutionW = c.outputW;
        Config::gOutputResolutionH = c.outputH;
        Config::gbIntegerOutputScaling = false;
        Config::gbAspectCorrectOutputScaling = true;
        Config::gScaleFilter = Config::ScaleFilter::NEAREST;
        DrawThreads::init(c.numThreads);
        Video::init();

        SDL_Surface* const pSurface = SDL_GetWindowSurface(Video::getWindow());
        ASSERT_NE(pSurface, nullptr);
        ASSERT_EQ(pSurface->w, c.outputW);
        const uint32_t* const pWindow = (const uint32_t*) pSurface->pixels;
        const uint32_t pitch = (uint32_t) pSurface->pitch / 4;
        const bool bUnscaled = (c.outputW == 320 && c.outputH == 200);
        // Unscaled, the framebuffer is the window's own memory, with the 16-bit simulation on or
        // off; otherwise it is a separate buffer.
        EXPECT_EQ(Video::gpFrameBuffer == pWindow, bUnscaled);

        for (uint32_t i = 0; i < 320 * 200; ++i) {
            Video::gpFrameBuffer[i] = (i * 2654435761u) & 0x00FFFFFFu;
        }

        Config::gbSimulate16BitFramebuffer = c.b16Bit;
        Video::endFrame(true, false);
        const uint32_t mask = c.b16Bit ? 0x00F8F8F8u : 0x00FFFFFFu;

        // The image: the output rectangle of the layout, scaled by the same factor on both axes
        const float scale = std::min((float) c.outputW / 320.0f, (float) c.outputH / 200.0f);
        // The conversion rounds down: at 700 x 600 the height is 2.1875 * 200 = 437.5, so 437
        // rows.
        const uint32_t rectW = (uint32_t) (scale * 320.0f);
        const uint32_t rectH = (uint32_t) (200.0f * scale);
        const uint32_t rectX = ((uint32_t) c.outputW - rectW) / 2;
        // An odd remainder leaves the extra row below the image: (600 - 437) / 2 gives 81 rows
        // above and 82 below.
        const uint32_t rectY = ((uint32_t) c.outputH - rectH) / 2;
        // Wrong pixels are counted and checked once, so a broken case gives one failure instead of
        // hundreds of thousands.
        uint32_t numWrong = 0;

        for (uint32_t y = 0; y < (uint32_t) c.outputH; ++y) {
            for (uint32_t x = 0; x < (uint32_t) c.outputW; ++x) {
                uint32_t expected = 0;

                if (x >= rectX && x < rectX + rectW && y >= rectY && y < rectY + rectH) {
                    // Rounds down to the framebuffer column: with rectW = 1000, the last column
                    // gives 999 * 320 / 1000 = 319, so the index stays inside the frame.
                    const uint32_t srcX = (uint32_t) ((uint64_t) (x - rectX) * 320 / rectW);
                    const uint32_t srcY = (uint32_t) ((uint64_t) (y - rectY) * 200 / rectH);
                    // Computes the colour from the pixel's index instead of reading gpFrameBuffer,
                    // which in the unscaled cases is the window itself and would only be compared
                    // with itself.
                    expected = ((srcY * 320 + srcX) * 2654435761u) & mask;
                }

                numWrong += ((pWindow[y * pitch + x] & 0x00FFFFFFu) != expected);
            }
        }

        EXPECT_EQ(numWrong, 0u);
        Config::gbSimulate16BitFramebuffer = false;
        Video::shutdown();
        Config::shutdown();
    }

    // The thread count is set anew for each case, but the threads are shut down once, after the
    // last.
    DrawThreads::shutdown();
}
