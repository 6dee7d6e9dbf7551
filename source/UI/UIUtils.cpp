// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/UIUtils.h"

#include "UI/GameLoop.h"
#include "Base/ZorvRez.h"
#include "GFX/Blit.h"
#include "GFX/CelImages.h"
#include "GFX/KeptPixels.h"
#include "Renderer/Renderer.h"
#include "GFX/Video.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Draws sprites, text and backdrops given in reference coordinates into the framebuffer. Sprites
// and text end in planUISprite, which scales an image into a blit, and the drawUISprite overload
// that runs the blit and marks the rows it wrote. Text is laid out by one walker shared by
// printing and measuring, so widths match what is drawn. Backdrops plan their blit directly and
// keep a copy of the finished screen, reused while nothing it depends on has changed. This font
// pointer must be set before digits, '%' or '-' can appear; while it is null they advance the pen
// as blanks.
const CelImageArray* gpBigNumFont;

namespace UIUtils {
    // Glyph numbers: the big-number font holds the digits, then '%' and '-'; the letter font holds 'A' to 'Z',
    // 'a' to 'z', then '.' and '!'
    static constexpr uint32_t BIGNUM_PERCENT = 10;
    static constexpr uint32_t BIGNUM_MINUS = 11;
    static constexpr uint32_t CHARSET_FIRST_LOWER = 26;
    static constexpr uint32_t CHARSET_PERIOD = 52;
    static constexpr uint32_t CHARSET_EXCLAMATION = 53;

    // Where the glyph of a character is: which font, which image, how far below the pen's y
    struct GlyphRef {
        bool bLetterFont;
        uint32_t index;
        int32_t yOffset;
    };

    // Maps a character to its font and image: 'C' gives letter image 2, 'c' gives 26 + 2 = 28, set
    // 3 lower. When it returns false, glyph has not been written, so callers may read it only
    // after true.
    static bool findGlyph(const char c, GlyphRef& glyph) noexcept {
        if (c >= '0' && c <= '9') {
            glyph = { false, (uint32_t) (c - '0'), 0 };
        } else if (c == '%') {
            glyph = { false, BIGNUM_PERCENT, 0 };
        } else if (c == '-') {
            glyph = { false, BIGNUM_MINUS, 0 };
        } else if (c >= 'A' && c <= 'Z') {
            glyph = { true, (uint32_t) (c - 'A'), 0 };
        } else if (c >= 'a' && c <= 'z') {
            glyph = { true, CHARSET_FIRST_LOWER + (uint32_t) (c - 'a'), LOWER_CASE_Y_OFFSET };
        } else if (c == '.') {
            glyph = { true, CHARSET_PERIOD, LOWER_CASE_Y_OFFSET };
        } else if (c == '!') {
            glyph = { true, CHARSET_EXCLAMATION, LOWER_CASE_Y_OFFSET };
        } else {
            return false;
        }

        return true;
    }

    // Stops at the first character found in the letter font. Text of digits, '%', '-' and blanks
    // returns false, which lets callers skip loading that font.
    static bool needsLetterFont(const char* pStr) noexcept {
        for (; *pStr; ++pStr) {
            GlyphRef glyph;

            if (findGlyph(*pStr, glyph) && glyph.bLetterFont)
                return true;
        }

        return false;
    }

    static const CelImageArray& loadLetterFont() noexcept {
        return CelImages::loadImages(rCHARSET, CelLoadFlagBits::MASKED);
    }

    // The image of a character's glyph, or null for a character without one (or one the disc's font lacks)
    static const CelImage*
        getGlyphImage(const char c, const CelImageArray* const pLetterFont, int32_t& yOffset) noexcept {
        GlyphRef glyph;

        if (!findGlyph(c, glyph))
            return nullptr;

        const CelImageArray* const pFont = (glyph.bLetterFont) ? pLetterFont : gpBigNumFont;

        // Covers a font that was not loaded as well as one with too few images. yOffset is left
        // untouched on this path.
        if ((!pFont) || (!pFont->pImages) || (glyph.index >= pFont->numImages))
            return nullptr;

        yOffset = glyph.yOffset;
        return &pFont->getImage(glyph.index);
    }

    // Walks a string as the big font lays it out, calling 'drawGlyph(image, x, y)' for each drawn glyph;
    // returns the pen's advance
    template <class DrawGlyphFunc>
    static uint32_t layOutBigString(
        const char* pStr,
        const CelImageArray* const pLetterFont,
        const DrawGlyphFunc& drawGlyph) noexcept {
        uint32_t penX = 0;

        for (; *pStr; ++pStr) {
            int32_t yOffset = 0;
            const CelImage* const pImage = getGlyphImage(*pStr, pLetterFont, yOffset);

            if (!pImage) {
                penX += BLANK_WIDTH;
                continue;
            }

            drawGlyph(*pImage, penX, yOffset);
            // Each glyph adds a one-pixel gap, the last one too. With digits 8 wide, "1 2"
            // advances 9 + 6 + 9 = 24, so a measured width includes one trailing blank column.
            penX += (uint32_t) pImage->width + 1;
        }

        return penX;
    }
}

bool UIUtils::planUISprite(
    const int32_t x,
    const int32_t y,
    const CelImage& image,
    UISpriteBlit& blit,
    Blit::SpriteRunStore& store) noexcept {
    const float scale = Renderer::gScaleFactor;
    const float dstW = (float) image.width * scale;
    const float dstH = (float) image.height * scale;

    // An image without pixels or with no scaled size is refused before any planning, so blit must
    // not be drawn after false.
    if ((dstW <= 0.0f) || (dstH <= 0.0f) || (!image.pPixels))
        return false;

    return Blit::planSpriteBlit(blit, store, Renderer::getScreenImageBlitArgs(image, x, y));
}

namespace {
    // One flag per framebuffer row, indexed from the top. Empty means no watch is running, and
    // drawUISprite then skips the marking.
    std::vector<uint8_t> gbWatchedRowsDrawn;
}

void UIUtils::drawUISprite(const int32_t x, const int32_t y, const CelImage& image) noexcept {
    UISpriteBlit blit;

    if (!planUISprite(x, y, image, blit, Blit::Detail::threadRunStore()))
        return;

    blit.draw();

    if (!gbWatchedRowsDrawn.empty()) {
        int64_t x0, x1, y0, y1;
        blit.getDrawnArea(x0, x1, y0, y1);
        // The drawn area is clamped to the watched rows before indexing. With 10 rows watched, an
        // area from -3 up to 12 marks rows 0 to 9; one wholly outside leaves y0 >= y1 and marks
        // nothing.
        y0 = std::max<int64_t>(y0, 0);
        y1 = std::min<int64_t>(y1, (int64_t) gbWatchedRowsDrawn.size());

        for (int64_t row = y0; row < y1; ++row) {
            gbWatchedRowsDrawn[(size_t) row] = true;
        }
    }
}

void UIUtils::watchDrawnRows(const uint32_t numRows) noexcept {
    // Assigning replaces the old flags as well as the size, and zero rows ends the watch.
    gbWatchedRowsDrawn.assign(numRows, false);
}

bool UIUtils::isRowDrawnOver(const uint32_t row) noexcept {
    // The size test must come first, as it guards the index. With no watch running every row
    // counts as drawn over, so a caller redraws rather than relying on stale pixels.
    return (row >= gbWatchedRowsDrawn.size()) || gbWatchedRowsDrawn[row];
}

void UIUtils::drawUISprite(const int32_t x, const int32_t y, const uint32_t resourceNum) noexcept {
    drawUISprite(x, y, CelImages::loadImage(resourceNum, CelLoadFlagBits::NONE));
}

void UIUtils::drawMaskedUISprite(const int32_t x, const int32_t y, const uint32_t resourceNum) noexcept {
    drawUISprite(x, y, CelImages::loadImage(resourceNum, CelLoadFlagBits::MASKED));
}

void UIUtils::drawUISprite(
    const int32_t x,
    const int32_t y,
    const CelImageArray& images,
    const uint32_t index) noexcept {
    if ((images.pImages) && (index < images.numImages)) {
        drawUISprite(x, y, images.getImage(index));
    }
}

namespace {
    // Everything the last kept backdrop's pixels depend on
    struct BackdropLook {
        const CelImage* pImage;
        const uint16_t* pPixels;
        uint32_t imageGeneration;
        float scaleFactor;
        uint32_t screenWidth;
        uint32_t screenHeight;

        // Compares every member, the pointers by address and the scale exactly, so a new member
        // takes part in the match automatically.
        bool operator==(const BackdropLook&) const noexcept = default;
    };

    // Set only right after gKeptBackdrop has taken a copy, and not cleared when that copy is
    // forgotten. A matching look is therefore not enough on its own; restore() must succeed too.
    BackdropLook gBackdropLook;
    KeptPixels gKeptBackdrop;
}

void UIUtils::drawBackdrop(const uint32_t resourceNum) noexcept {
    const CelImage& image = CelImages::loadImage(resourceNum, CelLoadFlagBits::NONE);
    const BackdropLook look = {
        &image,
        image.pPixels,
        CelImages::getGeneration(),
        Renderer::gScaleFactor,
        Video::gScreenWidth,
        Video::gScreenHeight,
    };

    if ((look == gBackdropLook) && gKeptBackdrop.restore())
        return;

    gKeptBackdrop.forget();
    UISpriteBlit blit;

    if (!planUISprite(0, 0, image, blit, Blit::Detail::threadRunStore()))
        return;

    blit.draw();

    // keep() takes the whole screen, so an image leaving gaps would have pixels of an earlier
    // frame stored with it. Such an image is drawn anew on each call.
    if (blit.coversWhole(0, Video::gScreenWidth, 0, Video::gScreenHeight)) {
        const KeptPixels::Rect screen = { 0, 0, Video::gScreenWidth, Video::gScreenHeight };
        gKeptBackdrop.keep(&screen, 1);
        gBackdropLook = look;
    }
}

void UIUtils::drawPlaque(const uint32_t resourceNum) noexcept {
    const CelImage& image = CelImages::loadImage(resourceNum, CelLoadFlagBits::NONE);
    // 160 is the middle of the 320-wide reference space. The half width rounds down: an image 101
    // wide starts at 160 - 50 = 110.
    drawUISprite(160 - (int32_t) (image.width / 2), PLAQUE_Y, image);
}

void UIUtils::printBigFont(const int32_t x, const int32_t y, const char* const pStr) noexcept {
    // The font stays null for text without letters, which is harmless because no glyph of such
    // text refers to it.
    const CelImageArray* const pLetterFont = (needsLetterFont(pStr)) ? &loadLetterFont() : nullptr;

    layOutBigString(pStr, pLetterFont, [=](const CelImage& image, const uint32_t penX, const int32_t yOffset) noexcept {
        drawUISprite(x + (int32_t) penX, y + yOffset, image);
    });
}

void UIUtils::printBigFontCenter(const int32_t x, const int32_t y, const char* const pStr) noexcept {
    printBigFont(x - (int32_t) (getBigStringWidth(pStr) / 2), y, pStr);
}

uint32_t UIUtils::getBigStringWidth(const char* const pStr) noexcept {
    const bool bNeedsLetterFont = needsLetterFont(pStr);
    // This lookup has to precede loadLetterFont, since afterwards the font would always seem to
    // have been there already.
    const CelImageArray* const pCachedLetterFont = CelImages::getImages(rCHARSET);
    const bool bLoadLetterFont = (bNeedsLetterFont) && ((!pCachedLetterFont) || (!pCachedLetterFont->pImages));
    const CelImageArray* const pLetterFont = (bNeedsLetterFont) ? &loadLetterFont() : nullptr;
    const uint32_t width = layOutBigString(pStr, pLetterFont, [](const CelImage&, uint32_t, int32_t) noexcept {});

    // Only a font this call loaded itself is released, so measuring does not take away one that
    // was already loaded. The release waits until the layout has finished reading image widths.
    if (bLoadLetterFont) {
        CelImages::releaseImages(rCHARSET);
    }

    return width;
}

void UIUtils::printNumber(int32_t x, const int32_t y, const uint32_t value, const uint32_t flags) noexcept {
    // Ample room: a 32-bit value has at most 10 digits, so with '%' and the terminator 12 bytes
    // are used.
    char text[40];
    std::snprintf(text, sizeof(text), "%u", value);

    if (flags & PNFLAGS_PERCENT) {
        std::strcat(text, "%");
    }

    // The width is taken after '%' is appended, so the sign counts towards the alignment. For a
    // text 41 wide, centring moves x left by 20 and right alignment by 41.
    if (flags & PNFLAGS_CENTER) {
        x -= (int32_t) (getBigStringWidth(text) / 2);
    } else if (flags & PNFLAGS_RIGHT) {
        x -= (int32_t) getBigStringWidth(text);
    }

    printBigFont(x, y, text);
}

void UIUtils::drawPerformanceCounter(const int32_t x, const int32_t y) noexcept {
    char text[64];

    if (gPerfCounterMode == PerfCounterMode::FPS) {
        // Without a measured average there is nothing to show, and the division below would have a
        // zero divisor.
        if (gPerfCounterAverageUSec == 0)
            return;

        // Converts microseconds per frame to frames per second: 16666 gives 1 / 0.016666, printed
        // as "60.002400 FPS".
        const double fps = 1.0 / ((double) gPerfCounterAverageUSec / 1000000.0);
        std::snprintf(text, sizeof(text), "%f FPS", fps);
    } else if (gPerfCounterMode == PerfCounterMode::USEC) {
        std::snprintf(text, sizeof(text), "%" PRIu64 " USEC", gPerfCounterAverageUSec);
    } else {
        return;
    }

    printBigFont(x, y, text);
}
