// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

struct SDL_Window;

// The platform side of video output: the window, the renderer, and the streaming texture through which
// the framebuffer is shown, scaled with nearest-pixel sampling into a rectangle of the window.
namespace VideoOutput {
    // Where the framebuffer lies in the output, and how it is scaled there
    struct OutputRect {
        int32_t x;
        int32_t y;
        int32_t w;
        int32_t h;
        bool bSharp;    // Nearest-pixel to the largest whole factor, then a linear step (else nearest-pixel)
    };

    // Where and how the framebuffer is shown
    struct WindowSetup {
        uint32_t screenWidth;    // Framebuffer size
        uint32_t screenHeight;
        uint32_t outputWidth;    // Window or screen mode size
        uint32_t outputHeight;
        OutputRect rect;
        bool bFullscreen;
        bool bModeChange;    // Fullscreen in a screen mode of the output's size, not over the desktop as it is
        const uint32_t* pIconPixels;    // The window's icon, 0xAARRGGBB rows, or null
        uint32_t iconWidth;
        uint32_t iconHeight;
        const char* pChosenBy;    // The settings that chose this size, for a failure's message (may be null)
    };

    // The name the window's class is given (X11 WM_CLASS, Wayland app id), as the desktop entry names it
    constexpr const char* WINDOW_CLASS = "org.ostrelzorv.ostrelzorv";

    // Size of the open window's output (0 before open); mouse look measures from its centre
    extern uint32_t gOutputWidth;
    extern uint32_t gOutputHeight;

    // The window's size changed (resized, fullscreen switched): Input passes on SDL's event
    void noteWindowSizeChanged(uint32_t width, uint32_t height) noexcept;

    // True once after the window's size changed, with the size of the output in pixels
    bool takeWindowSizeChange(uint32_t& outputWidthOut, uint32_t& outputHeightOut) noexcept;

    // Shows the frame in 'rect' of the window from now on. The frame drawn so far is kept; returns where it
    // is now (and where the next frame is drawn).
    uint32_t* setOutputRect(const OutputRect& rect) noexcept;

    // Fullscreen over the desktop as it is (no mode change), or back to a window of the given size, centred
    void setFullscreen(bool bFullscreen, uint32_t windowWidth, uint32_t windowHeight) noexcept;
    bool isFullscreen() noexcept;

    // Starts the video subsystem and gives the desktop size; a failure is fatal
    void init(uint32_t& desktopWidthOut, uint32_t& desktopHeightOut) noexcept;

    // Opens the window; a failure is fatal. Returns where the first frame is drawn: screenWidth x
    // screenHeight pixels 0x00RRGGBB, packed row after row.
    uint32_t* open(const WindowSetup& setup) noexcept;

    // Without an accelerated renderer the frame goes to the window's own pixels (0x00RRGGBB rows),
    // where it is drawn directly when it fills the window unscaled. Otherwise it is drawn into a
    // buffer of ours and copied, scaled to the output rectangle, into the window's pixels.
    struct CopyTarget {
        uint32_t* pPixels;    // Top-left pixel of the part of the output rectangle within the window
        uint32_t pitch;       // Pixels from one row to the next
        uint32_t width;       // Size of that part
        uint32_t height;
        uint32_t rectWidth;    // Size of the whole output rectangle (the scale)
        uint32_t rectHeight;
        bool bSharp;

        bool operator==(const CopyTarget&) const noexcept = default;
    };

    // True (and the target) when the frame must be copied into the window's pixels before present
    bool getCopyTarget(CopyTarget& target) noexcept;

    // Shows the frame drawn into the last returned pixels; returns where the next frame is drawn
    uint32_t* present() noexcept;

    // Closes the window and stops the video subsystem
    void shutdown() noexcept;

    // The program's window, or null when there is none
    SDL_Window* getWindow() noexcept;

    // True for the name an OpenGL gives for its renderer (GL_RENDERER) when the processor draws it:
    // Mesa's llvmpipe, softpipe and swrast, and other software rasterizers. SDL takes such an
    // OpenGL for accelerated, yet it copies and draws the whole frame once more at every present.
    bool isProcessorDrawnGLRenderer(const char* pGLRendererName) noexcept;
}
