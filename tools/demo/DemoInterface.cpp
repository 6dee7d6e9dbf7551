// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoArt.h"
#include "DemoDisc.h"
#include "DemoSources.h"

// Interface art: the big number and letter fonts, the pause and loading plaques, the title and credit pictures
// and the two intro logos, lettered with the 5 x 7 font of font5x7.txt.
namespace DemoDisc {
    using namespace DiscWriter;

    namespace {
        using namespace DemoArt;

        constexpr uint32_t RES_TITLE = 125;
        constexpr uint32_t RES_FIRST_CREDITS = 126;
        constexpr uint32_t RES_LETTER_FONT = 131;
        constexpr uint32_t RES_PAUSED = 132;
        constexpr uint32_t RES_LOADING = 133;
        constexpr uint32_t RES_BIG_NUMBER_FONT = 134;

        // Images 0-9 are the digits, 10 is '%', 11 is '-'
        constexpr char BIG_NUMBER_CHARS[] = "0123456789%-";

        // The big fonts: red glyphs twice the size of the 5 x 7 font, lit on their upper-left edges, with a dark
        // red shadow to the lower right
        constexpr EmbossColors BIG_FONT_COLORS = { rgb(255, 120, 80),
                                                   rgb(160, 18, 10),
                                                   rgb(255, 230, 190),
                                                   rgb(70, 10, 8) };
        constexpr int BIG_INK_W = Font::GLYPH_W * 2;
        constexpr int BIG_INK_H = Font::GLYPH_H * 2;

        // The letter font's lower-case letters, '.' and '!' are small capitals that the game draws 3 pixels
        // lower than the capitals, so that all of them stand on one line
        constexpr int SMALL_INK_W = 8;
        constexpr int SMALL_INK_H = BIG_INK_H - 3;

        Bytes maskedGlyph(const Image& image) {
            return CelEncoder::makeResourceImage(CelEncoder::encode(image, { 4, true, true }));
        }

        // A plaque shown over the game: a bevelled steel plate with rounded corners and a word on it. The
        // corners are transparent: the game draws plaques without a mask colour, so they must be packed.
        Image plaque(const std::string& word) {
            const Font& font = demoFont();
            constexpr int SCALE = 3;
            const int w = font.textWidth(word, SCALE) + 24;
            const int h = Font::GLYPH_H * SCALE + 14;
            Image image = blankImage((uint32_t) w, (uint32_t) h, TRANSPARENT);

            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int cx = std::min(x, w - 1 - x);
                    const int cy = std::min(y, h - 1 - y);

                    if ((cx < 3) && (cy < 3) && ((3 - cx) * (3 - cx) + (3 - cy) * (3 - cy) > 9))
                        continue;

                    const bool bLit = (x < 2) || (y < 2);
                    const bool bDark = (x >= w - 2) || (y >= h - 2);
                    const uint32_t steel = mix(rgb(120, 124, 136), rgb(58, 60, 72), y * 256 / h);
                    const uint32_t grain =
                        shade(steel, 232 + (int32_t) (hash((uint32_t) x / 3, (uint32_t) y, 41) % 40));
                    setPixel(image, x, y, bLit ? rgb(200, 204, 216) : (bDark ? rgb(28, 28, 36) : grain));
                }
            }

            font.drawText(image, 12, 7, word, SCALE, rgb(255, 236, 150), rgb(230, 120, 30), rgb(20, 16, 24));
            return image;
        }

        // Night-sky gradient over a glowing perspective grid: the backdrop of the title and credit pages
        Image backdrop(const uint32_t skyTop, const uint32_t skyBottom, const uint32_t grid, const uint32_t seed) {
            Image image = blankImage(320, 200, 0xFF000000);
            constexpr int HORIZON = 120;

            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    uint32_t color;

                    if (y < HORIZON) {
                        color = mix(skyTop, skyBottom, y * 256 / HORIZON);

                        if (hash((uint32_t) x, (uint32_t) y, seed) > 252 && y < HORIZON - 30) {
                            color = mix(color, 0xFFFFFFFF, 200);    // Stars
                        }
                    } else {
                        // Floor grid: lines converge on the centre of the horizon and get denser with distance
                        const int depth = y - HORIZON + 1;
                        const int z = 2400 / depth;
                        const int worldX = (x - 160) * z / 64;
                        const bool bLine = (z % 24 < 2 + 24 / depth) || (std::abs(worldX) % 48 < 1 + 40 / depth);
                        const uint32_t floor = mix(skyBottom, 0xFF080410, std::min(256, depth * 6));
                        color = bLine ? mix(grid, floor, std::min(200, 600 / depth)) : floor;
                    }

                    setPixel(image, x, y, color);
                }
            }

            return image;
        }

        Bytes picture(const Image& image) {
            return CelEncoder::makeResourceImage(CelEncoder::encode(image, { 16, false, true }));
        }

        struct Page {
            const char* pHeading;
            const char* pLines[4];
        };
    }

    void addBigNumberFont(Content& content) {
        std::vector<Bytes> images;

        for (const char* p = BIG_NUMBER_CHARS; *p; ++p) {
            images.push_back(maskedGlyph(embossedGlyph(demoFont(), *p, BIG_INK_W, BIG_INK_H, BIG_FONT_COLORS)));
        }

        content.rez.add(RES_BIG_NUMBER_FONT, TYPE_CEL, CelEncoder::makeImageArray(images));
    }

    // Images 0-25 are 'A' to 'Z', 26-51 'a' to 'z', 52 is '.', 53 is '!'
    void addLetterFont(Content& content) {
        std::vector<Bytes> images;

        for (char c = 'A'; c <= 'Z'; ++c) {
            images.push_back(maskedGlyph(embossedGlyph(demoFont(), c, BIG_INK_W, BIG_INK_H, BIG_FONT_COLORS)));
        }

        for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ.!")) {
            images.push_back(maskedGlyph(embossedGlyph(demoFont(), c, SMALL_INK_W, SMALL_INK_H, BIG_FONT_COLORS)));
        }

        content.rez.add(RES_LETTER_FONT, TYPE_CEL, CelEncoder::makeImageArray(images));
    }

    void addPlaques(Content& content) {
        content.rez.add(
            RES_PAUSED,
            TYPE_CEL,
            CelEncoder::makeResourceImage(CelEncoder::encode(plaque("PAUSED"), { 16, false, true })));
        content.rez.add(
            RES_LOADING,
            TYPE_CEL,
            CelEncoder::makeResourceImage(CelEncoder::encode(plaque("LOADING"), { 16, false, true })));
    }

    void addTitleAndCredits(Content& content) {
        const Font& font = demoFont();
        const uint32_t gold = rgb(255, 230, 120);
        const uint32_t ember = rgb(230, 90, 20);
        const uint32_t shadow = rgb(20, 8, 30);

        Image title = backdrop(rgb(8, 4, 30), rgb(90, 30, 90), rgb(255, 80, 200), 7);
        font.drawTextCentered(title, 36, "OSTREL", 5, gold, ember, shadow);
        font.drawTextCentered(title, 80, "ZORV", 5, gold, ember, shadow);
        font.drawTextCentered(title, 132, "DEMO DISC", 2, rgb(200, 240, 255), rgb(90, 160, 255), shadow);
        font.drawTextCentered(
            title, 182, "FREE DATA - MADE BY CODE", 1, rgb(230, 230, 230), rgb(160, 160, 180), shadow);
        content.rez.add(RES_TITLE, TYPE_CEL, picture(title));

        const Page pages[] = {
            { "OSTREL ZORV", { "A DEMO DISC", "OF FREE DATA", "", "" } },
            { "THE TOOLS", { "ZORVDISC DRAWS EVERY", "PICTURE AND BUILDS", "EVERY MAP FROM A FEW", "LINES OF TEXT" } },
            { "THANK YOU", { "FOR PLAYING", "", "", "" } },
        };

        const uint32_t skies[3][3] = {
            { rgb(4, 10, 40), rgb(30, 70, 110), rgb(80, 220, 255) },
            { rgb(20, 4, 10), rgb(110, 40, 30), rgb(255, 160, 60) },
            { rgb(4, 20, 10), rgb(30, 90, 60), rgb(120, 255, 140) },
        };

        for (uint32_t i = 0; i < 3; ++i) {
            Image page = backdrop(skies[i][0], skies[i][1], skies[i][2], 20 + i);
            font.drawTextCentered(page, 24, pages[i].pHeading, 3, gold, ember, shadow);

            for (int line = 0; line < 4; ++line) {
                font.drawTextCentered(
                    page, 62 + line * 18, pages[i].pLines[line], 2, rgb(240, 240, 255), rgb(170, 180, 220), shadow);
            }

            content.rez.add(RES_FIRST_CREDITS + i, TYPE_CEL, picture(page));
        }
    }

    void addLogos(Content& content) {
        const Font& font = demoFont();

        // First logo: a ring with the letters OZ; second: a stepped emblem over the word DEMO
        Image ring = blankImage(160, 120, 0xFF000000);

        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x) {
                const int dx = x - 80;
                const int dy = y - 60;
                const int r2 = dx * dx + dy * dy;

                if (r2 >= 44 * 44 && r2 <= 54 * 54) {
                    setPixel(ring, x, y, mix(rgb(120, 220, 255), rgb(20, 60, 200), (dy + 54) * 256 / 108));
                }
            }
        }

        font.drawTextCentered(ring, 46, "OZ", 4, rgb(255, 255, 255), rgb(140, 200, 255), rgb(10, 20, 60));
        content.rootFiles.push_back(
            OperaFsWriter::Node::
                file("3do.logo.cel", CelEncoder::makeCelFile(CelEncoder::encode(ring, { 16, false, true }))));

        Image emblem = blankImage(160, 120, 0xFF000000);

        for (int step = 0; step < 4; ++step) {
            const uint32_t color = mix(rgb(255, 200, 60), rgb(200, 50, 20), step * 80);
            fillRect(emblem, 50 + step * 8, 12 + step * 14, 60 - step * 16, 10, color);
        }

        font.drawTextCentered(emblem, 80, "DEMO", 3, rgb(255, 240, 200), rgb(230, 120, 40), rgb(40, 10, 0));
        content.rootFiles.push_back(
            OperaFsWriter::Node::
                file("KavoLogo.cel", CelEncoder::makeCelFile(CelEncoder::encode(emblem, { 16, false, true }))));
    }
}
