// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoArt.h"
#include "DemoDisc.h"

#include <algorithm>
#include <cstdlib>

// The status bar: its background (resource 136), the key and owned-weapon shapes (137) and the 50 faces (138).
// The game draws them at fixed places of the bar, the reference rows 160 to 199; every shape here is sized and
// placed so that nothing drawn at one of those places covers another.
namespace DemoDisc {
    using namespace DiscWriter;

    namespace {
        using namespace DemoArt;

        constexpr uint32_t RES_STATUS_BAR = 136;
        constexpr uint32_t RES_STATUS_BAR_SHAPES = 137;
        constexpr uint32_t RES_FACES = 138;

        constexpr int BAR_Y = 160;
        constexpr int BAR_W = 320;
        constexpr int BAR_H = 40;

        // Panels of the bar (screen x from, to inclusive) and their labels; the game prints the ammunition
        // right-aligned at x 60, health at 122, armour at 233 (each at y 174) and the map number centred on 290
        struct Panel {
            int x0;
            int x1;
            const char* pLabel;
        };

        constexpr Panel PANELS[] = {
            { 2, 63, "AMMO" },     { 65, 122, "HEALTH" }, { 124, 142, "" },    // Keys
            { 144, 176, "" },                                                  // Face
            { 178, 234, "ARMOR" }, { 236, 274, "ARMS" },  { 276, 304, "MAP" },
        };

        constexpr int LABEL_Y = 163;

        // Owned-weapon digits 2 to 7 (pistol to BFG): cells of 12 x 10 from (237, 175)
        constexpr int WEAPON_CELL_X[6] = { 237, 249, 261, 237, 249, 261 };
        constexpr int WEAPON_CELL_Y[6] = { 175, 175, 175, 185, 185, 185 };
        constexpr int WEAPON_DIGIT_X = 3;    // Position of the 5 x 7 digit inside its cell's image
        constexpr int WEAPON_DIGIT_Y = 1;

        // Key shapes: cards are drawn at x 124, skulls at x 127 in the same three rows (red at y 163, blue at
        // 175, yellow at 187). A skull image starts with four transparent columns so that a card and a skull
        // of one colour, both held, stand side by side.
        constexpr int CARD_W = 6;
        constexpr int KEY_H = 10;
        constexpr int SKULL_IMAGE_W = 10;
        constexpr int SKULL_INK_X = 4;

        constexpr int FACE_SIZE = 32;
        constexpr int NUM_FACES = 50;

        const uint32_t KEY_COLORS[3] = { rgb(60, 110, 255),
                                         rgb(255, 220, 40),
                                         rgb(240, 40, 30) };    // Blue, yellow, red

        Bytes image16(const Image& image) {
            return CelEncoder::makeResourceImage(CelEncoder::encode(image, { 16, false, true }));
        }

        void drawLabel(Image& image, const int centerX, const int y, const char* pText, const uint32_t color) {
            const Font& font = demoFont();
            const int x = centerX - font.textWidth(pText, 1) / 2;
            font.drawText(image, x, y, pText, 1, color, shade(color, 180), rgb(16, 14, 12));
        }

        Image statusBarBackground() {
            Image image = blankImage(BAR_W, BAR_H, TRANSPARENT);

            // Riveted olive steel
            for (int y = 0; y < BAR_H; ++y) {
                for (int x = 0; x < BAR_W; ++x) {
                    const int32_t grain = 200 + (int32_t) smoothNoise(x, y, 4, 64, 77) / 4 +
                        (int32_t) (hash((uint32_t) x, (uint32_t) y, 78) % 16);
                    uint32_t color = shade(rgb(112, 108, 84), grain);

                    if (y == 0) {
                        color = rgb(180, 176, 150);
                    }
                    if (y == 1) {
                        color = rgb(140, 136, 112);
                    }
                    setPixel(image, x, y, color);
                }
            }

            // Recessed panels with a dark inner bevel
            for (const Panel& panel : PANELS) {
                for (int y = 2; y < BAR_H - 1; ++y) {
                    for (int x = panel.x0; x <= panel.x1; ++x) {
                        uint32_t color =
                            shade(rgb(56, 52, 44), 220 + (int32_t) (hash((uint32_t) x, (uint32_t) y, 79) % 24));

                        if ((y == 2) || (x == panel.x0)) {
                            color = rgb(28, 26, 22);
                        }
                        if ((y == BAR_H - 2) || (x == panel.x1)) {
                            color = rgb(150, 146, 120);
                        }
                        setPixel(image, x, y, color);
                    }
                }

                if (panel.pLabel[0]) {
                    drawLabel(image, (panel.x0 + panel.x1 + 1) / 2, LABEL_Y - BAR_Y, panel.pLabel, rgb(220, 214, 180));
                }
            }

            // The weapon digits of weapons not owned, dim; an owned weapon's shape lights its digit
            const Font& font = demoFont();

            for (int i = 0; i < 6; ++i) {
                const char digit[2] = { (char) ('2' + i), 0 };
                font.drawText(
                    image,
                    WEAPON_CELL_X[i] + WEAPON_DIGIT_X,
                    WEAPON_CELL_Y[i] - BAR_Y + WEAPON_DIGIT_Y,
                    digit,
                    1,
                    rgb(110, 104, 90),
                    rgb(90, 86, 74),
                    rgb(36, 34, 28));
            }

            for (const int x : { 6, 313 }) {
                for (const int y : { 5, 34 }) {
                    fillRect(image, x - 1, y - 1, 3, 3, rgb(90, 88, 70));
                    setPixel(image, x - 1, y - 1, rgb(200, 196, 170));
                }
            }

            return image;
        }

        Image keyCard(const uint32_t color) {
            Image image = blankImage(CARD_W, KEY_H, TRANSPARENT);

            for (int y = 0; y < KEY_H; ++y) {
                for (int x = 0; x < CARD_W; ++x) {
                    const bool bEdge = (x == 0) || (y == 0) || (x == CARD_W - 1) || (y == KEY_H - 1);
                    uint32_t c = mix(shade(color, 300), shade(color, 170), y * 256 / KEY_H);

                    if (bEdge) {
                        c = shade(color, 110);
                    }
                    if ((y == 3) && !bEdge) {
                        c = rgb(240, 240, 240);
                    }
                    setPixel(image, x, y, c);
                }
            }

            return image;
        }

        Image keySkull(const uint32_t color) {
            // 6 x 10 skull: rounded cranium, two eye sockets, a nose, a toothed jaw
            static const char* const SHAPE[KEY_H] = {
                ".####.", "######", "######", "#oo#oo", "#oo#oo", "###o##", ".####.", ".#.#.#", ".#####", "..###.",
            };

            Image image = blankImage(SKULL_IMAGE_W, KEY_H, TRANSPARENT);

            for (int y = 0; y < KEY_H; ++y) {
                for (int x = 0; x < 6; ++x) {
                    const char c = SHAPE[y][x];

                    if (c == '#') {
                        setPixel(image, SKULL_INK_X + x, y, mix(rgb(250, 246, 230), color, 90 + y * 12));
                    } else if (c == 'o') {
                        setPixel(image, SKULL_INK_X + x, y, shade(color, 90));
                    }
                }
            }

            return image;
        }

        Image weaponDigit(const int weapon) {
            Image image = blankImage(11, 9, TRANSPARENT);
            const char digit[2] = { (char) ('2' + weapon), 0 };
            demoFont().drawText(
                image,
                WEAPON_DIGIT_X,
                WEAPON_DIGIT_Y,
                digit,
                1,
                rgb(255, 250, 150),
                rgb(250, 180, 30),
                rgb(60, 40, 10));
            return image;
        }

        // What a face shows: where the eyes look, how the head is turned, the mouth, the blood of its health band
        enum class Mouth {
            CALM,
            OPEN,
            GRIN,
            GRIT
        };

        struct FaceLook {
            int band;        // 0 (healthy) to 4 (near death)
            int eyeShift;    // Pupils: -1 left, 0 ahead, 1 right
            int turn;        // Features moved left (-) or right (+)
            Mouth mouth;
            bool bFrown;
            bool bGod;
        };

        void drawHead(Image& image, const FaceLook& look) {
            const int cx = 16 + look.turn;
            constexpr int CY = 17;
            const uint32_t skin = look.bGod ? rgb(250, 200, 110)
                                            : mix(rgb(222, 160, 120), rgb(190, 150, 140), look.band * 50);

            for (int y = 0; y < FACE_SIZE; ++y) {
                for (int x = 0; x < FACE_SIZE; ++x) {
                    const int dx = x - 16;
                    const int dy = y - CY;

                    if (dx * dx * 196 + dy * dy * 144 > 144 * 196)
                        continue;

                    // Lit from the upper left; hair over the top
                    uint32_t color = shade(skin, 280 - (dx + dy) * 4);

                    if (y < 8 - std::abs(dx) / 4) {
                        color = shade(rgb(110, 70, 40), 220 + (int32_t) (hash((uint32_t) x, (uint32_t) y, 90) % 60));
                    }

                    setPixel(image, x, y, color);
                }
            }

            // Eyes and brows
            const uint32_t eyeWhite = look.bGod ? rgb(255, 255, 170) : rgb(240, 240, 236);
            const uint32_t pupil = look.bGod ? rgb(255, 160, 20) : rgb(40, 60, 110);

            for (const int ex : { cx - 6, cx + 4 }) {
                fillRect(image, ex, 13, 3, 3, eyeWhite);
                fillRect(image, ex + 1 + look.eyeShift, 14, 1, 2, pupil);
                const int browDrop = look.bFrown ? ((ex < cx) ? 1 : 0) : 0;
                fillRect(image, ex - 1, 11 + browDrop, 2, 1, rgb(90, 56, 30));
                fillRect(image, ex + 1, 11 + (look.bFrown ? 1 - browDrop : 0), 3, 1, rgb(90, 56, 30));
            }

            // Nose
            fillRect(image, cx, 17, 1, 3, shade(skin, 190));

            // Mouth
            const uint32_t lips = rgb(150, 50, 44);

            switch (look.mouth) {
                case Mouth::CALM:
                    fillRect(image, cx - 3, 23, 7, 1, lips);
                    break;

                case Mouth::OPEN:
                    fillRect(image, cx - 2, 22, 5, 4, lips);
                    fillRect(image, cx - 1, 23, 3, 2, rgb(70, 16, 16));
                    break;

                case Mouth::GRIN:
                    fillRect(image, cx - 4, 22, 9, 2, rgb(246, 240, 220));
                    setPixel(image, cx - 5, 21, lips);
                    setPixel(image, cx + 5, 21, lips);
                    fillRect(image, cx - 4, 24, 9, 1, lips);
                    break;

                case Mouth::GRIT:
                    fillRect(image, cx - 4, 22, 9, 3, rgb(246, 240, 220));
                    for (int x = cx - 3; x <= cx + 3; x += 2) {
                        fillRect(image, x, 22, 1, 3, rgb(120, 100, 90));
                    }
                    break;
            }

            // Blood of the health band: more and longer streaks the lower the health
            for (int streak = 0; streak < look.band * 3; ++streak) {
                const int sx = 7 + (int) (hash((uint32_t) streak, 1, 91) % 18);
                const int sy = 6 + (int) (hash((uint32_t) streak, 2, 91) % 12);
                const int len = 2 + (int) (hash((uint32_t) streak, 3, 91) % (uint32_t) (2 + look.band * 2));

                for (int k = 0; k < len; ++k) {
                    const size_t i = (size_t) (sy + k) * FACE_SIZE + (size_t) sx;

                    if ((sy + k < FACE_SIZE) && ((image.pixels[i] >> 24) >= 128)) {
                        image.pixels[i] = mix(rgb(200, 20, 16), rgb(120, 8, 8), k * 256 / len);
                    }
                }
            }
        }

        // 42: dead; 43 to 49: the head bursting into a heap of gore, lower and wider each frame
        Image deathFace(const int frame) {
            Image image = blankImage(FACE_SIZE, FACE_SIZE, TRANSPARENT);

            if (frame == 0) {
                drawHead(image, { 4, 0, 0, Mouth::OPEN, false, false });

                for (const int ex : { 10, 20 }) {
                    fillRect(image, ex, 13, 3, 3, rgb(200, 190, 180));

                    for (int k = 0; k < 3; ++k) {
                        setPixel(image, ex + k, 13 + k, rgb(60, 20, 20));
                        setPixel(image, ex + 2 - k, 13 + k, rgb(60, 20, 20));
                    }
                }

                return image;
            }

            const int top = 4 + frame * 3;
            const int halfW = 10 + frame;

            for (int y = top; y < FACE_SIZE; ++y) {
                for (int x = 0; x < FACE_SIZE; ++x) {
                    const int dx = std::abs(x - 16);
                    const int rough = (int) (hash((uint32_t) x, (uint32_t) frame, 92) % 4);

                    if ((dx > halfW) || (y < top + rough + dx * dx / (halfW * 2 + 1)))
                        continue;

                    const uint32_t gore =
                        mix(rgb(230, 40, 30),
                            rgb(100, 10, 10),
                            (int32_t) hash((uint32_t) x, (uint32_t) y, 93 + (uint32_t) frame));
                    setPixel(
                        image,
                        x,
                        y,
                        (hash((uint32_t) x, (uint32_t) y, 94) > (uint32_t) (236 - frame * 4)) ? rgb(230, 220, 200)
                                                                                              : gore);
                }
            }

            return image;
        }

        Image face(const int index) {
            Image image = blankImage(FACE_SIZE, FACE_SIZE, TRANSPARENT);

            if (index >= 42) {
                return deathFace(index - 42);
            }

            if (index >= 40) {
                // 40: the invulnerable face; 41 (not shown by the game): the same with a grin
                drawHead(image, { 0, 0, 0, (index == 40) ? Mouth::CALM : Mouth::GRIN, false, true });
                return image;
            }

            // Eight per health band: three idle glances (ahead, left, right), turned left, turned right, hurt
            // badly, a new weapon's grin, the rampage of a long burst
            const int band = index / 8;
            FaceLook look = { band, 0, 0, Mouth::CALM, false, false };

            switch (index % 8) {
                case 0:
                    break;
                case 1:
                    look.eyeShift = -1;
                    break;
                case 2:
                    look.eyeShift = 1;
                    break;
                case 3:
                    look.turn = -3;
                    look.eyeShift = -1;
                    look.bFrown = true;
                    break;
                case 4:
                    look.turn = 3;
                    look.eyeShift = 1;
                    look.bFrown = true;
                    break;
                case 5:
                    look.mouth = Mouth::OPEN;
                    look.bFrown = true;
                    break;
                case 6:
                    look.mouth = Mouth::GRIN;
                    break;
                case 7:
                    look.mouth = Mouth::GRIT;
                    look.bFrown = true;
                    break;
            }

            drawHead(image, look);
            return image;
        }
    }

    void addStatusBar(Content& content) {
        content.rez.add(RES_STATUS_BAR, TYPE_CEL, image16(statusBarBackground()));

        std::vector<Bytes> shapes;

        for (const uint32_t color : { KEY_COLORS[0], KEY_COLORS[1], KEY_COLORS[2] }) {
            shapes.push_back(image16(keyCard(color)));
        }

        for (const uint32_t color : { KEY_COLORS[0], KEY_COLORS[1], KEY_COLORS[2] }) {
            shapes.push_back(image16(keySkull(color)));
        }

        for (int weapon = 0; weapon < 6; ++weapon) {
            shapes.push_back(image16(weaponDigit(weapon)));
        }

        content.rez.add(RES_STATUS_BAR_SHAPES, TYPE_CEL, CelEncoder::makeImageArray(shapes));

        std::vector<Bytes> faces;

        for (int i = 0; i < NUM_FACES; ++i) {
            faces.push_back(image16(face(i)));
        }

        content.rez.add(RES_FACES, TYPE_CEL, CelEncoder::makeImageArray(faces));
    }
}
