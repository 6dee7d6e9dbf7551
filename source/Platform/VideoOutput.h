// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

struct SDL_Window;

// The platform side of video output: the window, the renderer, and the streaming texture through which
// the framebuffer is shown, scaled with nearest-pixel sampling into a rectangle of the window.
namespace VideoOutput {
    // Where and how the framebuffer is shown
    struct WindowSetup {
        uint32_t screenWidth;    // Framebuffer size
        uint32_t screenHeight;
        uint32_t outputWidth;    // Window or screen mode size
        uint32_t outputHeight;
        int32_t rectX;    // Where the framebuffer lies in the output
        int32_t rectY;
        int32_t rectW;
        int32_t rectH;
        bool bFullscreen;
        const char* pChosenBy;    // The settings that chose this size, for a failure's message (may be null)
    };

    // Size of the open window's output (0 before open); mouse look measures from its centre
    extern uint32_t gOutputWidth;
    extern uint32_t gOutputHeight;

    // Starts the video subsystem and gives the desktop size; a failure is fatal
    void init(uint32_t& desktopWidthOut, uint32_t& desktopHeightOut) noexcept;

    // Opens the window; a failure is fatal. Returns where the first frame is drawn: screenWidth x
    // screenHeight pixels 0x00RRGGBB, packed row after row.
    uint32_t* open(const WindowSetup& setup) noexcept;

    // Without an accelerated renderer the frame goes to the window's own pixels (0x00RRGGBB rows),
    // where it is drawn directly when it fills the window unscaled. Otherwise it is drawn into a
    // buffer of ours and copied, scaled to the output rectangle, into the window's pixels.
    struct CopyTarget {
        uint32_t* pPixels;    // Top-left pixel of the output rectangle
        uint32_t pitch;       // Pixels from one row to the next
        uint32_t width;       // Size of the output rectangle (within the window)
        uint32_t height;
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
