#include "Video.h"

#include "Base/FatalErrors.h"
#include "Base/PngWriter.h"
#include "Game/Config.h"

#include <SDL.h>
#include <cstring>

namespace Video {
    uint32_t    gScreenWidth;
    uint32_t    gScreenHeight;
    uint32_t    gVideoOutputWidth;
    uint32_t    gVideoOutputHeight;
    bool        gbIsFullscreen;
    uint32_t*   gpFrameBuffer;
    uint32_t*   gpSavedFrameBuffer;

    static SDL_Window*      gWindow;
    static SDL_Renderer*    gRenderer;
    static SDL_Texture*     gFramebufferTexture;
    static SDL_Rect         gOutputRect;

    // Used only when the texture's memory is not packed at exactly gScreenWidth pixels a row:
    // the frame is then drawn here and copied into the texture row by row at present.
    static uint32_t*        gpPackedFrameBuffer;

    OutputLayoutError computeOutputLayout(
        const OutputSettings& settings,
        const uint32_t desktopW,
        const uint32_t desktopH,
        OutputLayout& layout
    ) noexcept {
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
            outputScaleX = (float)(int32_t) outputScaleX;
            outputScaleY = (float)(int32_t) outputScaleY;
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

    static void lockFramebufferTexture() noexcept {
        void* pPixels = nullptr;
        int pitch = 0;

        if (SDL_LockTexture(gFramebufferTexture, nullptr, &pPixels, &pitch) != 0) {
            FatalErrors::errorWithFormat("%s\n", "Failed to lock the framebuffer texture for writing!");
        }

        if ((size_t) pitch == (size_t) gScreenWidth * sizeof(uint32_t)) {
            gpFrameBuffer = (uint32_t*) pPixels;
        } else {
            // A padded texture: draw into our own packed buffer, which keeps its contents
            if (!gpPackedFrameBuffer) {
                gpPackedFrameBuffer = new uint32_t[(size_t) gScreenWidth * gScreenHeight]();
            }

            gpFrameBuffer = gpPackedFrameBuffer;
        }
    }

    static void copyPackedFrameBufferToTexture() noexcept {
        if (!gpPackedFrameBuffer)
            return;

        void* pPixels = nullptr;
        int pitch = 0;

        // The texture is locked at this point: get its memory again to copy the rows across
        SDL_UnlockTexture(gFramebufferTexture);

        if (SDL_LockTexture(gFramebufferTexture, nullptr, &pPixels, &pitch) != 0) {
            FatalErrors::errorWithFormat("%s\n", "Failed to lock the framebuffer texture for writing!");
        }

        for (uint32_t y = 0; y < gScreenHeight; ++y) {
            std::memcpy(
                (uint8_t*) pPixels + (size_t) y * (size_t) pitch,
                gpPackedFrameBuffer + (size_t) y * gScreenWidth,
                gScreenWidth * sizeof(uint32_t)
            );
        }
    }

    static SDL_Renderer* createRenderer() noexcept {
        SDL_Renderer* pRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);

        // No accelerated renderer (no GPU, or a headless driver): software rendering still plays
        if (!pRenderer) {
            pRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
        }

        return pRenderer;
    }

    void init() noexcept {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            FatalErrors::errorWithFormat("%s\n", "Unable to initialize SDL!");
        }

        gbIsFullscreen = Config::gbFullscreen;

        if (Config::gRenderScale == 0) {
            FatalErrors::errorWithFormat("Invalid render scale '%u'!", 0u);
        }

        gScreenWidth = REFERENCE_SCREEN_WIDTH * Config::gRenderScale;
        gScreenHeight = REFERENCE_SCREEN_HEIGHT * Config::gRenderScale;

        SDL_DisplayMode displayMode = {};

        if (SDL_GetCurrentDisplayMode(0, &displayMode) != 0) {
            FatalErrors::errorWithFormat("%s\n", "Failed to determine current screen video mode!");
        }

        const OutputSettings settings = {
            Config::gRenderScale,
            Config::gOutputResolutionW,
            Config::gOutputResolutionH,
            gbIsFullscreen,
            Config::gbIntegerOutputScaling,
            Config::gbAspectCorrectOutputScaling,
        };

        OutputLayout layout = {};
        const uint32_t desktopW = (displayMode.w > 0) ? (uint32_t) displayMode.w : 0;
        const uint32_t desktopH = (displayMode.h > 0) ? (uint32_t) displayMode.h : 0;

        if (computeOutputLayout(settings, desktopW, desktopH, layout) == OutputLayoutError::OUTPUT_TOO_SMALL) {
            FatalErrors::errorWithFormat(
                "Size of rendered game image (%u x %u) exceeds output area size (%u x %u)! "
                "The game only supports outputting the rendered images to an equal sized or larger area, "
                "downscaling is not supported!",
                layout.screenWidth,
                layout.screenHeight,
                layout.outputWidth,
                layout.outputHeight
            );
        }

        gVideoOutputWidth = layout.outputWidth;
        gVideoOutputHeight = layout.outputHeight;
        gOutputRect = SDL_Rect{ layout.rectX, layout.rectY, layout.rectW, layout.rectH };

        Uint32 windowFlags = SDL_WINDOW_OPENGL;

        if (gbIsFullscreen) {
            windowFlags |= SDL_WINDOW_FULLSCREEN;
        }

        const auto createWindow = [](const Uint32 flags) noexcept {
            return SDL_CreateWindow(
                "OstrelZorv V1.0.1",
                SDL_WINDOWPOS_CENTERED,
                SDL_WINDOWPOS_CENTERED,
                (int) gVideoOutputWidth,
                (int) gVideoOutputHeight,
                flags
            );
        };

        // Some headless drivers have no OpenGL: a plain window serves the software renderer
        gWindow = createWindow(windowFlags);

        if (!gWindow) {
            gWindow = createWindow(windowFlags & ~(Uint32) SDL_WINDOW_OPENGL);
        }

        if (!gWindow) {
            FatalErrors::errorWithFormat("%s\n", "Unable to create a window!");
        }

        gRenderer = createRenderer();

        if (!gRenderer) {
            FatalErrors::errorWithFormat("%s\n", "Failed to create renderer!");
        }

        gFramebufferTexture = SDL_CreateTexture(
            gRenderer,
            SDL_PIXELFORMAT_ARGB8888,
            SDL_TEXTUREACCESS_STREAMING,
            (int) gScreenWidth,
            (int) gScreenHeight
        );

        if (!gFramebufferTexture) {
            FatalErrors::errorWithFormat("%s\n", "Failed to create a framebuffer texture!");
        }

        SDL_SetTextureBlendMode(gFramebufferTexture, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 0);
        SDL_RenderClear(gRenderer);
        lockFramebufferTexture();
        gpSavedFrameBuffer = new uint32_t[(size_t) gScreenWidth * gScreenHeight];
        SDL_SetWindowGrab(gWindow, SDL_TRUE);
        SDL_ShowCursor(SDL_DISABLE);
    }

    void shutdown() noexcept {
        delete[] gpSavedFrameBuffer;
        gpSavedFrameBuffer = nullptr;
        gpFrameBuffer = nullptr;
        delete[] gpPackedFrameBuffer;
        gpPackedFrameBuffer = nullptr;

        if (gRenderer) {
            SDL_DestroyRenderer(gRenderer);     // Also destroys the texture
            gRenderer = nullptr;
            gFramebufferTexture = nullptr;
        }

        if (gWindow) {
            SDL_SetWindowGrab(gWindow, SDL_FALSE);
            SDL_DestroyWindow(gWindow);
            gWindow = nullptr;
        }

        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        gbIsFullscreen = false;
        gScreenWidth = 0;
        gScreenHeight = 0;
        gVideoOutputWidth = 0;
        gVideoOutputHeight = 0;
        gOutputRect = {};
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
        return gWindow;
    }

    void transposeToColumnMajor(const uint32_t* const pSrc, uint32_t* const pDst, const uint32_t width, const uint32_t height) noexcept {
        if (height == 0)
            return;

        const uint32_t widthUnrolled = width & ~7u;

        for (uint32_t y = 0; y < height; ++y) {
            const uint32_t* const pSrcRow = pSrc + (size_t) y * width;
            uint32_t x = 0;

            for (; x < widthUnrolled; x += 8) {
                for (uint32_t i = 0; i < 8; ++i) {
                    pDst[(size_t)(x + i) * height + y] = pSrcRow[x + i];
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

    void present() noexcept {
        if (Config::gbSimulate16BitFramebuffer) {
            do16BitFramebufferSimulation(gpFrameBuffer, gScreenWidth * gScreenHeight);
        }

        copyPackedFrameBufferToTexture();
        SDL_UnlockTexture(gFramebufferTexture);
        SDL_RenderCopy(gRenderer, gFramebufferTexture, nullptr, &gOutputRect);
        SDL_RenderPresent(gRenderer);
        lockFramebufferTexture();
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
