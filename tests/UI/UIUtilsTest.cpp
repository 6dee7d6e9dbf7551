// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/DemoInterfaceData.h"

#include "discwriter/CelEncoder.h"
#include "discwriter/RezFileWriter.h"
#include "UI/GameLoop.h"
#include "Base/ZorvRez.h"
#include "GFX/CelImages.h"
#include "GFX/Video.h"
#include "UI/UIUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using TestSupport::FrameBufferScope;

namespace {
    // Checks the drawing of text, numbers, sprites, plaques, the performance counter and backdrops
    // by looking at the pixels of whole framebuffers. Mostly a picture made by the function under
    // test is compared with one built from simpler calls or from colours worked out in the test.
    // render() gives each picture its own framebuffer on the same background, so any difference
    // comes from the drawing. The fixture's interface data serves most tests, while the short font
    // test builds its own resources.
    constexpr uint32_t BACKGROUND = 0x00123456;

    // The framebuffer after 'draw' on a plain background at the given render scale
    std::vector<uint32_t> render(const uint32_t scale, const std::function<void()>& draw) {
        // The return copies the pixels out before the scope ends, so results of several calls can
        // be held and compared side by side.
        FrameBufferScope fb(scale, 0, BACKGROUND);
        draw();
        return fb.pixels;
    }

    const CelImageArray& letterFont() {
        return CelImages::loadImages(rCHARSET, CelLoadFlagBits::MASKED);
    }

    uint32_t glyphAdvance(const CelImageArray& font, const uint32_t index) {
        // The pen leaves one pixel between glyphs: an image 5 wide moves it by 6.
        return (uint32_t) font.getImage(index).width + 1;
    }

    class UIUtilsTest : public ::testing::Test {
    protected:
        DemoInterfaceData mData;
    };
}

// Glyph by glyph: the font and image each character takes, and the pen's step after it
TEST_F(UIUtilsTest, BigStringWidthAddsGlyphWidthsAndBlanks) {
    const CelImageArray& numbers = *gpBigNumFont;
    const CelImageArray& letters = letterFont();

    // In the number font images 0 to 9 are the digits, 10 is '%' and 11 is '-'. In the letter font
    // 0 to 25 are the capitals, 26 to 51 the lower-case letters, 52 is '.' and 53 is '!'. A
    // character in neither font, such as '#', counts as a blank.
    const struct {
        const char* pText;
        uint32_t expected;
    } CASES[] = {
        { "", 0 },
        { " ", UIUtils::BLANK_WIDTH },
        { "#", UIUtils::BLANK_WIDTH },
        { "7", glyphAdvance(numbers, 7) },
        { "42%", glyphAdvance(numbers, 4) + glyphAdvance(numbers, 2) + glyphAdvance(numbers, 10) },
        { "-1", glyphAdvance(numbers, 11) + glyphAdvance(numbers, 1) },
        { "Zz", glyphAdvance(letters, 25) + glyphAdvance(letters, 51) },
        { "A b.!",
          glyphAdvance(letters, 0) + UIUtils::BLANK_WIDTH + glyphAdvance(letters, 27) + glyphAdvance(letters, 52) +
              glyphAdvance(letters, 53) },
    };

    for (const auto& c : CASES) {
        EXPECT_EQ(UIUtils::getBigStringWidth(c.pText), c.expected) << '"' << c.pText << '"';
    }
}

// Capitals and digits hang from the pen's y, lower-case letters, '.' and '!' 3 pixels lower
TEST_F(UIUtilsTest, GlyphsSitOnTheirLines) {
    const CelImageArray& numbers = *gpBigNumFont;
    const CelImageArray& letters = letterFont();

    struct Glyph {
        // Null stands for a blank, whose index and dy are not used.
        const CelImageArray* pFont;
        uint32_t index;
        int32_t dy;
    };

    const struct {
        const char* pText;
        std::vector<Glyph> glyphs;
    } CASES[] = {
        { "Aa", { { &letters, 0, 0 }, { &letters, 26, 3 } } },
        { "5!", { { &numbers, 5, 0 }, { &letters, 53, 3 } } },
        { "x.Y", { { &letters, 49, 3 }, { &letters, 52, 3 }, { &letters, 24, 0 } } },
        { "9 %", { { &numbers, 9, 0 }, { nullptr, 0, 0 }, { &numbers, 10, 0 } } },
    };

    for (const uint32_t scale : { 1u, 3u }) {
        for (const auto& c : CASES) {
            SCOPED_TRACE(std::string(c.pText) + " at scale " + std::to_string(scale));
            const auto actual = render(scale, [&] { UIUtils::printBigFont(20, 30, c.pText); });
            // Repeats the layout by hand with one sprite per glyph. Positions stay in reference
            // pixels at both scales, as drawUISprite() multiplies them by the render scale: the
            // pen's start at 20, 30 is framebuffer pixel 60, 90 at scale 3.
            const auto expected = render(scale, [&] {
                int32_t x = 20;

                for (const Glyph& glyph : c.glyphs) {
                    if (!glyph.pFont) {
                        x += UIUtils::BLANK_WIDTH;
                        continue;
                    }

                    UIUtils::drawUISprite(x, 30 + glyph.dy, glyph.pFont->getImage(glyph.index));
                    x += (int32_t) glyphAdvance(*glyph.pFont, glyph.index);
                }
            });

            EXPECT_EQ(actual, expected);
        }
    }
}

TEST_F(UIUtilsTest, PrintNumberPlacesTheTextByItsFlags) {
    using namespace UIUtils;

    // The percent sign counts towards the width that is aligned. With both PNFLAGS_CENTER and
    // PNFLAGS_RIGHT set, centring wins, so the text starts half its width left of x. The largest
    // 32-bit value shows that the number is printed as unsigned.
    const struct {
        uint32_t value;
        uint32_t flags;
        int32_t x;
        const char* pText;
        int32_t left;    // Where the text must start, from the width of pText
    } CASES[] = {
        { 42, PNFLAGS_PERCENT | PNFLAGS_RIGHT, 100, "42%", 100 - (int32_t) getBigStringWidth("42%") },
        { 42, PNFLAGS_RIGHT, 100, "42", 100 - (int32_t) getBigStringWidth("42") },
        { 42, PNFLAGS_CENTER | PNFLAGS_RIGHT, 100, "42", 100 - (int32_t) (getBigStringWidth("42") / 2) },
        { 7, 0, 30, "7", 30 },
        { 4294967295u,
          PNFLAGS_CENTER | PNFLAGS_PERCENT,
          160,
          "4294967295%",
          160 - (int32_t) (getBigStringWidth("4294967295%") / 2) },
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pText);
        const auto actual = render(1, [&] { printNumber(c.x, 10, c.value, c.flags); });
        const auto expected = render(1, [&] { printBigFont(c.left, 10, c.pText); });
        EXPECT_EQ(actual, expected);
    }

    // Right-aligned text ends just left of x, whatever its length
    for (const uint32_t value : { 0u, 42u, 100u, 200u }) {
        const PixelBox box = findChangedPixels(
            render(1, [&] { printNumber(100, 10, value, PNFLAGS_PERCENT | PNFLAGS_RIGHT); }), render(1, [] {}), 320);
        // x1 is the last changed column, not the one after it. The width includes the one-pixel
        // gap after the final glyph, so the last column drawn can be 98 at most.
        EXPECT_LT(box.x1, 100) << value;
        EXPECT_GE(box.x1, 100 - 4) << value;
        // Each of these texts ends in the same '%', so its last column must match that of "5%",
        // however many digits come before.
        EXPECT_EQ(
            box.x1,
            findChangedPixels(
                render(1, [] { printNumber(100, 10, 5, PNFLAGS_PERCENT | PNFLAGS_RIGHT); }), render(1, [] {}), 320)
                .x1)
            << value;
    }
}

// Nearest-pixel scaling, transparency and clipping of a 16 x 16 image whose every texel has its own colour
TEST_F(UIUtilsTest, SpritesScaleAndClipToTheFramebuffer) {
    std::vector<uint16_t> texels(256);

    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            // The column goes into bits 10 to 14, the row into bits 5 to 9 and a constant 1 into
            // the low five, so no two opaque texels are equal. Column 2 of row 5 is 0x88A1. A
            // texel of 0 is transparent.
            texels[y * 16 + x] = (x == 3) ? 0
                                          : (uint16_t) (0x8000 | (x << 10) | (y << 5) | 1);    // Column 3 transparent
        }
    }

    CelImage image;
    image.width = 16;
    image.height = 16;
    image.pPixels = texels.data();

    // At scale 2 and position 310, 190 the screen has room for source columns and rows 0 to 9
    // only. An image 16 wide placed at -17 ends one pixel before the screen begins.
    const struct {
        uint32_t scale;
        int32_t x, y;
    } CASES[] = {
        { 1, 10, 20 },   { 2, 10, 20 }, { 3, 100, 150 }, { 1, -10, 5 },    // Only source columns 10 on show
        { 2, 310, 190 },                                                   // Clipped at the right and bottom
        { 1, 0, 200 },                                                     // Below the bottom: nothing
        { 2, -17, 0 },                                                     // Left of the screen: nothing
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        const auto frame = render(c.scale, [&] { UIUtils::drawUISprite(c.x, c.y, image); });
        const int32_t s = (int32_t) c.scale;
        const int32_t w = 320 * s;

        for (int32_t py = 0; py < 200 * s; ++py) {
            for (int32_t px = 0; px < w; ++px) {
                const int32_t tx = (px - c.x * s) / s;
                const int32_t ty = (py - c.y * s) / s;
                // The left and top edges are tested on the pixel itself because integer division
                // rounds towards zero. At scale 3 with x 100, pixel 299 gives (299 - 300) / 3 = 0,
                // which would pass for source column 0.
                const bool bInside = (px >= c.x * s) && (py >= c.y * s) && (tx < 16) && (ty < 16);
                uint32_t expected = BACKGROUND;

                if (bInside && (tx != 3)) {
                    const uint16_t t = texels[(size_t) (ty * 16 + tx)];
                    // Each 5-bit component becomes the high bits of an 8-bit one, with three zero
                    // bits below. Texel 0x88A1, with components 2, 5 and 1, gives 0x00102808.
                    expected = ((uint32_t) ((t >> 10) & 31) << 19) | ((uint32_t) ((t >> 5) & 31) << 11) |
                        ((uint32_t) (t & 31) << 3);
                }

                // Stops at the first wrong pixel, as a misplaced sprite would otherwise report a
                // failure for every pixel it touches.
                ASSERT_EQ(frame[(size_t) (py * w + px)], expected) << "pixel " << px << ", " << py;
            }
        }
    }

    // The texels belong to the vector, so the image lets go of them before it is destroyed.
    image.pPixels = nullptr;
}

TEST_F(UIUtilsTest, PlaquesAreCentredAt80) {
    for (const uint32_t plaque : { (uint32_t) rPAUSED, (uint32_t) rLOADING }) {
        for (const uint32_t scale : { 1u, 3u }) {
            const PixelBox box = findChangedPixels(
                render(scale, [&] { UIUtils::drawPlaque(plaque); }), render(scale, [] {}), 320 * scale);
            const CelImage& image = CelImages::loadImage(plaque, CelLoadFlagBits::NONE);
            // Transparent margins change no pixels, so the box of changed pixels starts at the
            // image's first opaque column and row rather than at its corner.
            const PixelBox opaque = findOpaquePixels(image);
            ASSERT_FALSE(box.isEmpty());
            EXPECT_EQ(box.x0, (int32_t) ((160 - image.width / 2 + opaque.x0) * scale)) << plaque;
            EXPECT_EQ(box.y0, (int32_t) ((80 + opaque.y0) * scale)) << plaque;
            // As x1 is inclusive, x0 + x1 + 1 is twice the centre of the box, and 320 * scale is
            // twice the centre of the screen. The allowed 2 * scale therefore lets the plaque sit
            // one reference pixel off centre.
            EXPECT_LE(std::abs((box.x0 + box.x1 + 1) - (int32_t) (320 * scale)), (int32_t) (2 * scale))
                << "centred: " << plaque;
        }
    }
}

TEST_F(UIUtilsTest, PerformanceOverlayShowsTheCounterInItsMode) {
    // These are globals that outlive the test, so their values are put back at the end.
    const PerfCounterMode oldMode = gPerfCounterMode;
    const uint64_t oldAverage = gPerfCounterAverageUSec;

    // The rate is 1,000,000 divided by the average: 1,000,000 / 40000 = 25. An average of 0 has no
    // rate, so FPS mode draws nothing, while USEC mode still prints the 0.
    const struct {
        PerfCounterMode mode;
        uint64_t averageUSec;
        const char* pText;    // Null: nothing drawn
    } CASES[] = {
        { PerfCounterMode::NONE, 16667, nullptr },        { PerfCounterMode::FPS, 0, nullptr },
        { PerfCounterMode::FPS, 16667, "59.998800 FPS" }, { PerfCounterMode::FPS, 40000, "25.000000 FPS" },
        { PerfCounterMode::USEC, 16667, "16667 USEC" },   { PerfCounterMode::USEC, 0, "0 USEC" },
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pText ? c.pText : "(nothing)");
        gPerfCounterMode = c.mode;
        gPerfCounterAverageUSec = c.averageUSec;
        const auto actual = render(2, [] { UIUtils::drawPerformanceCounter(0, 0); });
        const auto expected = render(2, [&] {
            if (c.pText) {
                UIUtils::printBigFont(0, 0, c.pText);
            }
        });
        EXPECT_EQ(actual, expected);

        if (c.pText) {
            // Comparing two pictures would also succeed if neither held any text, so this makes
            // sure something was drawn.
            EXPECT_FALSE(findChangedPixels(actual, render(2, [] {}), 640).isEmpty());
        }
    }

    gPerfCounterMode = oldMode;
    gPerfCounterAverageUSec = oldAverage;
}

// Fonts and arrays from a disc that lack images the game asks for: a missing glyph advances like a blank and draws
// nothing, a missing image is not drawn
TEST(UIUtilsShortFonts, MissingGlyphsAdvanceLikeBlanks) {
    using namespace CelEncoder;

    // A solid block of colour 8 rows high, so that drawing a glyph is sure to change pixels.
    const auto glyph = [](const uint32_t w, const uint32_t color) {
        RgbaImage image{ w, 8, std::vector<uint32_t>(w * 8, color) };
        return makeResourceImage(encode(image, { 16, false, true }));
    };

    // Letters 'A' (5 wide) and 'B' (7 wide) only; digits 0 to 9 (4, 5 or 6 wide) without '%' and '-'
    RezFileWriter::Builder rez;
    const uint32_t type = RezFileWriter::makeType("TEST");
    rez.add(rCHARSET, type, makeImageArray({ glyph(5, 0xFFFF0000), glyph(7, 0xFF00FF00) }));
    std::vector<DiscWriter::Bytes> digits;

    for (uint32_t i = 0; i < 10; ++i) {
        // The position in the array is the glyph's index. Digit 5 is 4 + 5 % 3 = 6 wide and
        // advances 7, and digit 0 is 4 wide and advances 5. With ten images, indices 10 and 11 for
        // '%' and '-' lie past the end.
        digits.push_back(glyph(4 + i % 3, 0xFF0000FF));
    }

    rez.add(rBIGNUMB, type, makeImageArray(digits));
    TestSupport::GameDataFolder data(rez.build());
    // No fixture sets the number font here. It can be loaded only once the folder with the
    // resources just built is in place.
    gpBigNumFont = &CelImages::loadImages(rBIGNUMB, CelLoadFlagBits::MASKED);

    const struct {
        const char* pText;
        uint32_t width;
        // A text of present glyphs that must give the same picture. Spaces stand in for missing
        // glyphs in front, because those still move the pen: "z!B" draws its B where "  B" does.
        const char* pSameDrawingAs;
    } CASES[] = {
        { "C", UIUtils::BLANK_WIDTH, "" },        { "AC", 6 + UIUtils::BLANK_WIDTH, "A" },
        { "CA", UIUtils::BLANK_WIDTH + 6, " A" }, { "z!B", 2 * UIUtils::BLANK_WIDTH + 8, "  B" },
        { "5%", 7 + UIUtils::BLANK_WIDTH, "5" },  { "-0", UIUtils::BLANK_WIDTH + 5, " 0" },
    };

    for (const auto& c : CASES) {
        SCOPED_TRACE(c.pText);
        EXPECT_EQ(UIUtils::getBigStringWidth(c.pText), c.width);
        EXPECT_EQ(render(1, [&] { UIUtils::printBigFont(10, 10, c.pText); }), render(1, [&] {
                      UIUtils::printBigFont(10, 10, c.pSameDrawingAs);
                  }));
    }

    // Image 2 of a two-image array is not there to draw
    const CelImageArray& letters = CelImages::loadImages(rCHARSET, CelLoadFlagBits::MASKED);
    EXPECT_EQ(render(1, [&] { UIUtils::drawUISprite(10, 10, letters, 2); }), render(1, [] {}));
    // The last image that does exist changes the picture, so the check before it does not pass
    // merely because this overload draws nothing.
    EXPECT_NE(render(1, [&] { UIUtils::drawUISprite(10, 10, letters, 1); }), render(1, [] {}));

    // The font comes from this test's own data, so the global must not go on pointing to it.
    gpBigNumFont = nullptr;
}

// A backdrop copied back from its last drawing is the image drawn afresh, whatever the framebuffer held; another
// image, another size, or an image that leaves part of the screen uncovered is drawn
TEST_F(UIUtilsTest, KeptBackdropIsTheImageDrawnAfresh) {
    // Repeated steps give the backdrop a chance to be copied, and the others change the image or
    // the size in between. rPAUSED does not cover the screen, so the background must show around
    // it on its second drawing too.
    const struct {
        uint32_t resourceNum;
        uint32_t scale;
    } STEPS[] = {
        { rTITLE, 1 }, { rTITLE, 1 }, { rTITLE, 1 },  { rMAINZORV, 1 }, { rMAINZORV, 1 }, { rTITLE, 1 },
        { rTITLE, 3 }, { rTITLE, 3 }, { rPAUSED, 1 }, { rPAUSED, 1 },   { rTITLE, 1 },
    };

    uint32_t fill = 0x00102030;

    for (const auto& step : STEPS) {
        SCOPED_TRACE("resource " + std::to_string(step.resourceNum) + " at scale " + std::to_string(step.scale));
        // A new background for each step, so pixels wrongly kept from an earlier framebuffer show
        // up in the old colour.
        fill += 0x00050709;
        FrameBufferScope kept(step.scale, 0, fill);
        UIUtils::drawBackdrop(step.resourceNum);
        // Copied before the second framebuffer takes over as the drawing target.
        const std::vector<uint32_t> keptPixels = kept.pixels;

        FrameBufferScope afresh(step.scale, 0, fill);
        UIUtils::drawUISprite(0, 0, step.resourceNum);
        EXPECT_TRUE(keptPixels == afresh.pixels);
    }
}
