// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "GFX/Blit.h"

#include <cstdint>

struct CelImage;
struct CelImageArray;

// The big-number font (resource 134, one image per glyph), loaded at start-up and kept for the whole run
extern const CelImageArray* gpBigNumFont;

// The drawing kit of every screen. Positions are in the console's 320 x 200 reference space and scaled to the
// framebuffer here. Glyphs and images missing from an array read from the disc are never drawn: a missing glyph
// advances the pen like a blank.
namespace UIUtils {
    // printNumber flags
    static constexpr uint32_t PNFLAGS_PERCENT = 1;    // A '%' follows the number
    static constexpr uint32_t PNFLAGS_CENTER = 2;     // x is the middle of the text (wins over PNFLAGS_RIGHT)
    static constexpr uint32_t PNFLAGS_RIGHT = 4;      // x is the right edge of the text

    // Pen advance of a character that has no glyph (a blank, for instance)
    static constexpr uint32_t BLANK_WIDTH = 6;

    // Lower-case letters, '.' and '!' sit this much lower than capitals and digits
    static constexpr int32_t LOWER_CASE_Y_OFFSET = 3;

    // Y of the top of every plaque, which is centred horizontally
    static constexpr int32_t PLAQUE_Y = 80;

    void drawUISprite(int32_t x, int32_t y, const CelImage& image) noexcept;

    // The blit drawUISprite draws an image with, planned with its bookkeeping in 'store': false when it
    // draws nothing
    using UISpriteBlit = Blit::SpriteBlit<Blit::BCF_ALPHA_TEST | Blit::BCF_H_CLIP | Blit::BCF_V_CLIP, uint16_t>;
    bool planUISprite(
        int32_t x,
        int32_t y,
        const CelImage& image,
        UISpriteBlit& blit,
        Blit::SpriteRunStore& store) noexcept;
    void drawUISprite(int32_t x, int32_t y, uint32_t resourceNum) noexcept;          // First image, no load flags
    void drawMaskedUISprite(int32_t x, int32_t y, uint32_t resourceNum) noexcept;    // First image, masked

    // Image 'index' of an array, or nothing when the array does not have it
    void drawUISprite(int32_t x, int32_t y, const CelImageArray& images, uint32_t index) noexcept;

    void drawPlaque(uint32_t resourceNum) noexcept;

    // From now on, marks which of the framebuffer's rows 0 ... numRows - 1 UI sprites write (a new watch
    // starts clear): a drawing left in the framebuffer learns which of its rows were drawn over since
    void watchDrawnRows(uint32_t numRows) noexcept;
    bool isRowDrawnOver(uint32_t row) noexcept;    // Always true past the rows watched

    // The first image of a resource at (0, 0), filling the screen (a title page, a menu's background).
    // An image that covers the whole screen with opaque pixels is kept as drawn, and while the image and
    // the screen's size stay the same it is copied back instead of being drawn again.
    void drawBackdrop(uint32_t resourceNum) noexcept;

    void printBigFont(int32_t x, int32_t y, const char* pStr) noexcept;
    void printBigFontCenter(int32_t x, int32_t y, const char* pStr) noexcept;
    uint32_t getBigStringWidth(const char* pStr) noexcept;
    void printNumber(int32_t x, int32_t y, uint32_t value, uint32_t flags) noexcept;

    // The frame-time overlay ("60.000000 FPS" or "16666 USEC") as the screen loop's counter mode asks
    void drawPerformanceCounter(int32_t x, int32_t y) noexcept;
}
