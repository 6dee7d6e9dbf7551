// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoArt.h"
#include "DemoDisc.h"

#include <cstdlib>

// The art of the menus and of the intermission and finale: the brown background (resource 130), the intermission
// labels (135), the skull cursor (139), the main menu background (140), the menu shapes (141) and the slider
// (142). Sizes follow the places where the game draws them: labels left of the percentages that end at x 232,
// a cursor that fits left of the items at x 74, a slider bar under handles from x 111 to 212.
namespace DemoDisc {
    using namespace DiscWriter;

    namespace {
        using namespace DemoArt;

        constexpr uint32_t RES_BROWN_BACKGROUND = 130;
        constexpr uint32_t RES_INTERMISSION_LABELS = 135;
        constexpr uint32_t RES_SKULLS = 139;
        constexpr uint32_t RES_MAIN_MENU_BACKGROUND = 140;
        constexpr uint32_t RES_MENU_SHAPES = 141;
        constexpr uint32_t RES_SLIDER = 142;

        // Lettering like the game's big font, in gold for labels and shapes
        constexpr EmbossColors GOLD = { rgb(255, 236, 150), rgb(200, 110, 20), rgb(255, 255, 230), rgb(60, 30, 8) };
        constexpr int INK_W = 10;
        constexpr int INK_H = 14;

        Bytes image16(const Image& image) {
            return CelEncoder::makeResourceImage(CelEncoder::encode(image, { 16, false, true }));
        }

        // A word of embossed capitals in an image just large enough for it
        Image word(const std::string& text, const EmbossColors& colors) {
            Image image = blankImage((uint32_t) ((INK_W + 2) * (int) text.size() - 1), INK_H + 1, TRANSPARENT);
            drawEmbossedText(image, 0, 0, text, INK_W, INK_H, colors);
            return image;
        }

        // Stone-like brown: cells of smooth noise with dark cracks
        Image brownBackground() {
            Image image = blankImage(320, 200, TRANSPARENT);

            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const int32_t n = (int32_t) smoothNoise(x, y, 16, 320, 130);
                    const int32_t fine = (int32_t) smoothNoise(x, y, 3, 320, 131);
                    uint32_t color = shade(rgb(120, 78, 44), 150 + n / 3 + fine / 6);

                    if (std::abs(n - 128) < 4) {
                        color = shade(color, 120);
                    }

                    setPixel(image, x, y, color);
                }
            }

            return image;
        }

        // The top stays plain stone: the options menu, drawn over this picture, puts its heading there
        Image mainMenuBackground() {
            Image image = brownBackground();

            // A darker band behind the items, and the name below it
            for (int y = 56; y < 182; ++y) {
                for (int x = 40; x < 280; ++x) {
                    const uint32_t color = image.pixels[(size_t) y * 320 + (size_t) x];
                    setPixel(image, x, y, shade(color, (x == 40 || y == 56) ? 90 : 150));
                }
            }

            demoFont()
                .drawTextCentered(image, 187, "OSTREL ZORV", 1, rgb(255, 236, 150), rgb(220, 90, 20), rgb(30, 12, 4));
            return image;
        }

        // A grinning skull, 20 x 18; the second frame has glowing eyes
        Image skull(const bool bGlowing) {
            static const char* const SHAPE[18] = {
                "......########......", "....############....", "...##############...", "..################..",
                ".##################.", ".##################.", ".###oooo####oooo###.", ".##oooooo##oooooo##.",
                ".##oooooo##oooooo##.", ".###oooo####oooo###.", "..#######oo#######..", "...######oo######...",
                "....############....", ".....#.#.#.#.#.#....", ".....###########....", "......#.#.#.#.#.....",
                ".......########.....", "........######......",
            };

            Image image = blankImage(20, 18, TRANSPARENT);

            for (int y = 0; y < 18; ++y) {
                for (int x = 0; x < 20; ++x) {
                    const char c = SHAPE[y][x];

                    if (c == '#') {
                        setPixel(image, x, y, shade(rgb(236, 226, 200), 300 - x * 6 - y * 4));
                    } else if (c == 'o') {
                        setPixel(image, x, y, bGlowing ? rgb(255, 80 + (uint32_t) y * 8, 20) : rgb(60, 20, 16));
                    }
                }
            }

            return image;
        }

        Image sliderBar() {
            Image image = blankImage(108, 12, TRANSPARENT);

            for (int y = 0; y < 12; ++y) {
                for (int x = 0; x < 108; ++x) {
                    const bool bEdge = (x == 0) || (y == 0) || (x == 107) || (y == 11);
                    const bool bGroove = (y >= 5) && (y <= 6) && (x >= 4) && (x <= 103);
                    setPixel(image, x, y, bEdge ? rgb(200, 190, 150) : (bGroove ? rgb(30, 20, 12) : rgb(90, 70, 44)));
                }
            }

            return image;
        }

        Image sliderHandle() {
            Image image = blankImage(12, 12, TRANSPARENT);

            for (int y = 0; y < 12; ++y) {
                for (int x = 0; x < 12; ++x) {
                    const bool bLit = (x < 2) || (y < 2);
                    const bool bDark = (x >= 10) || (y >= 10);
                    setPixel(image, x, y, bLit ? rgb(255, 240, 170) : (bDark ? rgb(110, 60, 10) : rgb(230, 170, 40)));
                }
            }

            return image;
        }
    }

    void addMenuArt(Content& content) {
        content.rez.add(RES_BROWN_BACKGROUND, TYPE_CEL, image16(brownBackground()));
        content.rez.add(RES_MAIN_MENU_BACKGROUND, TYPE_CEL, image16(mainMenuBackground()));

        // Kills, items, secrets
        std::vector<Bytes> labels;

        for (const char* pLabel : { "KILLS", "ITEMS", "SECRETS" }) {
            labels.push_back(image16(word(pLabel, GOLD)));
        }

        content.rez.add(RES_INTERMISSION_LABELS, TYPE_CEL, CelEncoder::makeImageArray(labels));
        content.rez
            .add(RES_SKULLS, TYPE_CEL, CelEncoder::makeImageArray({ image16(skull(false)), image16(skull(true)) }));

        // 0 to 4: the difficulties by skill; 5 (not shown by the game): the level heading; 6: the difficulty heading
        std::vector<Bytes> shapes;

        for (const char* pShape : { "VERY EASY", "EASY", "NORMAL", "HARD", "NIGHTMARE", "LEVEL", "DIFFICULTY" }) {
            shapes.push_back(image16(word(pShape, GOLD)));
        }

        content.rez.add(RES_MENU_SHAPES, TYPE_CEL, CelEncoder::makeImageArray(shapes));
        content.rez
            .add(RES_SLIDER, TYPE_CEL, CelEncoder::makeImageArray({ image16(sliderBar()), image16(sliderHandle()) }));
    }
}
