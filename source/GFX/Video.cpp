// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/Video.h"

#include "GFX/DrawThreads.h"
#include "Platform/VideoOutput.h"
#include "Base/FatalErrors.h"
#include "Base/PngWriter.h"
#include "Config/Config.h"
#include "Platform/PrefsFolder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Video {
    uint32_t gScreenWidth;
    uint32_t gScreenHeight;
    uint32_t gVideoOutputWidth;
    uint32_t gVideoOutputHeight;
    bool gbIsFullscreen;
    uint32_t* gpFrameBuffer;
    uint32_t* gpSavedFrameBuffer;

    OutputLayoutError computeOutputLayout(
        const OutputSettings& settings,
        const uint32_t desktopW,
        const uint32_t desktopH,
        OutputLayout& layout) noexcept {
        layout = {};

        if (settings.renderScale == 0)
            return OutputLayoutError::INVALID_RENDER_SCALE;

        const uint32_t screenW = REFERENCE_SCREEN_WIDTH * settings.renderScale;
        const uint32_t screenH = REFERENCE_SCREEN_HEIGHT * settings.renderScale;
        layout.screenWidth = screenW;
        layout.screenHeight = screenH;

        // Each axis alone: explicit size, else the whole desktop (fullscreen) or the largest whole
        // multiple of the framebuffer that fits on the desktop, but never less than the framebuffer.
        const auto autoSize = [&](const uint32_t desktopSize, const uint32_t screenSize) noexcept -> uint32_t {
            if (settings.bFullscreen)
                return desktopSize;

            const uint32_t multiple = screenSize * (desktopSize / screenSize);
            return (multiple < screenSize) ? screenSize : multiple;
        };

        const bool bAutoW = (settings.outputResolutionW <= 0);
        const bool bAutoH = (settings.outputResolutionH <= 0);
        uint32_t outputW = bAutoW ? autoSize(desktopW, screenW) : (uint32_t) settings.outputResolutionW;
        uint32_t outputH = bAutoH ? autoSize(desktopH, screenH) : (uint32_t) settings.outputResolutionH;
        layout.outputWidth = outputW;
        layout.outputHeight = outputH;

        if ((screenW > outputW) || (screenH > outputH))
            return OutputLayoutError::OUTPUT_TOO_SMALL;

        float outputScaleX = (float) outputW / (float) screenW;
        float outputScaleY = (float) outputH / (float) screenH;

        if (settings.bAspectCorrectOutputScaling) {
            const float minScale = (outputScaleY < outputScaleX) ? outputScaleY : outputScaleX;
            outputScaleX = minScale;
            outputScaleY = minScale;
        }

        if (settings.bIntegerOutputScaling) {
            outputScaleX = (float) (int32_t) outputScaleX;
            outputScaleY = (float) (int32_t) outputScaleY;
        }

        const float scaledW = outputScaleX * (float) screenW;
        const float scaledH = (float) screenH * outputScaleY;

        // An automatically sized window is exactly the scaled image
        if (!settings.bFullscreen) {
            if (bAutoW) {
                outputW = (uint32_t) scaledW;
            }

            if (bAutoH) {
                outputH = (uint32_t) scaledH;
            }
        }

        layout.outputWidth = outputW;
        layout.outputHeight = outputH;
        layout.rectW = (int32_t) scaledW;
        layout.rectH = (int32_t) scaledH;
        layout.rectX = ((int32_t) outputW - layout.rectW) / 2;
        layout.rectY = ((int32_t) outputH - layout.rectH) / 2;
        return OutputLayoutError::NONE;
    }

    // The settings of config.ini that choose the window's size, for the message when none can be made
    static std::string describeSizeSettings(const uint32_t desktopW, const uint32_t desktopH) noexcept {
        try {
            std::string configPath;

            if (!PrefsFolder::getFilePath(Config::CONFIG_FILE_NAME, configPath)) {
                configPath = Config::CONFIG_FILE_NAME;
            }

            const auto axis = [](const int32_t value) {
                return std::to_string(value) + ((value <= 0) ? " (automatic)" : "");
            };

            return "as chosen by [Video] RenderScale = " + std::to_string(Config::gRenderScale) +
                ", OutputResolutionW = " + axis(Config::gOutputResolutionW) +
                ", OutputResolutionH = " + axis(Config::gOutputResolutionH) +
                ", Fullscreen = " + (Config::gbFullscreen ? "1" : "0") + " in '" + configPath + "' on a desktop of " +
                std::to_string(desktopW) + " x " + std::to_string(desktopH);
        } catch (...) {
            return {};
        }
    }

    void init() noexcept {
        uint32_t desktopW = 0;
        uint32_t desktopH = 0;
        VideoOutput::init(desktopW, desktopH);
        gbIsFullscreen = Config::gbFullscreen;

        if (Config::gRenderScale == 0) {
            FatalErrors::errorWithFormat("Invalid render scale '%u'!", 0u);
        }

        gScreenWidth = REFERENCE_SCREEN_WIDTH * Config::gRenderScale;
        gScreenHeight = REFERENCE_SCREEN_HEIGHT * Config::gRenderScale;

        const OutputSettings settings = {
            Config::gRenderScale, Config::gOutputResolutionW,     Config::gOutputResolutionH,
            gbIsFullscreen,       Config::gbIntegerOutputScaling, Config::gbAspectCorrectOutputScaling,
        };

        OutputLayout layout = {};

        if (computeOutputLayout(settings, desktopW, desktopH, layout) == OutputLayoutError::OUTPUT_TOO_SMALL) {
            FatalErrors::errorWithFormat(
                "Size of rendered game image (%u x %u) exceeds output area size (%u x %u)! "
                "The game only supports outputting the rendered images to an equal sized or larger area, "
                "downscaling is not supported!",
                layout.screenWidth,
                layout.screenHeight,
                layout.outputWidth,
                layout.outputHeight);
        }

        gVideoOutputWidth = layout.outputWidth;
        gVideoOutputHeight = layout.outputHeight;
        const std::string chosenBy = describeSizeSettings(desktopW, desktopH);
        gpFrameBuffer = VideoOutput::open({ layout.screenWidth,
                                            layout.screenHeight,
                                            layout.outputWidth,
                                            layout.outputHeight,
                                            layout.rectX,
                                            layout.rectY,
                                            layout.rectW,
                                            layout.rectH,
                                            gbIsFullscreen,
                                            chosenBy.c_str() });
        gpSavedFrameBuffer = new uint32_t[(size_t) gScreenWidth * gScreenHeight];
    }

    void shutdown() noexcept {
        delete[] gpSavedFrameBuffer;
        gpSavedFrameBuffer = nullptr;
        gpFrameBuffer = nullptr;
        VideoOutput::shutdown();
        gbIsFullscreen = false;
        gScreenWidth = 0;
        gScreenHeight = 0;
        gVideoOutputWidth = 0;
        gVideoOutputHeight = 0;
    }

    void clearScreen(const uint8_t r, const uint8_t g, const uint8_t b) noexcept {
        const uint32_t color = ((uint32_t) r << 16) | ((uint32_t) g << 8) | (uint32_t) b;
        const uint32_t numPixels = gScreenWidth * gScreenHeight;
        uint32_t* pDst = gpFrameBuffer;
        uint32_t* const pEndUnrolled = pDst + (numPixels & ~15u);

        while (pDst < pEndUnrolled) {
            for (uint32_t i = 0; i < 16; ++i) {
                pDst[i] = color;
            }

            pDst += 16;
        }

        uint32_t* const pEnd = gpFrameBuffer + numPixels;

        while (pDst < pEnd) {
            *pDst++ = color;
        }
    }

    void debugClearScreen() noexcept {}

    SDL_Window* getWindow() noexcept {
        return VideoOutput::getWindow();
    }

    void transposeToColumnMajor(
        const uint32_t* const pSrc,
        uint32_t* const pDst,
        const uint32_t width,
        const uint32_t height) noexcept {
        if (height == 0)
            return;

        const uint32_t widthUnrolled = width & ~7u;

        for (uint32_t y = 0; y < height; ++y) {
            const uint32_t* const pSrcRow = pSrc + (size_t) y * width;
            uint32_t x = 0;

            for (; x < widthUnrolled; x += 8) {
                for (uint32_t i = 0; i < 8; ++i) {
                    pDst[(size_t) (x + i) * height + y] = pSrcRow[x + i];
                }
            }

            for (; x < width; ++x) {
                pDst[(size_t) x * height + y] = pSrcRow[x];
            }
        }
    }

    void saveFrameBuffer() noexcept {
        transposeToColumnMajor(gpFrameBuffer, gpSavedFrameBuffer, gScreenWidth, gScreenHeight);
    }

    void do16BitFramebufferSimulation(uint32_t* const pPixels, const uint32_t numPixels) noexcept {
        uint32_t* pCur = pPixels;
        uint32_t* const pEndUnrolled = pPixels + (numPixels & ~7u);
        uint32_t* const pEnd = pPixels + numPixels;

        while (pCur < pEndUnrolled) {
            for (uint32_t i = 0; i < 8; ++i) {
                pCur[i] = truncateFramebufferColorTo16Bit(pCur[i]);
            }

            pCur += 8;
        }

        while (pCur < pEnd) {
            *pCur = truncateFramebufferColorTo16Bit(*pCur);
            ++pCur;
        }
    }

    // Runs func(firstRow, endRow) over bands of 'numRows' rows on the drawing threads
    template <class RowsFunc>
    static void forRowBands(const uint32_t numRows, RowsFunc&& func) noexcept {
        constexpr uint32_t MIN_ROWS_PER_BAND = 16;
        const uint32_t numBands = std::clamp(numRows / MIN_ROWS_PER_BAND, 1u, 4 * DrawThreads::getNumThreads());
        const uint32_t rowsPerBand = (numRows + numBands - 1) / numBands;

        auto band = [&](const uint32_t bandIndex) noexcept {
            const uint32_t firstRow = bandIndex * rowsPerBand;
            func(firstRow, std::min(firstRow + rowsPerBand, numRows));
        };

        DrawThreads::forEachPart(numBands, band);
    }

    // Source column of each column of the window's output rectangle (nearest pixel); kept while
    // the sizes stay the same
    static std::vector<uint32_t> gWindowColumnSources;
    static uint32_t gWindowColumnSourcesScreenWidth;

    // The frame into the window's pixels, scaled to the output rectangle with nearest-pixel
    // sampling, in one pass that also does the 16-bit simulation when it is on. An output row
    // that samples the same framebuffer row as the one above it is a copy of that row.
    static void copyFrameToWindow(const VideoOutput::CopyTarget& target, const bool b16Bit) noexcept {
        const uint32_t srcW = gScreenWidth;
        const uint32_t srcH = gScreenHeight;

        if ((target.width == 0) || (target.height == 0) || (srcW == 0) || (srcH == 0))
            return;

        if ((gWindowColumnSources.size() != target.width) || (gWindowColumnSourcesScreenWidth != srcW)) {
            gWindowColumnSources.resize(target.width);
            gWindowColumnSourcesScreenWidth = srcW;

            for (uint32_t x = 0; x < target.width; ++x) {
                gWindowColumnSources[x] = (uint32_t) ((uint64_t) x * srcW / target.width);
            }
        }

        const uint32_t mask = b16Bit ? truncateFramebufferColorTo16Bit(0xFFFFFFFFu) : 0xFFFFFFFFu;
        const uint32_t* const pColumnSources = gWindowColumnSources.data();
        const uint32_t* const pFrame = gpFrameBuffer;

        forRowBands(target.height, [&](const uint32_t firstRow, const uint32_t endRow) noexcept {
            uint32_t prevSrcRow = UINT32_MAX;
            const uint32_t* pPrevDst = nullptr;

            for (uint32_t y = firstRow; y < endRow; ++y) {
                const uint32_t srcRow = (uint32_t) ((uint64_t) y * srcH / target.height);
                uint32_t* const pDst = target.pPixels + (size_t) y * target.pitch;

                if (srcRow == prevSrcRow) {
                    std::memcpy(pDst, pPrevDst, (size_t) target.width * sizeof(uint32_t));
                    continue;
                }

                const uint32_t* const pSrc = pFrame + (size_t) srcRow * srcW;

                if (target.width == srcW) {
                    for (uint32_t x = 0; x < target.width; ++x) {
                        pDst[x] = pSrc[x] & mask;
                    }
                } else {
                    for (uint32_t x = 0; x < target.width; ++x) {
                        pDst[x] = pSrc[pColumnSources[x]] & mask;
                    }
                }

                prevSrcRow = srcRow;
                pPrevDst = pDst;
            }
        });
    }

    void present() noexcept {
        VideoOutput::CopyTarget target = {};

        if (VideoOutput::getCopyTarget(target)) {
            copyFrameToWindow(target, Config::gbSimulate16BitFramebuffer);
        } else if (Config::gbSimulate16BitFramebuffer) {
            forRowBands(gScreenHeight, [](const uint32_t firstRow, const uint32_t endRow) noexcept {
                do16BitFramebufferSimulation(
                    gpFrameBuffer + (size_t) firstRow * gScreenWidth, (endRow - firstRow) * gScreenWidth);
            });
        }

        gpFrameBuffer = VideoOutput::present();
    }

    void endFrame(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        if (bSaveFrameBuffer) {
            saveFrameBuffer();
        }

        if (bPresent) {
            present();
        }
    }

    bool writeFrameBufferPng(const char* const pFilePath) noexcept {
        if (!gpFrameBuffer)
            return false;

        return PngWriter::writeRgb(pFilePath, gScreenWidth, gScreenHeight, gpFrameBuffer, gScreenWidth);
    }
}
