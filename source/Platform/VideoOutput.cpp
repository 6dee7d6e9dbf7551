// SPDX-License-Identifier: GPL-2.0-or-later
#include "Platform/VideoOutput.h"

#include "Base/FatalErrors.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace VideoOutput {
    uint32_t gOutputWidth;
    uint32_t gOutputHeight;

    static SDL_Window* gWindow;
    static SDL_Renderer* gRenderer;
    static SDL_Texture* gFramebufferTexture;
    static SDL_Rect gOutputRect;
    static bool gbSharpScaling;
    static uint32_t gScreenWidth;
    static uint32_t gScreenHeight;
    static bool gbWindowSizeChanged;

    // Sharp scaling through a renderer: the frame is first drawn nearest-pixel into this texture, a
    // whole multiple of its size, which is then drawn with linear filtering into the output rectangle.
    // Null when the rectangle is a whole multiple of the frame (nearest-pixel alone is exact) or when
    // the renderer cannot draw into textures.
    static SDL_Texture* gpPrescaledTexture;
    static int32_t gPrescaledWidth;
    static int32_t gPrescaledHeight;

    // The texture stays locked between presents: where its pixels are now
    static uint32_t* gpLockedTexturePixels;

    // Used only when the texture's memory is not packed at exactly gScreenWidth pixels a row:
    // the frame is then drawn here and copied into the texture row by row at present. Also the
    // frame of a window shown without a renderer when the frame does not fill it unscaled.
    static uint32_t* gpPackedFrameBuffer;

    // Without an accelerated renderer: no renderer and no texture, the window's own pixels instead
    // (a software renderer would only copy the texture into them at every present)
    static bool gbUseWindowPixels;
    static bool gbDrawInWindow;               // The frame is drawn straight into the window's pixels
    static uint32_t* gpCurrentWindowFrame;    // Those pixels then

    // A window can be made small, not smaller than a quarter of the reference screen
    static constexpr int MIN_WINDOW_WIDTH = 160;
    static constexpr int MIN_WINDOW_HEIGHT = 100;

    static uint32_t* getPackedFrameBuffer() noexcept {
        if (!gpPackedFrameBuffer) {
            gpPackedFrameBuffer = new uint32_t[(size_t) gScreenWidth * gScreenHeight]();
        }

        return gpPackedFrameBuffer;
    }

    static uint32_t* lockFramebufferTexture() noexcept {
        void* pPixels = nullptr;
        int pitch = 0;

        if (SDL_LockTexture(gFramebufferTexture, nullptr, &pPixels, &pitch) != 0) {
            FatalErrors::errorWithFormat("%s\n", "Failed to lock the framebuffer texture for writing!");
        }

        gpLockedTexturePixels = (uint32_t*) pPixels;

        if ((size_t) pitch == (size_t) gScreenWidth * sizeof(uint32_t))
            return (uint32_t*) pPixels;

        // A padded texture: draw into our own packed buffer, which keeps its contents
        return getPackedFrameBuffer();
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
                gScreenWidth * sizeof(uint32_t));
        }
    }

    // The window's pixels when they hold 0x00RRGGBB (the top byte unused or alpha, never shown)
    static SDL_Surface* getUsableWindowSurface() noexcept {
        SDL_Surface* const pSurface = SDL_GetWindowSurface(gWindow);

        if (!pSurface || !pSurface->pixels || (pSurface->pitch % 4) != 0)
            return nullptr;

        const Uint32 format = pSurface->format->format;
        return ((format == SDL_PIXELFORMAT_RGB888) || (format == SDL_PIXELFORMAT_ARGB8888)) ? pSurface : nullptr;
    }

    // The window's pixels are the framebuffer itself when the frame fills the window unscaled
    static bool canDrawInWindow(const SDL_Surface& surface) noexcept {
        return (
            (gOutputRect.x == 0) && (gOutputRect.y == 0) && ((uint32_t) gOutputRect.w == gScreenWidth) &&
            ((uint32_t) gOutputRect.h == gScreenHeight) && ((uint32_t) surface.w == gScreenWidth) &&
            ((uint32_t) surface.h == gScreenHeight) &&
            ((size_t) surface.pitch == (size_t) gScreenWidth * sizeof(uint32_t)));
    }

    // Where the next frame is drawn when the window's pixels are used
    static uint32_t* getWindowFrameBuffer() noexcept {
        SDL_Surface* const pSurface = getUsableWindowSurface();
        gbDrawInWindow = (pSurface && canDrawInWindow(*pSurface));
        gpCurrentWindowFrame = gbDrawInWindow ? (uint32_t*) pSurface->pixels : nullptr;
        return gbDrawInWindow ? gpCurrentWindowFrame : getPackedFrameBuffer();
    }

    static uint32_t* currentTexturePixels() noexcept {
        return gpLockedTexturePixels;
    }

    // Sharp scaling through the renderer: the largest whole multiple of the frame within the output
    // rectangle, drawn nearest-pixel, then scaled linearly the rest of the way. Nearest-pixel alone when
    // the rectangle is a whole multiple already; linear alone when it is smaller than the frame.
    static void updateScaling() noexcept {
        if ((!gRenderer) || (!gFramebufferTexture))
            return;

        const int32_t factorX = (gScreenWidth > 0) ? gOutputRect.w / (int32_t) gScreenWidth : 0;
        const int32_t factorY = (gScreenHeight > 0) ? gOutputRect.h / (int32_t) gScreenHeight : 0;
        const bool bWhole = (factorX * (int32_t) gScreenWidth == gOutputRect.w) &&
            (factorY * (int32_t) gScreenHeight == gOutputRect.h);
        const bool bDownscale = (factorX < 1) || (factorY < 1);
        const int32_t prescaledW = factorX * (int32_t) gScreenWidth;
        const int32_t prescaledH = factorY * (int32_t) gScreenHeight;
        const bool bWantPrescaled = gbSharpScaling && (!bWhole) && (!bDownscale) &&
            SDL_RenderTargetSupported(gRenderer);

        if (gpPrescaledTexture &&
            ((!bWantPrescaled) || (prescaledW != gPrescaledWidth) || (prescaledH != gPrescaledHeight))) {
            SDL_DestroyTexture(gpPrescaledTexture);
            gpPrescaledTexture = nullptr;
        }

        if (bWantPrescaled && (!gpPrescaledTexture)) {
            gpPrescaledTexture = SDL_CreateTexture(
                gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, prescaledW, prescaledH);

            if (gpPrescaledTexture) {
                SDL_SetTextureBlendMode(gpPrescaledTexture, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(gpPrescaledTexture, SDL_ScaleModeLinear);
                gPrescaledWidth = prescaledW;
                gPrescaledHeight = prescaledH;
            }
        }

        // The frame itself: nearest-pixel, except when shown smaller than it is
        SDL_SetTextureScaleMode(
            gFramebufferTexture, (bDownscale && gbSharpScaling) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }

    static void setWindowIcon(const WindowSetup& setup) noexcept {
        if ((!setup.pIconPixels) || (setup.iconWidth == 0) || (setup.iconHeight == 0))
            return;

        SDL_Surface* const pIcon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(setup.pIconPixels),
            (int) setup.iconWidth,
            (int) setup.iconHeight,
            32,
            (int) (setup.iconWidth * sizeof(uint32_t)),
            SDL_PIXELFORMAT_ARGB8888);

        if (pIcon) {
            SDL_SetWindowIcon(gWindow, pIcon);    // SDL keeps a copy
            SDL_FreeSurface(pIcon);
        }
    }

    bool isProcessorDrawnGLRenderer(const char* const pGLRendererName) noexcept {
        if (!pGLRendererName)
            return false;

        std::string name = pGLRendererName;
        std::transform(name.begin(), name.end(), name.begin(), [](const unsigned char c) {
            return (char) std::tolower(c);
        });

        for (const char* const pSoftwareName :
             { "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer" }) {
            if (name.find(pSoftwareName) != std::string::npos)
                return true;
        }

        return false;
    }

    // The renderer SDL made draws on the processor: a software renderer, or an OpenGL one whose
    // driver is a software rasterizer (a machine without a GPU, a virtual display)
    static bool isRendererDrawnByProcessor(SDL_Renderer* const pRenderer) noexcept {
        SDL_RendererInfo info = {};

        if (SDL_GetRendererInfo(pRenderer, &info) != 0)
            return true;

        if ((info.flags & SDL_RENDERER_SOFTWARE) != 0)
            return true;

        if ((!info.name) || (std::strncmp(info.name, "opengl", 6) != 0))
            return false;

        // The renderer's OpenGL context is current once it is made: ask it who draws
        constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
        using GetStringFunc = const unsigned char* (*) (unsigned int);
        const GetStringFunc getString = reinterpret_cast<GetStringFunc>(SDL_GL_GetProcAddress("glGetString"));

        if (!getString)
            return false;

        return isProcessorDrawnGLRenderer(reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)));
    }

    // An accelerated renderer if there is one. Without (no GPU, or a headless driver) the frame is
    // shown through the window's pixels, or failing that through SDL's software renderer.
    static void createRendererOrUseWindowPixels() noexcept {
        // The window's pixels, when used, are plain memory that the video driver shows as it is. Left
        // to itself SDL may back them with a texture of a renderer it takes for accelerated (an
        // OpenGL drawn by the processor, say), which copies and draws the whole frame once more at
        // every present. A software renderer made below also takes the window's pixels.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);

        if (gRenderer && !isRendererDrawnByProcessor(gRenderer))
            return;

        if (gRenderer) {
            SDL_DestroyRenderer(gRenderer);
            gRenderer = nullptr;
        }

        if (SDL_Surface* const pSurface = getUsableWindowSurface()) {
            SDL_FillRect(pSurface, nullptr, 0);
            gbUseWindowPixels = true;
            return;
        }

        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    }

    void init(uint32_t& desktopWidthOut, uint32_t& desktopHeightOut) noexcept {
        // The window's class, which the desktop entry's StartupWMClass names, so that the desktop matches the
        // window to it; read when the video driver starts
        SDL_SetHint(SDL_HINT_APP_NAME, WINDOW_CLASS);
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);

        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            FatalErrors::errorWithFormat("%s\n", "Unable to initialize SDL!");
        }

        SDL_DisplayMode displayMode = {};

        if (SDL_GetCurrentDisplayMode(0, &displayMode) != 0) {
            FatalErrors::errorWithFormat("%s\n", "Failed to determine current screen video mode!");
        }

        desktopWidthOut = (displayMode.w > 0) ? (uint32_t) displayMode.w : 0;
        desktopHeightOut = (displayMode.h > 0) ? (uint32_t) displayMode.h : 0;
    }

    uint32_t* open(const WindowSetup& setup) noexcept {
        gScreenWidth = setup.screenWidth;
        gScreenHeight = setup.screenHeight;
        gOutputWidth = setup.outputWidth;
        gOutputHeight = setup.outputHeight;
        gOutputRect = SDL_Rect{ setup.rect.x, setup.rect.y, setup.rect.w, setup.rect.h };
        gbSharpScaling = setup.rect.bSharp;
        gbWindowSizeChanged = false;

        Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;

        if (setup.bFullscreen) {
            windowFlags |= setup.bModeChange ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
        }

        const auto createWindow = [](const Uint32 flags) noexcept {
            return SDL_CreateWindow(
                "OstrelZorv V1.0.1",
                SDL_WINDOWPOS_CENTERED,
                SDL_WINDOWPOS_CENTERED,
                (int) gOutputWidth,
                (int) gOutputHeight,
                flags);
        };

        // Some headless drivers have no OpenGL: a plain window serves the software renderer
        gWindow = createWindow(windowFlags);

        if (!gWindow) {
            gWindow = createWindow(windowFlags & ~(Uint32) SDL_WINDOW_OPENGL);
        }

        if (!gWindow) {
            FatalErrors::errorWithFormat(
                "%s\nThe window asked for is %u x %u pixels, %s%s%s (SDL says: %s)\n",
                "Unable to create a window!",
                gOutputWidth,
                gOutputHeight,
                setup.bFullscreen ? "in full screen" : "in a window",
                setup.pChosenBy ? ", " : "",
                setup.pChosenBy ? setup.pChosenBy : "",
                SDL_GetError());
        }

        setWindowIcon(setup);
        SDL_SetWindowMinimumSize(gWindow, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
        createRendererOrUseWindowPixels();

        // Input grabs the mouse when the game wants it (in play, with the window focused)
        if (gbUseWindowPixels)
            return getWindowFrameBuffer();

        if (!gRenderer) {
            FatalErrors::errorWithFormat("%s\n", "Failed to create renderer!");
        }

        gFramebufferTexture = SDL_CreateTexture(
            gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, (int) gScreenWidth, (int) gScreenHeight);

        if (!gFramebufferTexture) {
            FatalErrors::errorWithFormat("%s\n", "Failed to create a framebuffer texture!");
        }

        SDL_SetTextureBlendMode(gFramebufferTexture, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 0);
        SDL_RenderClear(gRenderer);
        updateScaling();
        return lockFramebufferTexture();
    }

    bool getCopyTarget(CopyTarget& target) noexcept {
        if (!gbUseWindowPixels || gbDrawInWindow)
            return false;

        SDL_Surface* const pSurface = getUsableWindowSurface();

        if (!pSurface)
            return false;

        // The rectangle lies within the window's output; a smaller surface cuts it
        const int32_t x = std::clamp<int32_t>(gOutputRect.x, 0, pSurface->w);
        const int32_t y = std::clamp<int32_t>(gOutputRect.y, 0, pSurface->h);
        const uint32_t pitch = (uint32_t) pSurface->pitch / sizeof(uint32_t);
        target.pPixels = (uint32_t*) pSurface->pixels + (size_t) y * pitch + (size_t) x;
        target.pitch = pitch;
        target.width = (uint32_t) std::clamp<int32_t>(gOutputRect.w, 0, pSurface->w - x);
        target.height = (uint32_t) std::clamp<int32_t>(gOutputRect.h, 0, pSurface->h - y);
        target.rectWidth = (uint32_t) std::max<int32_t>(gOutputRect.w, 0);
        target.rectHeight = (uint32_t) std::max<int32_t>(gOutputRect.h, 0);
        target.bSharp = gbSharpScaling;
        return true;
    }

    uint32_t* present() noexcept {
        if (gbUseWindowPixels) {
            SDL_UpdateWindowSurface(gWindow);
            return getWindowFrameBuffer();
        }

        copyPackedFrameBufferToTexture();
        SDL_UnlockTexture(gFramebufferTexture);
        SDL_RenderClear(gRenderer);    // The borders: a resized window's new area is not black by itself

        if (gpPrescaledTexture && (SDL_SetRenderTarget(gRenderer, gpPrescaledTexture) == 0)) {
            SDL_RenderCopy(gRenderer, gFramebufferTexture, nullptr, nullptr);
            SDL_SetRenderTarget(gRenderer, nullptr);
            SDL_RenderCopy(gRenderer, gpPrescaledTexture, nullptr, &gOutputRect);
        } else {
            SDL_RenderCopy(gRenderer, gFramebufferTexture, nullptr, &gOutputRect);
        }

        SDL_RenderPresent(gRenderer);
        return lockFramebufferTexture();
    }

    void noteWindowSizeChanged(const uint32_t width, const uint32_t height) noexcept {
        gOutputWidth = width;
        gOutputHeight = height;
        gbWindowSizeChanged = true;
    }

    bool takeWindowSizeChange(uint32_t& outputWidthOut, uint32_t& outputHeightOut) noexcept {
        if ((!gbWindowSizeChanged) || (!gWindow))
            return false;

        gbWindowSizeChanged = false;
        int w = (int) gOutputWidth;
        int h = (int) gOutputHeight;

        // A renderer may draw in more pixels than the window has points (a high-density screen)
        if (gRenderer && (SDL_GetRendererOutputSize(gRenderer, &w, &h) != 0)) {
            w = (int) gOutputWidth;
            h = (int) gOutputHeight;
        }

        outputWidthOut = (uint32_t) std::max(w, 0);
        outputHeightOut = (uint32_t) std::max(h, 0);
        return true;
    }

    uint32_t* setOutputRect(const OutputRect& rect) noexcept {
        gOutputRect = SDL_Rect{ rect.x, rect.y, rect.w, rect.h };
        gbSharpScaling = rect.bSharp;

        if (!gbUseWindowPixels) {
            updateScaling();
            return gpPackedFrameBuffer ? gpPackedFrameBuffer : currentTexturePixels();
        }

        // The window's pixels are made anew for its new size: a frame drawn in the old ones is kept in our
        // own buffer first, then goes wherever frames are drawn from now on
        const size_t frameBytes = (size_t) gScreenWidth * gScreenHeight * sizeof(uint32_t);

        if (gbDrawInWindow && gpCurrentWindowFrame) {
            std::memmove(getPackedFrameBuffer(), gpCurrentWindowFrame, frameBytes);
        }

        uint32_t* const pFrame = getWindowFrameBuffer();

        // New pixels hold anything: the bars around the frame are black
        if (SDL_Surface* const pSurface = getUsableWindowSurface()) {
            SDL_FillRect(pSurface, nullptr, 0);
        }

        if (gbDrawInWindow && gpPackedFrameBuffer) {
            std::memcpy(pFrame, gpPackedFrameBuffer, frameBytes);
        }

        return pFrame;
    }

    bool isFullscreen() noexcept {
        return gWindow && ((SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN) != 0);
    }

    void setFullscreen(const bool bFullscreen, const uint32_t windowWidth, const uint32_t windowHeight) noexcept {
        if ((!gWindow) || (bFullscreen == isFullscreen()))
            return;

        if (bFullscreen) {
            SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }

        SDL_SetWindowFullscreen(gWindow, 0);
        SDL_SetWindowSize(gWindow, (int) windowWidth, (int) windowHeight);
        SDL_SetWindowPosition(gWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

    void shutdown() noexcept {
        delete[] gpPackedFrameBuffer;
        gpPackedFrameBuffer = nullptr;
        gbUseWindowPixels = false;
        gbDrawInWindow = false;
        gpCurrentWindowFrame = nullptr;
        gpPrescaledTexture = nullptr;    // Destroyed with the renderer
        gPrescaledWidth = 0;
        gPrescaledHeight = 0;
        gbWindowSizeChanged = false;

        if (gRenderer) {
            SDL_DestroyRenderer(gRenderer);    // Also destroys the texture
            gRenderer = nullptr;
            gFramebufferTexture = nullptr;
        }

        if (gWindow) {
            SDL_SetWindowGrab(gWindow, SDL_FALSE);
            SDL_DestroyWindow(gWindow);
            gWindow = nullptr;
        }

        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        gScreenWidth = 0;
        gScreenHeight = 0;
        gOutputWidth = 0;
        gOutputHeight = 0;
        gOutputRect = {};
    }

    SDL_Window* getWindow() noexcept {
        return gWindow;
    }
}
