// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoArt.h"

#include "DemoSources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace DemoArt {
    uint32_t mix(const uint32_t a, const uint32_t b, int32_t t) noexcept {
        // Keeping t in range keeps each channel between its two inputs, so none can spill into its
        // neighbour. The alpha of both inputs is ignored and the result is opaque.
        t = std::clamp(t, 0, 256);
        uint32_t out = 0xFF000000u;

        for (const int shift : { 16, 8, 0 }) {
            const int32_t ca = (int32_t) ((a >> shift) & 0xFF);
            const int32_t cb = (int32_t) ((b >> shift) & 0xFF);
            // The difference may be negative, hence the signed arithmetic. From 0 to 255 at t =
            // 128 gives 127, and t = 256 gives exactly b.
            out |= (uint32_t) (ca + (cb - ca) * t / 256) << shift;
        }

        return out;
    }

    uint32_t shade(const uint32_t color, const int32_t level) noexcept {
        // Level 256 returns the colour itself, 384 is halfway to white, and 512 or more is white.
        if (level > 256)
            return mix(color, 0xFFFFFFFF, level - 256);

        return mix(0xFF000000, color, level);
    }

    uint32_t hash(uint32_t x, uint32_t y, const uint32_t seed) noexcept {
        // Unsigned overflow wraps by definition, which keeps the result the same on every
        // platform.
        uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u ^ y * 0xC2B2AE3Du;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        return h & 0xFF;
    }

    uint32_t smoothNoise(
        const int32_t x,
        const int32_t y,
        const int32_t cell,
        const int32_t period,
        const uint32_t seed) noexcept {
        // The lattice repeats after this many cells, so the noise tiles at 'period' only when that
        // is a multiple of 'cell': 64 with cell 16 gives 4. 'cell' must be positive.
        const int32_t cells = std::max(1, period / cell);
        // The remainder of a negative number is negative in C++, so the count is added back: with
        // 4 cells, -1 becomes 3.
        const auto wrap = [&](const int32_t v) { return (uint32_t) (((v % cells) + cells) % cells); };
        // Rounds down for negative positions too. At x = -1 and cell 16 this gives cell -1 and
        // fraction 240, where plain division would give cell 0.
        const int32_t cx = (x >= 0) ? x / cell : (x - cell + 1) / cell;
        const int32_t cy = (y >= 0) ? y / cell : (y - cell + 1) / cell;
        const int32_t fx = (x - cx * cell) * 256 / cell;
        const int32_t fy = (y - cy * cell) * 256 / cell;

        const int32_t v00 = (int32_t) hash(wrap(cx), wrap(cy), seed);
        const int32_t v10 = (int32_t) hash(wrap(cx + 1), wrap(cy), seed);
        const int32_t v01 = (int32_t) hash(wrap(cx), wrap(cy + 1), seed);
        const int32_t v11 = (int32_t) hash(wrap(cx + 1), wrap(cy + 1), seed);
        const int32_t top = v00 + (v10 - v00) * fx / 256;
        const int32_t bottom = v01 + (v11 - v01) * fx / 256;
        return (uint32_t) (top + (bottom - top) * fy / 256);
    }

    Image blankImage(const uint32_t width, const uint32_t height, const uint32_t color) {
        return Image{ width, height, std::vector<uint32_t>((size_t) width * height, color) };
    }

    void setPixel(Image& image, const int32_t x, const int32_t y, const uint32_t color) {
        // Clips silently, so the drawing code above it may run over the edges. The sign is tested
        // first because a negative value would turn huge in the unsigned comparison.
        if ((x >= 0) && (y >= 0) && ((uint32_t) x < image.width) && ((uint32_t) y < image.height)) {
            image.pixels[(size_t) y * image.width + (size_t) x] = color;
        }
    }

    void fillRect(
        Image& image,
        const int32_t x,
        const int32_t y,
        const int32_t w,
        const int32_t h,
        const uint32_t color) {
        for (int32_t py = y; py < y + h; ++py) {
            for (int32_t px = x; px < x + w; ++px) {
                setPixel(image, px, py, color);
            }
        }
    }

    Font Font::parse(const std::string& text, const std::string& filePath) {
        std::istringstream in(text);
        Font font;
        std::string line;
        int lineNum = 0;
        char current = 0;
        // Holds the next row to fill, and GLYPH_H means that no glyph is open. Starting there
        // makes a row before the first header an error.
        int row = GLYPH_H;
        const auto fail = [&](const std::string& what) {
            throw DiscWriter::WriterError(filePath + ":" + std::to_string(lineNum) + ": " + what);
        };

        while (std::getline(in, line)) {
            ++lineNum;

            // A '#' starts a comment only between glyphs, since within one it is ink, as in
            // "#...#". Blank lines are skipped in both places.
            if (line.empty() || (line[0] == '#' && row == GLYPH_H))
                continue;

            if (line.rfind("= ", 0) == 0) {
                if (row != GLYPH_H) {
                    fail("glyph has fewer than 7 rows");
                }
                if (line.size() != 3) {
                    fail("a glyph header is '= ' and one character");
                }
                current = line[2];
                row = 0;
                continue;
            }

            if (row >= GLYPH_H) {
                fail("row outside a glyph");
            }
            if ((line.size() != GLYPH_W) || (line.find_first_not_of(".#") != std::string::npos)) {
                fail("a glyph row is 5 characters of '.' and '#'");
            }

            // A second header for the same character overwrites the earlier rows.
            font.mGlyphs[current][(size_t) row++] = line;
        }

        // No header follows the last glyph, so its row count has to be checked after the loop.
        if (row != GLYPH_H)
            fail("the last glyph has fewer than 7 rows");

        return font;
    }

    const Font::Glyph* Font::find(const char c) const noexcept {
        const auto it = mGlyphs.find(c);
        return (it != mGlyphs.end()) ? &it->second : nullptr;
    }

    // A character without a glyph has no ink, so drawText leaves its cell blank but still
    // advances.
    bool Font::isInk(const char c, const int x, const int y) const noexcept {
        const Glyph* const pGlyph = find(c);
        return pGlyph && (x >= 0) && (y >= 0) && (x < GLYPH_W) && (y < GLYPH_H) &&
            ((*pGlyph)[(size_t) y][(size_t) x] == '#');
    }

    int Font::textWidth(const std::string& text, const int scale) const noexcept {
        // The gap after the last glyph is taken off: two characters at scale 2 give 24 - 2 = 22.
        return text.empty() ? 0 : (int) text.size() * (GLYPH_W + 1) * scale - scale;
    }

    void Font::drawText(
        Image& image,
        const int x,
        const int y,
        const std::string& text,
        const int scale,
        const uint32_t top,
        const uint32_t bottom,
        const uint32_t shadow) const {
        const int shadowOffset = scale / 2 + 1;

        // The shadow of the whole string goes down first, so that no glyph's shadow covers its
        // neighbour's ink.
        for (const bool bShadow : { true, false }) {
            for (size_t i = 0; i < text.size(); ++i) {
                const int gx = x + (int) i * (GLYPH_W + 1) * scale;

                for (int py = 0; py < GLYPH_H * scale; ++py) {
                    for (int px = 0; px < GLYPH_W * scale; ++px) {
                        if (!isInk(text[i], px / scale, py / scale))
                            continue;

                        if (bShadow) {
                            setPixel(image, gx + px + shadowOffset, y + py + shadowOffset, shadow);
                        } else {
                            // Dividing by the last row index makes that row exactly 'bottom': at
                            // scale 2, row 13 gives 13 * 256 / 13 = 256.
                            setPixel(
                                image,
                                gx + px,
                                y + py,
                                mix(top, bottom, py * 256 / (GLYPH_H * scale - 1 + (scale == 0))));
                        }
                    }
                }
            }
        }
    }

    void Font::drawTextCentered(
        Image& image,
        const int y,
        const std::string& text,
        const int scale,
        const uint32_t top,
        const uint32_t bottom,
        const uint32_t shadow) const {
        drawText(image, ((int) image.width - textWidth(text, scale)) / 2, y, text, scale, top, bottom, shadow);
    }

    const Font& demoFont() {
        // Parsed on the first call; if parsing throws, the next call tries again.
        static const Font gFont = Font::parse(DemoSources::get("font5x7.txt"), "font5x7.txt");
        return gFont;
    }

    Image embossedGlyph(const Font& font, const char c, const int inkW, const int inkH, const EmbossColors& colors) {
        Image image = blankImage((uint32_t) inkW + 1, (uint32_t) inkH + 1, TRANSPARENT);
        const auto ink = [&](const int x, const int y) {
            // The bounds must be tested before scaling, because -1 * 5 / 10 truncates to 0 and
            // would sample the first column.
            return (x >= 0) && (y >= 0) && (x < inkW) && (y < inkH) &&
                font.isInk(c, x * Font::GLYPH_W / inkW, y * Font::GLYPH_H / inkH);
        };

        // Both loops run one past the ink, into the extra row and column that only a shadow can
        // fill.
        for (int y = 0; y <= inkH; ++y) {
            for (int x = 0; x <= inkW; ++x) {
                if (!ink(x, y)) {
                    if (ink(x - 1, y - 1)) {
                        setPixel(image, x, y, colors.shadow);
                    }
                    continue;
                }

                const bool bEdge = !ink(x - 1, y) || !ink(x, y - 1);
                // The lower bound of 1 avoids dividing by zero for a glyph one pixel high.
                const uint32_t body = mix(colors.top, colors.bottom, y * 256 / std::max(1, inkH - 1));
                setPixel(image, x, y, bEdge ? mix(body, colors.edgeLight, 150) : body);
            }
        }

        return image;
    }

    int drawEmbossedText(
        Image& image,
        const int x,
        const int y,
        const std::string& text,
        const int inkW,
        const int inkH,
        const EmbossColors& colors) {
        const Font& font = demoFont();
        int penX = x;

        for (const char c : text) {
            if (c != ' ') {
                blitOver(image, embossedGlyph(font, c, inkW, inkH, colors), penX, y);
            }

            // Each glyph image is inkW + 1 wide, so this leaves one free pixel. Two glyphs of
            // width 10 move the pen by 24, and 23 is returned.
            penX += inkW + 2;
        }

        return penX - x - 1;
    }

    void blitOver(Image& dst, const Image& src, const int x, const int y) {
        for (uint32_t sy = 0; sy < src.height; ++sy) {
            for (uint32_t sx = 0; sx < src.width; ++sx) {
                const uint32_t color = src.pixels[(size_t) sy * src.width + sx];

                // Alpha is a threshold here, not a blend: a pixel is copied whole or leaves the
                // destination as it was.
                if ((color >> 24) >= 128) {
                    setPixel(dst, x + (int32_t) sx, y + (int32_t) sy, color);
                }
            }
        }
    }
}
