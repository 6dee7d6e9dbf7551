// SPDX-License-Identifier: GPL-2.0-or-later
#include "GFX/Video.h"

#include "GFX/DrawThreads.h"
#include "GFX/FrameScaler.h"
#include "GFX/WindowIcon.h"
#include "Base/PngReader.h"
#include "Platform/VideoOutput.h"
#include "Base/FatalErrors.h"
#include "Base/PngWriter.h"
#include "Config/Config.h"
#include "Platform/PrefsFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Video {
    // Owns the pointers to the framebuffer and its saved copy, works out where the image lies in
    // the output, and hands each finished frame to VideoOutput. init sets the sizes and opens the
    // window, and must come before any drawing. A frame then closes with endFrame, which may save
    // it and then may call present. present first follows a resized window, then writes a
    // requested screenshot, then scales or truncates the pixels, and last takes the pointer for
    // the next frame. Since gpFrameBuffer can change there, code that draws reads it afresh rather
    // than keeping a copy across a present.
    uint32_t gScreenWidth;
    uint32_t gScreenHeight;
    uint32_t gVideoOutputWidth;
    uint32_t gVideoOutputHeight;
    bool gbIsFullscreen;
    // Belongs to VideoOutput and is never freed here: open, setOutputRect and present each return
    // the pointer to use from then on. gpSavedFrameBuffer is the opposite, allocated in init and
    // deleted in shutdown.
    uint32_t* gpFrameBuffer;
    uint32_t* gpSavedFrameBuffer;
    uint64_t gNumFramesEnded;
    // The saved buffer exists, filled with zeros, from init on, so its pointer alone does not tell
    // whether a frame was saved. saveFrameBuffer sets this flag; init and shutdown clear it.
    static bool gbHasSavedFrame;

    // The frame last scaled into the window's pixels, kept while the window has eight times its pixels or
    // more: comparing with it and keeping a changed frame then cost a few per cent of scaling again, and a
    // frame that did not change (a title page, a player standing still) leaves the window's pixels as they are
    static std::vector<uint32_t> gLastScaledFrame;
    // Equal pixels are not enough to skip scaling: another target or another mask would give other
    // window pixels from the same frame, so both are compared too.
    static VideoOutput::CopyTarget gLastScaledTarget;
    static uint32_t gLastScaledMask;
    // The copy's size gives a pixel count but no shape: 320 x 200 and 640 x 100 both hold 64000
    // pixels, and the width tells them apart.
    static uint32_t gLastScaledWidth;
    static bool gbLastScaledKept;

    // Must be called whenever the window's pixels may no longer be the last scaled frame, or the
    // next identical frame would be skipped and never drawn. The vector keeps its memory for
    // reuse.
    static void forgetScaledFrame() noexcept {
        gbLastScaledKept = false;
    }

    // Whether the window's pixels already show this frame scaled so; else keeps it for the next frame
    static bool isFrameInWindowAlready(const VideoOutput::CopyTarget& target, const uint32_t mask) noexcept {
        // At render scale 1 a frame has 64000 pixels, so the output needs at least 512000: 960 x
        // 600 (576000) keeps a copy, 640 x 400 (256000) does not.
        constexpr size_t MIN_OUTPUT_PIXELS_PER_FRAME_PIXEL = 8;
        const size_t numPixels = (size_t) gScreenWidth * gScreenHeight;

        // The caller scales this frame without a copy being made, so an older copy is dropped: it
        // could otherwise match later, when the same target comes back, although the window has
        // shown other frames since.
        if ((!gpFrameBuffer) ||
            (numPixels * MIN_OUTPUT_PIXELS_PER_FRAME_PIXEL > (size_t) target.width * target.height)) {
            forgetScaledFrame();
            return false;
        }

        // The cheap tests come first and the full memory comparison last. The size test also keeps
        // memcmp within the copy, whose length may date from another render scale.
        if (gbLastScaledKept && (target == gLastScaledTarget) && (mask == gLastScaledMask) &&
            (gScreenWidth == gLastScaledWidth) && (gLastScaledFrame.size() == numPixels) &&
            (std::memcmp(gLastScaledFrame.data(), gpFrameBuffer, numPixels * sizeof(uint32_t)) == 0))
            return true;

        // Growing the vector can throw, which would end the program in a noexcept function.
        // Without the copy the frame is merely scaled every time.
        try {
            gLastScaledFrame.assign(gpFrameBuffer, gpFrameBuffer + numPixels);
        } catch (...) {
            forgetScaledFrame();
            return false;
        }

        gLastScaledTarget = target;
        gLastScaledMask = mask;
        gLastScaledWidth = gScreenWidth;
        gbLastScaledKept = true;
        // The frame is recorded before it is scaled, so a caller that gets false has to scale it
        // into this target, or the record would be untrue.
        return false;
    }

    // Where the framebuffer lies in the output: each axis scaled by output over framebuffer size, both
    // by the smaller with aspect correction, whole factors only with integer scaling (never below 1: a
    // framebuffer larger than the output is scaled down to fit)
    static void fitFrameInOutput(
        const OutputSettings& settings,
        const uint32_t screenW,
        const uint32_t screenH,
        const uint32_t outputW,
        const uint32_t outputH,
        OutputLayout& layout) noexcept {
        // For 320 x 200 in 1920 x 1080 the factors are 6.0 and 5.4. With aspect correction both
        // become 5.4 and the image is 1728 x 1080; integer scaling then makes both 5, for 1600 x
        // 1000.
        float outputScaleX = (float) outputW / (float) screenW;
        float outputScaleY = (float) outputH / (float) screenH;

        if (settings.bAspectCorrectOutputScaling) {
            const float minScale = (outputScaleY < outputScaleX) ? outputScaleY : outputScaleX;
            outputScaleX = minScale;
            outputScaleY = minScale;
        }

        // The cast cuts off the fraction. A factor below 1 would become 0 and the image would
        // vanish, so it keeps its fraction. This comes after the aspect step, so that equal
        // factors stay equal.
        if (settings.bIntegerOutputScaling) {
            outputScaleX = (outputScaleX >= 1.0f) ? (float) (int32_t) outputScaleX : outputScaleX;
            outputScaleY = (outputScaleY >= 1.0f) ? (float) (int32_t) outputScaleY : outputScaleY;
        }

        // A very narrow output can round an axis down to nothing: 320 x 200 in an output 1 wide,
        // with aspect correction, gives a height of 0.625, which is raised from 0 to 1.
        layout.rectW = std::max<int32_t>((int32_t) (outputScaleX * (float) screenW), 1);
        layout.rectH = std::max<int32_t>((int32_t) ((float) screenH * outputScaleY), 1);
    }

    OutputLayoutError computeOutputLayout(
        const OutputSettings& settings,
        const uint32_t desktopW,
        const uint32_t desktopH,
        OutputLayout& layout) noexcept {
        layout = {};

        // Tested before the automatic size below divides by the framebuffer size, which would be
        // 0. The layout stays all zero in this case.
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

            // The integer division rounds down: on a 1920 x 1080 desktop at render scale 1, the
            // width is 320 * 6 = 1920 and the height 200 * 5 = 1000. On a desktop smaller than the
            // framebuffer the multiple is 0, hence the lower limit.
            const uint32_t multiple = screenSize * (desktopSize / screenSize);
            return (multiple < screenSize) ? screenSize : multiple;
        };

        const bool bAutoW = (settings.outputResolutionW <= 0);
        const bool bAutoH = (settings.outputResolutionH <= 0);
        uint32_t outputW = bAutoW ? autoSize(desktopW, screenW) : (uint32_t) settings.outputResolutionW;
        uint32_t outputH = bAutoH ? autoSize(desktopH, screenH) : (uint32_t) settings.outputResolutionH;
        // Stored already here so that a caller told the output is too small by the next test can
        // still report its size.
        layout.outputWidth = outputW;
        layout.outputHeight = outputH;

        // Reached when a fullscreen axis takes its size from a desktop size of 0. Returning before
        // the fit leaves the rectangle zero.
        if ((outputW == 0) || (outputH == 0))
            return OutputLayoutError::OUTPUT_TOO_SMALL;

        // Too small is not a reason to stop: the rectangle is still computed, scaled down, and the
        // caller can go on with it.
        const bool bTooSmall = (screenW > outputW) || (screenH > outputH);
        fitFrameInOutput(settings, screenW, screenH, outputW, outputH, layout);

        // An automatically sized window is exactly the scaled image
        if (!settings.bFullscreen) {
            // With an explicit width of 800, an automatic height and aspect correction on a 1920 x
            // 1080 desktop, the height starts at 1000 and the factor is 2.5. The image is 800 x
            // 500, so the window's height becomes 500 and no bars are left above and below.
            if (bAutoW) {
                outputW = (uint32_t) layout.rectW;
            }

            if (bAutoH) {
                outputH = (uint32_t) layout.rectH;
            }
        }

        layout.outputWidth = outputW;
        layout.outputHeight = outputH;
        // Half of what the image leaves free on each axis: 1728 in 1920 starts at 96. An odd
        // remainder puts the extra pixel on the right or at the bottom.
        layout.rectX = ((int32_t) outputW - layout.rectW) / 2;
        layout.rectY = ((int32_t) outputH - layout.rectH) / 2;
        return bTooSmall ? OutputLayoutError::OUTPUT_TOO_SMALL : OutputLayoutError::NONE;
    }

    OutputLayoutError computeLayoutInOutput(
        const OutputSettings& settings,
        const uint32_t outputW,
        const uint32_t outputH,
        OutputLayout& layout) noexcept {
        OutputSettings explicitSettings = settings;
        // Both axes become explicit, so the window is not shrunk to the image and bars can remain.
        // The limits matter because 0 or a negative value means automatic: a size of 0, or one
        // above INT32_MAX turned negative by the cast, would be read so.
        explicitSettings.outputResolutionW = (int32_t) std::clamp<uint32_t>(outputW, 1, INT32_MAX);
        explicitSettings.outputResolutionH = (int32_t) std::clamp<uint32_t>(outputH, 1, INT32_MAX);
        return computeOutputLayout(explicitSettings, outputW, outputH, layout);
    }

    // Desktop size as read in init. toggleFullscreen computes the window from it, rather than from
    // the desktop at the time of the switch.
    static uint32_t gDesktopWidth;
    static uint32_t gDesktopHeight;
    static std::string gScreenshotPath;    // Written at the next present when not empty
    static std::string gScreenshotDonePath;
    // One slot for one screenshot: a second one written before this outcome is taken replaces both
    // the outcome and the path.
    static ScreenshotOutcome gScreenshotOutcome = ScreenshotOutcome::NONE;

    // Fullscreen is a parameter because the running state can differ from config.ini after a
    // toggle, and because toggleFullscreen needs the window's layout in either state.
    static OutputSettings currentOutputSettings(const bool bFullscreen) noexcept {
        return {
            Config::gRenderScale, Config::gOutputResolutionW,     Config::gOutputResolutionH,
            bFullscreen,          Config::gbIntegerOutputScaling, Config::gbAspectCorrectOutputScaling,
        };
    }

    static VideoOutput::OutputRect outputRectOf(const OutputLayout& layout) noexcept {
        const bool bSharp = (Config::gScaleFilter == Config::ScaleFilter::SHARP);
        return { layout.rectX, layout.rectY, layout.rectW, layout.rectH, bSharp };
    }

    // The settings of config.ini that choose the window's size, for the message when none can be made
    static std::string describeSizeSettings(const uint32_t desktopW, const uint32_t desktopH) noexcept {
        // Joining strings can throw, and this function is noexcept. A missing explanation is
        // better than ending the program, so a failure gives an empty text.
        try {
            std::string configPath;

            // Without a full path, the bare file name still tells the player which file to look
            // for.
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
        gDesktopWidth = desktopW;
        gDesktopHeight = desktopH;
        gbIsFullscreen = Config::gbFullscreen;

        if (Config::gRenderScale == 0) {
            FatalErrors::errorWithFormat("Invalid render scale '%u'!", 0u);
        }

        // Set before the window is opened, since the saved frame's allocation below depends on
        // these sizes.
        gScreenWidth = REFERENCE_SCREEN_WIDTH * Config::gRenderScale;
        gScreenHeight = REFERENCE_SCREEN_HEIGHT * Config::gRenderScale;

        OutputLayout layout = {};

        // A message and nothing more: the layout already holds the scaled-down rectangle, and the
        // window is opened with it.
        if (computeOutputLayout(currentOutputSettings(gbIsFullscreen), desktopW, desktopH, layout) ==
            OutputLayoutError::OUTPUT_TOO_SMALL) {
            std::printf(
                "The rendered image (%u x %u) is larger than the output (%u x %u): it is shown scaled down "
                "to fit.\n",
                layout.screenWidth,
                layout.screenHeight,
                layout.outputWidth,
                layout.outputHeight);
        }

        PngReader::Image icon;
        std::string iconError;

        if (!PngReader::decode(WindowIcon::DATA, WindowIcon::SIZE, icon, iconError)) {
            icon = PngReader::Image();    // The window keeps the system's icon
        }

        VideoOutput::WindowSetup setup = {};
        setup.screenWidth = layout.screenWidth;
        setup.screenHeight = layout.screenHeight;
        setup.outputWidth = layout.outputWidth;
        setup.outputHeight = layout.outputHeight;
        setup.rect = outputRectOf(layout);
        setup.bFullscreen = gbIsFullscreen;

        // A size given for fullscreen is a screen mode; otherwise the desktop stays as it is
        setup.bModeChange = (Config::gOutputResolutionW > 0) || (Config::gOutputResolutionH > 0);
        // Borrowed from the icon, which lives until init returns and so outlasts the call to open.
        // A null pointer stands for no icon.
        setup.pIconPixels = icon.pixels.empty() ? nullptr : icon.pixels.data();
        setup.iconWidth = icon.width;
        setup.iconHeight = icon.height;

        gVideoOutputWidth = layout.outputWidth;
        gVideoOutputHeight = layout.outputHeight;
        // Kept in a named string because the setup holds a bare pointer into it: a temporary would
        // be gone before open reads it.
        const std::string chosenBy = describeSizeSettings(desktopW, desktopH);
        setup.pChosenBy = chosenBy.c_str();
        gpFrameBuffer = VideoOutput::open(setup);
        forgetScaledFrame();
        // Cleared, which touches its memory now rather than when a screen's last frame is saved
        gpSavedFrameBuffer = new uint32_t[(size_t) gScreenWidth * gScreenHeight]();
        gbHasSavedFrame = false;
    }

    // The present state is asked of VideoOutput, not taken from gbIsFullscreen. The window's size
    // is passed in both directions. The output sizes and gpFrameBuffer are left alone here;
    // followWindowSizeChange updates them in a later present, once VideoOutput reports a new size.
    void toggleFullscreen() noexcept {
        const bool bFullscreen = !VideoOutput::isFullscreen();
        OutputLayout windowLayout = {};
        computeOutputLayout(currentOutputSettings(false), gDesktopWidth, gDesktopHeight, windowLayout);
        VideoOutput::setFullscreen(bFullscreen, windowLayout.outputWidth, windowLayout.outputHeight);
        gbIsFullscreen = bFullscreen;
        forgetScaledFrame();
    }

    // The window's new size: the frame is laid out in it afresh (and stays where it was drawn)
    static void followWindowSizeChange() noexcept {
        uint32_t outputW = 0;
        uint32_t outputH = 0;

        if (!VideoOutput::takeWindowSizeChange(outputW, outputH))
            return;

        forgetScaledFrame();    // A new window surface may start black

        OutputLayout layout = {};

        // A framebuffer larger than the window still gives a usable layout. An invalid render
        // scale gives none, so the former sizes and rectangle stay.
        if (computeLayoutInOutput(currentOutputSettings(gbIsFullscreen), outputW, outputH, layout) ==
            OutputLayoutError::INVALID_RENDER_SCALE)
            return;

        gVideoOutputWidth = outputW;
        gVideoOutputHeight = outputH;
        gbIsFullscreen = VideoOutput::isFullscreen();
        // The pointer is renewed before present goes on to the screenshot and the scaling, which
        // both read it.
        gpFrameBuffer = VideoOutput::setOutputRect(outputRectOf(layout));
    }

    // The framebuffer pointer is dropped before VideoOutput, its owner, shuts down, so nothing
    // here still points to it. gNumFramesEnded is not reset, so frame numbers go on rising if init
    // is called again.
    void shutdown() noexcept {
        forgetScaledFrame();
        delete[] gpSavedFrameBuffer;
        gpSavedFrameBuffer = nullptr;
        gbHasSavedFrame = false;
        gpFrameBuffer = nullptr;
        VideoOutput::shutdown();
        gbIsFullscreen = false;
        gScreenWidth = 0;
        gScreenHeight = 0;
        gVideoOutputWidth = 0;
        gVideoOutputHeight = 0;
    }

    void clearScreen(const uint8_t r, const uint8_t g, const uint8_t b) noexcept {
        // Packs to 0x00RRGGBB: red 255, green 128 and blue 0 give 0x00FF8000.
        const uint32_t color = ((uint32_t) r << 16) | ((uint32_t) g << 8) | (uint32_t) b;
        const uint32_t numPixels = gScreenWidth * gScreenHeight;
        uint32_t* pDst = gpFrameBuffer;
        // Rounded down to a multiple of 16, so that the blocks never write past the end. The loop
        // after them fills what is left; at 320 x 200 the 64000 pixels are exactly 4000 blocks.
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

    // The two buffers must not overlap, and each holds width * height pixels. At 320 x 200, the
    // pixel at x = 3, y = 2 is read from 2 * 320 + 3 = 643 and written to 3 * 200 + 2 = 602.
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

            // Reads run along a row while writes jump a whole column of 'height' pixels each time.
            // The last width % 8 pixels of the row are left to the next loop.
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

    // Has to run before present, which may truncate the pixels in place and then replaces
    // gpFrameBuffer.
    void saveFrameBuffer() noexcept {
        transposeToColumnMajor(gpFrameBuffer, gpSavedFrameBuffer, gScreenWidth, gScreenHeight);
        gbHasSavedFrame = true;
    }

    bool hasSavedFrame() noexcept {
        return gbHasSavedFrame && gpSavedFrameBuffer;
    }

    // Works in place. White 0x00FFFFFF becomes 0x00F8F8F8, and a second pass changes nothing,
    // since the dropped bits are already 0.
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

    static void writeRequestedScreenshot() noexcept {
        if (gScreenshotPath.empty())
            return;

        // What the screen shows: with the 16-bit simulation, the truncated colours
        bool bWritten = false;

        if (Config::gbSimulate16BitFramebuffer) {
            try {
                // Truncates a copy, so that taking a screenshot leaves the framebuffer's full
                // colours as they were. The allocation can throw, which then counts as a failed
                // screenshot.
                std::vector<uint32_t> pixels(gpFrameBuffer, gpFrameBuffer + (size_t) gScreenWidth * gScreenHeight);
                do16BitFramebufferSimulation(pixels.data(), (uint32_t) pixels.size());
                bWritten = PngWriter::
                    writeRgb(gScreenshotPath.c_str(), gScreenWidth, gScreenHeight, pixels.data(), gScreenWidth);
            } catch (...) {
                bWritten = false;
            }
        } else {
            bWritten = writeFrameBufferPng(gScreenshotPath.c_str());
        }

        gScreenshotOutcome = bWritten ? ScreenshotOutcome::WRITTEN : ScreenshotOutcome::FAILED;
        // Swapping needs no memory and cannot throw. The clear is needed after it: the swap brings
        // back an older path, which would otherwise be taken for a new request at the next
        // present.
        gScreenshotDonePath.swap(gScreenshotPath);
        gScreenshotPath.clear();
    }

    // Stores the path and writes nothing yet. A second request before the next present replaces
    // the first, and an empty path asks for nothing.
    void requestScreenshot(const std::string& filePath) noexcept {
        try {
            gScreenshotPath = filePath;
        } catch (...) {
            gScreenshotPath.clear();
        }
    }

    ScreenshotOutcome takeScreenshotOutcome(std::string& filePathOut) noexcept {
        const ScreenshotOutcome outcome = gScreenshotOutcome;
        gScreenshotOutcome = ScreenshotOutcome::NONE;

        // The caller's string is left untouched when there is nothing to report.
        if (outcome != ScreenshotOutcome::NONE) {
            filePathOut.swap(gScreenshotDonePath);
        }

        return outcome;
    }

    void present() noexcept {
        // First, because a resize can replace both the framebuffer pointer and the target. The
        // screenshot follows while gpFrameBuffer still holds this frame, which is not assured
        // after VideoOutput::present.
        followWindowSizeChange();
        writeRequestedScreenshot();
        VideoOutput::CopyTarget target = {};

        if (VideoOutput::getCopyTarget(target)) {
            // With the simulation on, the mask is 0x00F8F8F8. Handing it to the scaler leaves the
            // framebuffer itself unchanged on this path.
            const uint32_t mask = Config::gbSimulate16BitFramebuffer ? truncateFramebufferColorTo16Bit(0xFFFFFFFFu)
                                                                     : 0xFFFFFFFFu;
            const FrameScaler::Target scaled = {
                target.pPixels, target.pitch, target.width, target.height, target.rectWidth, target.rectHeight,
            };

            if (!isFrameInWindowAlready(target, mask)) {
                FrameScaler::scale(gpFrameBuffer, gScreenWidth, gScreenHeight, scaled, target.bSharp, mask);
            }
        } else if (Config::gbSimulate16BitFramebuffer) {

            // With no target to scale into, the truncation is done in the framebuffer itself, so
            // the low bits of this frame are lost for good.
            forRowBands(gScreenHeight, [](const uint32_t firstRow, const uint32_t endRow) noexcept {
                do16BitFramebufferSimulation(
                    gpFrameBuffer + (size_t) firstRow * gScreenWidth, (endRow - firstRow) * gScreenWidth);
            });
        }

        // Later drawing goes to the buffer returned here, which may be another one.
        gpFrameBuffer = VideoOutput::present();
    }

    // Saving comes first, while gpFrameBuffer still has the finished frame in full colours. The
    // frame is counted even when it is neither saved nor presented.
    void endFrame(const bool bPresent, const bool bSaveFrameBuffer) noexcept {
        if (bSaveFrameBuffer) {
            saveFrameBuffer();
        }

        if (bPresent) {
            present();
        }

        // Nothing more is drawn until the next frame
        DrawThreads::endFrame();
        ++gNumFramesEnded;
    }

    void touchFrameBuffer() noexcept {
        constexpr size_t PIXELS_PER_PAGE = 4096 / sizeof(uint32_t);
        // Volatile, because the compiler could otherwise drop a store of a value just read from
        // the same place, and no page would be written.
        volatile uint32_t* const pPixels = gpFrameBuffer;

        if (!pPixels)
            return;

        const size_t numPixels = (size_t) gScreenWidth * gScreenHeight;

        // One pixel in 1024 is enough to touch each 4096 bytes: 63 writes for the 64000 pixels at
        // render scale 1.
        for (size_t i = 0; i < numPixels; i += PIXELS_PER_PAGE) {
            pPixels[i] = pPixels[i];
        }
    }

    bool writeFrameBufferPng(const char* const pFilePath) noexcept {
        // The pointer is null before init and after shutdown. The colours are written as they
        // stand, without the 16-bit mask; writeRequestedScreenshot applies that on its own copy.
        if (!gpFrameBuffer)
            return false;

        return PngWriter::writeRgb(pFilePath, gScreenWidth, gScreenHeight, gpFrameBuffer, gScreenWidth);
    }
}
