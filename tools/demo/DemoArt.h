// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/CelEncoder.h"

#include <array>
#include <map>
#include <string>

// Drawing helpers for the demo disc's procedural art. Everything is integer arithmetic on a fixed seed,
// so that the same sources always give the same bytes.
namespace DemoArt {
    using Image = CelEncoder::RgbaImage;

    constexpr uint32_t TRANSPARENT = 0x00000000;

    constexpr uint32_t rgb(const uint32_t r, const uint32_t g, const uint32_t b) noexcept {
        return 0xFF000000u | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
    }

    // Linear mix of two colours, t in 0..256
    uint32_t mix(uint32_t a, uint32_t b, int32_t t) noexcept;

    // The colour scaled by level/256 (levels above 256 brighten towards white)
    uint32_t shade(uint32_t color, int32_t level) noexcept;

    // Deterministic value noise in 0..255 for an integer lattice point and a seed
    uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) noexcept;

    // Smooth noise in 0..255 with the given cell size (bilinear between lattice points), tiling every 'period' pixels
    uint32_t smoothNoise(int32_t x, int32_t y, int32_t cell, int32_t period, uint32_t seed) noexcept;

    Image blankImage(uint32_t width, uint32_t height, uint32_t color);
    void fillRect(Image& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color);
    void setPixel(Image& image, int32_t x, int32_t y, uint32_t color);

    // The 5 x 7 font read from its text source
    class Font {
    public:
        static constexpr int GLYPH_W = 5;
        static constexpr int GLYPH_H = 7;
        using Glyph = std::array<std::string, GLYPH_H>;

        // Throws WriterError naming the file and line on a malformed source
        // Reads the glyphs from the text of a font source; 'filePath' names it in errors
        static Font parse(const std::string& text, const std::string& filePath);

        const Glyph* find(char c) const noexcept;
        bool isInk(char c, int x, int y) const noexcept;

        // Pixels covered by a string at the given scale, with one scaled pixel between glyphs
        int textWidth(const std::string& text, int scale) const noexcept;

        // Draws the string with its top-left at (x, y): ink coloured by a vertical gradient from 'top' to
        // 'bottom' over the glyph height, and a drop shadow of 'scale / 2 + 1' pixels in 'shadow'
        void drawText(
            Image& image,
            int x,
            int y,
            const std::string& text,
            int scale,
            uint32_t top,
            uint32_t bottom,
            uint32_t shadow) const;
        void drawTextCentered(
            Image& image,
            int y,
            const std::string& text,
            int scale,
            uint32_t top,
            uint32_t bottom,
            uint32_t shadow) const;

    private:
        std::map<char, Glyph> mGlyphs;
    };

    // The font of font5x7.txt, read once
    const Font& demoFont();

    // Colours of an embossed glyph: a vertical gradient of the body, its lit upper-left edges and its shadow
    // (never black where the image is loaded black-masked: black is the mask colour)
    struct EmbossColors {
        uint32_t top;
        uint32_t bottom;
        uint32_t edgeLight;
        uint32_t shadow;
    };

    // A glyph of the font stretched to inkW x inkH (nearest sampling) in an (inkW + 1) x (inkH + 1) image with a
    // one-pixel shadow to the lower right; the rest is transparent
    Image embossedGlyph(const Font& font, char c, int inkW, int inkH, const EmbossColors& colors);

    // Draws a string of embossed glyphs with its top-left at (x, y), one pixel between glyph images (as the
    // game's big font lays them out); returns the width covered
    int drawEmbossedText(
        Image& image,
        int x,
        int y,
        const std::string& text,
        int inkW,
        int inkH,
        const EmbossColors& colors);

    // Copies the opaque pixels of 'src' onto 'dst' with the top-left at (x, y)
    void blitOver(Image& dst, const Image& src, int x, int y);

    // Where the demo's text sources are
}
