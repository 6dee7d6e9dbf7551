// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

// The one 32-bit framebuffer every screen draws into, its sizes, the saved
// frame and the 16-bit simulation; VideoOutput shows it in the window.
// Pixels are 0x00RRGGBB, row-major, gScreenWidth per row.
namespace Video {
    constexpr uint32_t REFERENCE_SCREEN_WIDTH = 320;
    constexpr uint32_t REFERENCE_SCREEN_HEIGHT = 200;

    extern uint32_t gScreenWidth;
    extern uint32_t gScreenHeight;
    extern uint32_t gVideoOutputWidth;
    extern uint32_t gVideoOutputHeight;
    extern bool gbIsFullscreen;
    extern uint32_t* gpFrameBuffer;
    extern uint32_t* gpSavedFrameBuffer;    // The last saved frame, column-major
    extern uint64_t gNumFramesEnded;        // Counts endFrame: a drawing kept in the framebuffer knows its frame

    // What decides the size of the output and where the image lies in it
    struct OutputSettings {
        uint32_t renderScale;
        int32_t outputResolutionW;    // 0 or less = automatic
        int32_t outputResolutionH;    // 0 or less = automatic
        bool bFullscreen;
        bool bIntegerOutputScaling;
        bool bAspectCorrectOutputScaling;
    };

    struct OutputLayout {
        uint32_t screenWidth;    // Framebuffer size
        uint32_t screenHeight;
        uint32_t outputWidth;    // Window or screen mode size
        uint32_t outputHeight;
        int32_t rectX;    // Where the framebuffer is shown in the output
        int32_t rectY;
        int32_t rectW;
        int32_t rectH;
    };

    enum class OutputLayoutError {
        NONE,
        INVALID_RENDER_SCALE,    // Render scale of 0
        OUTPUT_TOO_SMALL,        // Framebuffer larger than the output on an axis: the rectangle scales it down
    };

    // Computes the framebuffer and output sizes from the settings and the desktop size
    OutputLayoutError computeOutputLayout(
        const OutputSettings& settings,
        uint32_t desktopW,
        uint32_t desktopH,
        OutputLayout& layout) noexcept;

    // The layout in an output of a given size (a window resized, a fullscreen switched): the framebuffer
    // centred in it with black bars, scaled as the settings say, or scaled down to fit when it is larger
    OutputLayoutError computeLayoutInOutput(
        const OutputSettings& settings,
        uint32_t outputW,
        uint32_t outputH,
        OutputLayout& layout) noexcept;

    // Switches between the window and a fullscreen over the desktop as it is (no mode change)
    void toggleFullscreen() noexcept;

    // The next frame presented is also written as a PNG (at the render resolution) to 'filePath'
    void requestScreenshot(const std::string& filePath) noexcept;

    enum class ScreenshotOutcome {
        NONE,       // None was asked for, or it is not written yet
        WRITTEN,    // Written to the path asked for
        FAILED,     // It could not be written there
    };

    // What became of the screenshot asked for, once (the path in 'filePathOut')
    ScreenshotOutcome takeScreenshotOutcome(std::string& filePathOut) noexcept;

    void init() noexcept;
    void shutdown() noexcept;
    void clearScreen(uint8_t r, uint8_t g, uint8_t b) noexcept;
    void debugClearScreen() noexcept;
    SDL_Window* getWindow() noexcept;
    void saveFrameBuffer() noexcept;
    bool hasSavedFrame() noexcept;    // A frame was saved since init
    void present() noexcept;
    void endFrame(bool bPresent, bool bSaveFrameBuffer) noexcept;

    // Writes every page of the framebuffer with what it holds: the system gives a new buffer's memory
    // page by page as it is first written, which then does not slow the next frame
    void touchFrameBuffer() noexcept;

    // Keeps each channel's top 5 bits, as the console's 16-bit framebuffer would
    inline constexpr uint32_t truncateFramebufferColorTo16Bit(const uint32_t color) noexcept {
        return color & 0x00F8F8F8u;
    }

    void do16BitFramebufferSimulation(uint32_t* pPixels, uint32_t numPixels) noexcept;

    // The saved frame is the transpose of the framebuffer: element x * height + y
    void transposeToColumnMajor(const uint32_t* pSrc, uint32_t* pDst, uint32_t width, uint32_t height) noexcept;

    // Converts a 1-5-5-5 image pixel to a framebuffer pixel (bit 15 lands in bit 24)
    inline constexpr uint32_t rgba5551ToScreenCol(const uint16_t color) noexcept {
        const uint32_t c = color;
        const uint32_t r = (c >> 10) << 19;
        const uint32_t g = (c << 6) & 0xF800u;
        const uint32_t b = (c & 0x1Fu) << 3;
        return r | g | b;
    }

    // Writes the current framebuffer as an RGB PNG. Returns false on failure.
    bool writeFrameBufferPng(const char* pFilePath) noexcept;
}
