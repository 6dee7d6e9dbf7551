// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoArt.h"
#include "DemoDisc.h"
#include "DemoSprites.h"

#include "discwriter/SpriteWriter.h"

#include <algorithm>

// The sprites of the things in the world (resources 393 to 473), drawn from simple shapes. Each
// resource holds exactly the frames the game's states name for it. Frames that turn with the viewer
// have eight directions: pictures for directions 0 (facing the viewer) to 4 (facing away), and
// directions 5, 6 and 7 showing the pictures of 3, 2 and 1 mirrored. Every such picture carries its
// direction in its top two rows (DemoSprites::VIEW_CODE_*). Frames the states draw at full
// brightness are drawn in glowing colours. The base of every picture is its thing's floor: the
// renderer draws a sprite's top SPRITE_EXTRA_Z 4 units above its top offset.
namespace DemoSprites {
    using namespace DiscWriter;
    using DemoDisc::Content;

    namespace {
        using namespace DemoArt;

        // Units between the top offset and the picture's top that the renderer adds
        constexpr int16_t SPRITE_EXTRA_Z = 4;

        // Draws simple pictures from a table of specifications and encodes them as sprite
        // resources. addSprites walks SPRITES and has buildDemoSprite build each entry, which
        // looks the entry up by number and draws its frames one after another. A frame whose bit
        // is set in rotatingFrames gets five pictures from drawTurning and a map from eight
        // directions onto them; other frames get one picture from drawStill. Both drawing
        // functions pick their shapes by Kind, and later shapes paint over earlier ones, so the
        // order of the fill calls matters. viewOf adds the offsets before SpriteWriter encodes the
        // frames.
        enum class Kind {
            HUMANOID,    // Walks on two legs; still frames are its death and its missiles
            BODY,        // A corpse lying on the floor
            FLOATER,     // A floating ball with one eye
            SKULL,       // A flying flaming skull
            MISSILE,     // A glowing ball; its later frames are its explosion
            ROCKET,      // A rocket (turns with the viewer); its later frames are its explosion
            BARREL,      // A barrel; its glowing frames are its explosion
            FOG,         // A swirl of glowing sparks
            SPLASH,      // Blood drops or a puff of smoke
            PICKUP,      // A small item
            SPHERE,      // A glowing power-up sphere
            KEY,         // A key card or skull key
            POLE,        // A tall decoration
            LIGHT,       // A lamp, candle, torch or fire
            HANGING,     // Hangs from the ceiling
        };

        // One row of the table. Width and height hold for every picture of the resource, explosion
        // frames included, and the shapes are scaled from them by integer division. The two masks
        // are independent: a frame may turn and glow at once, as frame 5 of resource 395 does.
        struct SpriteSpec {
            uint32_t resourceNum;
            Kind kind;
            uint32_t numFrames;
            uint32_t rotatingFrames;    // Bit f: frame f has eight directions
            uint32_t brightFrames;      // Bit f: frame f is drawn at full brightness
            uint32_t width;
            uint32_t height;
            uint32_t color;
        };

        // Mask of 'count' bits from bit 'first' up: bits(0, 7) is 0x7F and bits(21, 5) is
        // 0x03E00000. A count of 32 takes its own branch because shifting a 32-bit value by 32 is
        // undefined.
        constexpr uint32_t bits(const uint32_t first, const uint32_t count) noexcept {
            return (count >= 32) ? ~0u << first : ((1u << count) - 1) << first;
        }

        // A resource number must appear only once, since the lookup in buildDemoSprite stops at
        // the first match. For resource 393, 19 frames with bits(0, 7) mean that frames 0 to 6
        // turn and frames 7 to 18 are still.
        constexpr SpriteSpec SPRITES[] = {
            { 393, Kind::HUMANOID, 19, bits(0, 7), 0, 40, 56, rgb(110, 120, 70) },    // Zombie
            { 394, Kind::BODY, 2, 0, 0, 48, 16, rgb(110, 120, 70) },
            { 395, Kind::HUMANOID, 21, bits(0, 7), bits(5, 1), 40, 56, rgb(80, 90, 120) },     // Shotgun zombie
            { 396, Kind::HUMANOID, 26, bits(0, 8), bits(21, 5), 40, 56, rgb(140, 90, 50) },    // Imp and its fireball
            { 397, Kind::HUMANOID, 14, bits(0, 8), 0, 48, 52, rgb(200, 110, 140) },            // Demon
            { 398, Kind::FLOATER, 6, bits(0, 6), bits(3, 1), 56, 56, rgb(190, 40, 40) },       // Floating head
            { 399, Kind::FLOATER, 5, 0, 0, 56, 56, rgb(190, 40, 40) },
            { 400, Kind::BODY, 1, 0, 0, 56, 20, rgb(190, 40, 40) },
            { 401, Kind::MISSILE, 5, 0, bits(0, 5), 20, 20, rgb(255, 80, 200) },
            { 402, Kind::SKULL, 11, bits(0, 5), bits(0, 9), 28, 36, rgb(230, 220, 200) },    // Flying skull
            { 403, Kind::HUMANOID, 4, bits(0, 4), 0, 44, 64, rgb(200, 170, 130) },           // Baron
            { 404, Kind::HUMANOID, 4, bits(0, 4), 0, 44, 64, rgb(200, 170, 130) },
            { 405, Kind::HUMANOID, 6, 0, 0, 44, 64, rgb(200, 170, 130) },
            { 406, Kind::BODY, 1, 0, 0, 56, 18, rgb(200, 170, 130) },
            { 407, Kind::MISSILE, 5, 0, bits(0, 5), 20, 20, rgb(80, 255, 80) },
            { 408, Kind::HUMANOID, 21, bits(0, 7), bits(5, 1), 40, 56, rgb(60, 160, 60) },    // The player
            { 409, Kind::BODY, 2, 0, 0, 48, 16, rgb(60, 160, 60) },
            { 410, Kind::BARREL, 7, 0, bits(2, 5), 24, 34, rgb(70, 130, 60) },
            { 411, Kind::FOG, 5, 0, bits(0, 5), 32, 48, rgb(120, 255, 160) },
            { 412, Kind::LIGHT, 3, 0, bits(0, 3), 24, 40, rgb(255, 140, 30) },     // Burning barrel
            { 413, Kind::SPLASH, 1, 0, 0, 40, 8, rgb(150, 10, 10) },               // Pool of blood
            { 414, Kind::LIGHT, 1, 0, bits(0, 1), 8, 16, rgb(255, 230, 120) },     // Candle
            { 415, Kind::LIGHT, 1, 0, bits(0, 1), 28, 56, rgb(255, 230, 120) },    // Candelabra
            { 416, Kind::PICKUP, 1, 0, 0, 40, 12, rgb(140, 100, 60) },             // Shotgun
            { 417, Kind::PICKUP, 1, 0, 0, 48, 16, rgb(110, 110, 120) },            // Chaingun
            { 418, Kind::PICKUP, 1, 0, 0, 52, 16, rgb(90, 100, 90) },              // Rocket launcher
            { 419, Kind::PICKUP, 1, 0, 0, 52, 18, rgb(200, 80, 40) },              // Chainsaw
            { 420, Kind::PICKUP, 1, 0, 0, 8, 12, rgb(200, 170, 60) },              // Clip
            { 421, Kind::PICKUP, 1, 0, 0, 14, 8, rgb(200, 40, 30) },               // Shells
            { 422, Kind::PICKUP, 1, 0, 0, 8, 24, rgb(120, 120, 110) },             // Rocket
            { 423, Kind::PICKUP, 1, 0, 0, 14, 14, rgb(230, 230, 230) },            // Stimpack
            { 424, Kind::PICKUP, 1, 0, 0, 26, 18, rgb(240, 240, 240) },            // Medikit
            { 425, Kind::PICKUP, 2, 0, bits(1, 1), 30, 20, rgb(40, 200, 40) },     // Green armour
            { 426, Kind::PICKUP, 2, 0, bits(1, 1), 30, 20, rgb(40, 80, 230) },     // Blue armour
            { 427, Kind::LIGHT, 1, 0, bits(0, 1), 16, 72, rgb(220, 240, 255) },    // Light column
            { 428, Kind::PICKUP, 1, 0, 0, 22, 24, rgb(120, 90, 50) },              // Backpack
            { 429, Kind::PICKUP, 1, 0, 0, 52, 20, rgb(110, 120, 100) },            // Box of rockets
            { 430, Kind::PICKUP, 1, 0, 0, 28, 16, rgb(120, 140, 80) },             // Box of bullets
            { 431, Kind::PICKUP, 1, 0, 0, 32, 12, rgb(190, 60, 40) },              // Box of shells
            { 432, Kind::POLE, 1, 0, 0, 28, 112, rgb(150, 160, 170) },             // Tech pillar
            { 433, Kind::KEY, 2, 0, bits(1, 1), 14, 16, rgb(40, 80, 255) },
            { 434, Kind::KEY, 2, 0, bits(1, 1), 14, 16, rgb(255, 230, 40) },
            { 435, Kind::KEY, 2, 0, bits(1, 1), 14, 16, rgb(255, 40, 40) },
            { 436, Kind::PICKUP, 1, 0, bits(0, 1), 22, 54, rgb(60, 220, 60) },      // Radiation suit
            { 437, Kind::PICKUP, 2, 0, bits(0, 1), 24, 10, rgb(220, 60, 60) },      // Goggles
            { 438, Kind::PICKUP, 4, 0, bits(0, 4), 28, 26, rgb(60, 255, 120) },     // Computer map
            { 439, Kind::SPHERE, 4, 0, bits(0, 4), 24, 26, rgb(200, 200, 255) },    // Invisibility
            { 440, Kind::PICKUP, 4, 0, 0, 14, 16, rgb(80, 160, 255) },              // Health bonus
            { 441, Kind::SPHERE, 4, 0, bits(0, 4), 24, 26, rgb(80, 120, 255) },     // Soul sphere
            { 442, Kind::PICKUP, 4, 0, 0, 16, 14, rgb(80, 220, 80) },               // Armour bonus
            { 443, Kind::POLE, 1, 0, 0, 28, 72, rgb(160, 120, 100) },
            { 444, Kind::POLE, 1, 0, 0, 32, 64, rgb(210, 200, 170) },
            { 445, Kind::POLE, 1, 0, 0, 18, 72, rgb(210, 200, 170) },
            { 446, Kind::POLE, 1, 0, 0, 24, 40, rgb(40, 160, 60) },
            { 447, Kind::POLE, 1, 0, 0, 24, 40, rgb(170, 40, 40) },
            { 448, Kind::LIGHT, 3, 0, bits(0, 3), 26, 44, rgb(255, 120, 40) },    // Flaming skulls
            { 449, Kind::POLE, 1, 0, 0, 32, 64, rgb(100, 80, 60) },               // Dead tree
            { 450, Kind::POLE, 1, 0, 0, 28, 68, rgb(110, 100, 90) },
            { 451, Kind::POLE, 1, 0, 0, 20, 36, rgb(110, 100, 90) },
            { 452, Kind::KEY, 2, 0, bits(1, 1), 16, 18, rgb(40, 80, 255) },
            { 453, Kind::KEY, 2, 0, bits(1, 1), 16, 18, rgb(255, 40, 40) },
            { 454, Kind::KEY, 2, 0, bits(1, 1), 16, 18, rgb(255, 230, 40) },
            { 455, Kind::PICKUP, 1, 0, 0, 52, 16, rgb(70, 90, 150) },             // Plasma rifle
            { 456, Kind::PICKUP, 1, 0, 0, 60, 30, rgb(80, 140, 80) },             // Big gun
            { 457, Kind::PICKUP, 1, 0, 0, 16, 10, rgb(60, 200, 220) },            // Cell
            { 458, Kind::PICKUP, 1, 0, bits(0, 1), 22, 16, rgb(255, 40, 40) },    // Berserk
            { 459, Kind::PICKUP, 1, 0, 0, 32, 18, rgb(60, 200, 220) },            // Cell pack
            { 460, Kind::HANGING, 1, 0, 0, 24, 52, rgb(150, 40, 40) },
            { 461, Kind::LIGHT, 4, 0, bits(0, 4), 14, 52, rgb(255, 60, 40) },      // Red torch
            { 462, Kind::LIGHT, 4, 0, bits(0, 4), 14, 52, rgb(60, 120, 255) },     // Blue torch
            { 463, Kind::LIGHT, 4, 0, bits(0, 4), 14, 52, rgb(60, 255, 80) },      // Green torch
            { 464, Kind::SPHERE, 4, 0, bits(0, 4), 24, 26, rgb(80, 255, 80) },     // Invulnerability
            { 465, Kind::FOG, 10, 0, bits(0, 10), 36, 56, rgb(120, 255, 160) },    // Teleport fog
            { 466, Kind::MISSILE, 2, 0, bits(0, 2), 32, 32, rgb(120, 255, 80) },
            { 467, Kind::MISSILE, 6, 0, bits(0, 6), 48, 48, rgb(120, 255, 80) },
            { 468, Kind::FOG, 4, 0, bits(0, 4), 24, 24, rgb(120, 255, 80) },
            { 469, Kind::MISSILE, 2, 0, bits(0, 2), 14, 14, rgb(80, 160, 255) },
            { 470, Kind::MISSILE, 5, 0, bits(0, 5), 28, 28, rgb(80, 160, 255) },
            { 471, Kind::ROCKET, 4, bits(0, 1), bits(0, 4), 44, 44, rgb(160, 160, 150) },
            { 472, Kind::SPLASH, 3, 0, 0, 10, 12, rgb(190, 10, 10) },               // Blood
            { 473, Kind::SPLASH, 4, 0, bits(0, 1), 14, 16, rgb(200, 200, 190) },    // Bullet puff
        };

        // WHITE and DARK are the two colours of the direction code with the top byte set. Eyes,
        // mouths, key stripes and the white end of glow() use them too, so a change to the code
        // colours also shows there.
        constexpr uint32_t WHITE = 0xFF000000u | VIEW_CODE_ONE;
        constexpr uint32_t DARK = 0xFF000000u | VIEW_CODE_ZERO;

        // Frames from 32 up count as not set. The range test comes first because a shift by 32 or
        // more would be undefined.
        bool isSet(const uint32_t mask, const uint32_t frame) noexcept {
            return (frame < 32) && ((mask >> frame) & 1);
        }

        // Filled ellipse of 2 * rx + 1 by 2 * ry + 1 pixels around the centre pixel. A radius of 0
        // still draws a line one pixel thick, and a negative one draws nothing. There is no
        // clipping here: pixels outside the image are handed to setPixel as well.
        void fillEllipse(
            Image& image,
            const int32_t cx,
            const int32_t cy,
            const int32_t rx,
            const int32_t ry,
            const uint32_t color) {
            for (int32_t y = -ry; y <= ry; ++y) {
                for (int32_t x = -rx; x <= rx; ++x) {
                    // The ellipse equation multiplied by rx * rx * ry * ry, which avoids
                    // fractions. With rx = 2 and ry = 1 the limit is 4: (2, 0) gives 4 and is
                    // drawn, (1, 1) gives 1 + 4 = 5 and is not. The corners reach twice the limit,
                    // so rx * ry must not exceed 32767 or the int32_t sum overflows.
                    if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) {
                        setPixel(image, cx + x, cy + y, color);
                    }
                }
            }
        }

        // Glowing colours: towards white in the middle
        uint32_t glow(const uint32_t color, const int32_t t) noexcept {
            return mix(shade(color, 330), WHITE, t);
        }

        // A burst of fire: 'phase' 0 (small and white hot) to 256 (large and fading)
        void drawBurst(Image& image, const uint32_t color, const int32_t phase) {
            const int32_t cx = (int32_t) image.width / 2;
            const int32_t cy = (int32_t) image.height / 2;
            // The radius grows from 96/256 of half the smaller side to all of it. For a 20 x 20
            // picture with five frames the phases 0, 64, 128, 192 and 256 give radii 3, 5, 6, 8
            // and 10. At least 2 is kept so that tiny pictures still show something.
            const int32_t r = std::max<
                int32_t>(2, (int32_t) std::min(image.width, image.height) / 2 * (96 + phase * 160 / 256) / 256);
            // The largest disc goes first, as each smaller one covers its middle. The blend
            // towards white falls with the phase: at 256 the middle disc is down to 0, the same
            // colour as the outer one, and the core to 102. A phase above 256 would make the
            // middle value negative.
            fillEllipse(image, cx, cy, r, r, glow(color, 0));
            fillEllipse(image, cx, cy, r * 2 / 3, r * 2 / 3, glow(color, 128 - phase / 2));
            fillEllipse(image, cx, cy, r / 3, r / 3, glow(color, 230 - phase / 2));
        }

        // Humanoid in one of its poses; 'direction' 0 faces the viewer, 2 shows its left side, 4 its back
        void drawHumanoid(
            Image& image,
            const uint32_t color,
            const uint32_t direction,
            const uint32_t frame,
            const bool bBright) {
            // All proportions follow from the picture size. At 40 x 56 the head radius is 5, the
            // shoulders are at row 15 and the hips at row 33. The head starts at row 4, which
            // leaves the top two rows free for the direction code.
            const int32_t w = (int32_t) image.width;
            const int32_t h = (int32_t) image.height;
            const int32_t cx = w / 2;
            const int32_t headR = w / 7;
            const int32_t shoulderY = 4 + headR * 2 + 1;
            const int32_t hipY = h * 3 / 5;
            // Runs through -1, 0, 1, 2 for frames 0 to 3 and then repeats. It is added to one leg
            // and subtracted from the other, so that the legs move in opposite directions.
            const int32_t stride = (int32_t) (frame % 4) - 1;    // Walking frames move the legs
            const uint32_t body = (direction == 4) ? shade(color, 180) : color;
            // Also the number of pixels by which the head and the eye move left. Directions 5 to 7
            // do not reach this function; they reuse these pictures mirrored, which turns the
            // shift to the right.
            const int32_t side = (direction == 0 || direction == 4) ? 0 : (int32_t) direction;    // 1 ... 3: profile

            // Legs, torso, head
            fillRect(image, cx - w / 6 + stride, hipY, w / 8, h - hipY, shade(body, 200));
            fillRect(image, cx + w / 16 - stride, hipY, w / 8, h - hipY, shade(body, 200));
            // Two rows longer than the distance from shoulder to hip, so the torso overlaps the
            // tops of the legs and no gap can show between them.
            fillRect(image, cx - w / 5, shoulderY, w * 2 / 5, hipY - shoulderY + 2, body);
            fillEllipse(image, cx - side, 4 + headR, headR, headR, shade(body, 290));

            // Eyes: both from the front, one to the left in profile, none from behind
            if (direction == 0) {
                // The eyes sit one row above the centre of the head. In a picture 40 wide they are
                // at columns 18 and 22, on either side of column 20.
                setPixel(image, cx - headR / 2, 3 + headR, DARK);
                setPixel(image, cx + headR / 2, 3 + headR, DARK);
            } else if (direction != 4) {
                setPixel(image, cx - side - headR / 2 - 1, 3 + headR, DARK);
            }

            // Arms; attacking frames hold one arm forward (to the left in profile) with a flash
            const bool bAttack = (frame >= 4);
            // In both cases the arm ends where the torso begins, at cx - w / 5. With w = 40 that
            // is column 12: the profile arm covers columns 4 to 11 and the front or back arm
            // columns 8 to 11.
            const int32_t armX = (side > 0) ? cx - w / 5 - w / 5 : cx - w / 5 - w / 10;
            fillRect(
                image,
                armX,
                shoulderY + (bAttack ? 2 : 4),
                (side > 0) ? w / 5 : w / 10,
                bAttack ? w / 10 : hipY - shoulderY,
                shade(body, 230));
            // The other arm hangs at the right edge of the torso in all frames and directions;
            // attacking changes only the arm above.
            fillRect(image, cx + w / 5, shoulderY + 4, w / 10, hipY - shoulderY, shade(body, 230));

            if (bBright) {
                // The flash has radius 3, so its centre is kept at column 3 or further right to
                // stay inside the left edge. It comes last in order to cover the end of the arm.
                fillEllipse(image, std::max(armX, 3), shoulderY + 3, 3, 3, glow(rgb(255, 200, 60), 180));
            }
        }

        // The code of a turning picture: bit b of the direction as a white (1) or dark (0) 2 x 2
        // block at column VIEW_CODE_FIRST_COLUMN + 3b of the top two rows
        void drawDirectionCode(Image& image, const uint32_t direction) {
            // Three bits could hold all eight directions, but only 0 to 4 are drawn. Direction 3
            // is binary 011 and gives white, white, dark from left to right. The step of 3 leaves
            // one column between blocks, and a 0 bit is painted dark rather than left blank, so
            // direction 0 has a visible code too.
            for (uint32_t b = 0; b < 3; ++b) {
                const uint32_t color = ((direction >> b) & 1) ? WHITE : DARK;
                fillRect(image, (int32_t) (VIEW_CODE_FIRST_COLUMN + 3 * b), 0, 2, 2, color);
            }
        }

        // Still frame of a dying humanoid: sinking from standing (t = 0) to lying (t = 256)
        void drawFalling(Image& image, const uint32_t color, const int32_t t, const bool bGibbed) {
            const int32_t w = (int32_t) image.width;
            const int32_t h = (int32_t) image.height;
            // The height falls in a straight line from h to 8 while the base stays on the bottom
            // row. At h = 56, t = 42 gives 56 - 7 = 49 and t = 256 gives 8.
            const int32_t bodyH = std::max<int32_t>(4, h - (h - 8) * t / 256);
            const uint32_t body = bGibbed ? mix(color, rgb(170, 10, 10), 160) : color;
            // The body widens by the same amount on both sides and so stays centred: with w = 40
            // it goes from 20 columns starting at column 10 to all 40 columns starting at 0.
            fillRect(image, w / 4 - w * t / 1024, h - bodyH, w / 2 + w * t / 512, bodyH, body);
            // The head follows the top of the body down and slides right. With w = 40 its centre
            // ends at 20 + 14 = 34, and its radius of 5 then reaches column 39, the last one.
            fillEllipse(image, w / 2 + w * t / 700, h - bodyH + 3, w / 8, 3, shade(body, 280));

            if (bGibbed) {
                // Six drops at positions hashed from the drop number and t, so they lie
                // differently in each step of the fall. The last argument differs for column and
                // row to keep the two apart, and the row is limited to the current height of the
                // body.
                for (int32_t i = 0; i < 6; ++i) {
                    fillEllipse(
                        image,
                        (int32_t) hash(i, t, 7) % w,
                        h - 2 - (int32_t) hash(i, t, 9) % std::max(1, bodyH),
                        2,
                        2,
                        rgb(190, 20, 20));
                }
            }
        }

        // The single picture of a frame that looks the same from all sides; it carries no
        // direction code. The kind selects the shapes, and what they do not cover stays
        // transparent.
        Image drawStill(const SpriteSpec& spec, const uint32_t frame, const bool bBright) {
            Image image = blankImage(spec.width, spec.height, TRANSPARENT);
            const int32_t w = (int32_t) spec.width;
            const int32_t h = (int32_t) spec.height;
            // Progress through the resource, 0 at the first frame and 256 at the last. The maximum
            // avoids a division by zero for single-frame resources. A barrel has seven frames and
            // glows from frame 2, so its explosion starts at phase 2 * 256 / 6 = 85, not at 0.
            const int32_t phase = (int32_t) (frame * 256 / std::max<uint32_t>(1, spec.numFrames - 1));
            // Only the cases that draw with 'color' get this brightening. Those that use
            // spec.color directly look the same whether the frame is bright or not, unless they
            // call glow() themselves.
            const uint32_t color = bBright ? glow(spec.color, 40) : spec.color;

            switch (spec.kind) {
                case Kind::HUMANOID: {
                    if (bBright) {
                        // A missile of the humanoid's own (its first glowing frames), then its explosion
                        const uint32_t firstBright = (uint32_t) __builtin_ctz(spec.brightFrames);
                        // Phases count from the first glowing frame instead of frame 0. Resource
                        // 396 glows from frame 21, so frames 21 to 25 get 0, 50, 100, 150 and 200.
                        // The bit scan cannot meet an empty mask, as bBright means that at least
                        // one bit is set.
                        drawBurst(image, rgb(255, 120, 30), (int32_t) (frame - firstBright) * 50);
                        break;
                    }

                    // The first still frame is the one after the highest turning frame: for
                    // bits(0, 7) there are 25 leading zeros and 32 - 25 = 7. An empty mask is
                    // handled apart because __builtin_clz is undefined for 0.
                    const uint32_t firstStill = (spec.rotatingFrames == 0)
                        ? 0
                        : 32 - (uint32_t) __builtin_clz(spec.rotatingFrames);
                    const uint32_t numStill = spec.numFrames - firstStill;
                    const uint32_t i = frame - firstStill;
                    // With eight or more still frames there are two deaths, a plain one in the
                    // first half and a gibbed one in the second. Resource 393 has 12: frames 7 to
                    // 12 fall plainly and 13 to 18 gibbed. Resource 397 has 6 and therefore only
                    // the plain one.
                    const bool bGibbed = (numStill >= 8) && (i >= numStill / 2);
                    const uint32_t half = bGibbed ? numStill - numStill / 2
                                                  : ((numStill >= 8) ? numStill / 2 : numStill);
                    const uint32_t step = bGibbed ? i - numStill / 2 : i;
                    // The step starts at 1, so even the first still frame is already sinking. A
                    // half of six frames runs from t = 256 / 6 = 42 to 256, and the gibbed half
                    // starts again at 42.
                    drawFalling(image, spec.color, (int32_t) ((step + 1) * 256 / std::max<uint32_t>(1, half)), bGibbed);
                    break;
                }

                // The second frame of a corpse differs from the first only in the shade of the
                // body, 200 instead of 160. The head and the blood are drawn over the body.
                case Kind::BODY:
                    fillEllipse(
                        image, w / 2, h - h / 3, w / 2 - 1, h / 3, shade(spec.color, 160 + (int32_t) frame * 40));
                    fillEllipse(image, w / 2 + w / 4, h - h / 2, w / 8, h / 4, shade(spec.color, 260));
                    fillEllipse(image, w / 3, h - 3, w / 6, 2, rgb(150, 10, 10));
                    break;

                case Kind::FLOATER: {
                    // Dying: flattening and darkening
                    const int32_t ry = std::max<int32_t>(3, h / 2 - 2 - (int32_t) frame * h / 12);
                    // The centre moves down as the radius shrinks, which keeps the lowest row at h
                    // - 1 so that the body settles on the floor. At h = 56 the five radii are 26,
                    // 22, 17, 12 and 8.
                    fillEllipse(image, w / 2, h - ry - 1, w / 2 - 2, ry, shade(spec.color, 256 - (int32_t) frame * 30));
                    fillEllipse(image, w / 2, h - ry - 1, w / 8, std::max<int32_t>(1, ry / 4), rgb(140, 10, 10));
                    break;
                }

                case Kind::SKULL:
                case Kind::MISSILE:
                case Kind::ROCKET:
                case Kind::BARREL:
                    // The dull barrel frames differ only in the height of the dark band, which
                    // drops by two rows per frame.
                    if (spec.kind == Kind::BARREL && !bBright) {
                        fillRect(image, 2, 2, w - 4, h - 2, spec.color);
                        fillRect(image, 2, 6 + (int32_t) frame * 2, w - 4, 3, shade(spec.color, 160));
                        fillEllipse(image, w / 2, 3, w / 2 - 3, 2, rgb(90, 230, 70));
                    } else if (spec.kind == Kind::SKULL && !bBright) {
                        // The skull's last two frames, 9 and 10 of 11, no longer glow: they are
                        // grey remains at phases 230 and 256, with shades of 85 and 72.
                        fillEllipse(image, w / 2, h / 2, w / 3, h / 3, shade(rgb(90, 90, 90), 200 - phase / 2));
                    } else {
                        // Only a missile burns in its own colour; skulls, rockets and barrels
                        // share one orange. A missile has no separate picture for its flight, so
                        // its first frame is simply the smallest burst.
                        drawBurst(image, spec.kind == Kind::MISSILE ? spec.color : rgb(255, 150, 40), phase);
                    }
                    break;

                case Kind::FOG:
                    for (int32_t i = 0; i < 10; ++i) {
                        // Centres lie between 2 and w - 3, so sparks of radius 2 stay inside the
                        // picture; rows work the same way. Width and height must be above 4, or
                        // the remainder would divide by zero. The frame is part of the hash, which
                        // makes the sparks jump from frame to frame.
                        const int32_t x = 2 + (int32_t) (hash((uint32_t) i, frame, 21) % (uint32_t) (w - 4));
                        const int32_t y = 2 + (int32_t) (hash((uint32_t) i, frame, 22) % (uint32_t) (h - 4));
                        fillEllipse(image, x, y, 2, 2, glow(spec.color, (int32_t) hash((uint32_t) i, frame, 23)));
                    }
                    break;

                case Kind::SPLASH:
                    // Each frame adds a drop. The column offsets for drops 0 to 5 are -3, 2, 0,
                    // -2, 3 and 1, so no two share a column centre. The maximum in the row keeps
                    // the remainder from dividing by zero at a height of 4.
                    for (int32_t i = 0; i < 3 + (int32_t) frame; ++i) {
                        fillEllipse(
                            image,
                            w / 2 + ((i * 5) % 7) - 3,
                            h - 3 - ((i * 3 + (int32_t) frame * 2) % std::max(1, h - 4)),
                            2,
                            2,
                            shade(color, 256 - (int32_t) frame * 30));
                    }
                    // In the table only the pool of blood, resource 413, is this low. Its ellipse
                    // covers nearly the whole picture and is painted over the drops.
                    if (spec.height <= 8) {
                        fillEllipse(image, w / 2, h / 2, w / 2 - 1, h / 2 - 1, color);
                    }
                    break;

                case Kind::PICKUP:
                    fillRect(image, 1, std::max(1, h / 4), w - 2, h - std::max(1, h / 4), color);
                    // The highlight brightens by 20 with each frame, which makes the four-frame
                    // bonuses shimmer.
                    fillRect(image, 2, std::max(1, h / 4) + 1, w - 4, 2, shade(color, 300 + (int32_t) frame * 20));
                    // The red cross is tied to the exact colours of resources 423 and 424.
                    // Changing either colour in the table removes its cross, and another pickup
                    // given one of these colours would get one.
                    if (spec.color == rgb(230, 230, 230) || spec.color == rgb(240, 240, 240)) {
                        fillRect(image, w / 2 - 1, h / 4 + 2, 3, h / 2, rgb(220, 20, 20));
                        fillRect(image, w / 2 - 4, h / 2, 9, 3, rgb(220, 20, 20));
                    }
                    break;

                case Kind::SPHERE:
                    fillEllipse(image, w / 2, h / 2, w / 2 - 1, h / 2 - 1, color);
                    // The highlight moves right by one pixel per frame: at a width of 24 it goes
                    // from column 9 to column 12.
                    fillEllipse(image, w / 2 - 3 + (int32_t) frame, h / 2 - 3, 3, 3, glow(spec.color, 200));
                    break;

                case Kind::KEY:
                    fillRect(image, 2, h / 3, w - 4, h - h / 3, color);
                    // The stripe is dark in the dull frame and white in the glowing one, so a key
                    // blinks as its two frames alternate.
                    fillRect(image, 4, h / 3 + 2, w - 8, 3, bBright ? WHITE : DARK);
                    break;

                case Kind::POLE:
                    fillRect(image, w / 2 - 3, 8, 6, h - 8, shade(spec.color, 200));
                    fillEllipse(image, w / 2, 8, w / 2 - 1, 7, spec.color);
                    fillRect(image, w / 4, h - 4, w / 2, 4, shade(spec.color, 150));
                    break;

                case Kind::LIGHT: {
                    // The flame is at most 14 rows high and two rows taller in odd frames, which
                    // makes it flicker. A torch 52 high alternates between 14 and 16; the post
                    // below it shortens to match.
                    const int32_t flameH = std::min(h / 3, 14) + (int32_t) (frame % 2) * 2;
                    fillRect(
                        image, w / 2 - std::max(1, w / 8), flameH, std::max(2, w / 4), h - flameH, rgb(100, 90, 80));
                    // Drawn after the post, since the flame reaches down over its top. The minimum
                    // radii keep the flame and its core visible on something as narrow as the
                    // candle, which is 8 wide.
                    fillEllipse(image, w / 2, flameH / 2 + 1, std::max(2, w / 3), flameH / 2, color);
                    fillEllipse(
                        image,
                        w / 2,
                        flameH / 2 + 2,
                        std::max(1, w / 6),
                        std::max(1, flameH / 4),
                        glow(spec.color, 220));
                    break;
                }

                case Kind::HANGING:
                    fillRect(image, w / 2 - 1, 0, 2, h / 4, rgb(90, 90, 90));
                    fillEllipse(image, w / 2, h / 2 + h / 8, w / 2 - 2, h / 3, color);
                    break;
            }

            return image;
        }

        // One picture of a turning frame in direction 0 ... 4
        Image drawTurning(const SpriteSpec& spec, const uint32_t frame, const bool bBright, const uint32_t direction) {
            Image image = blankImage(spec.width, spec.height, TRANSPARENT);
            const int32_t w = (int32_t) spec.width;
            const int32_t h = (int32_t) spec.height;

            switch (spec.kind) {
                case Kind::FLOATER:
                case Kind::SKULL: {
                    const uint32_t color = bBright ? glow(spec.color, 60) : spec.color;
                    // The margin of 3 keeps the ball clear of the direction code in the top two
                    // rows: at 56 x 56 the radius is 25 and the ball starts at row 3.
                    const int32_t r = std::min(w, h) / 2 - 3;
                    // The face slides left as the thing turns away. With r = 25 the shift is 6, 12
                    // and 18 pixels for directions 1, 2 and 3.
                    const int32_t side = (direction == 0 || direction == 4) ? 0 : (int32_t) direction * r / 4;

                    // The flames come before the skull so that it hides their upper part. Their
                    // height alternates between even and odd frames.
                    if (spec.kind == Kind::SKULL) {
                        fillEllipse(
                            image,
                            w / 2,
                            h - r / 2 - 2,
                            r,
                            r / 2 + (int32_t) (frame % 2) * 2,
                            glow(rgb(255, 130, 30), 60));
                    }

                    fillEllipse(image, w / 2, h / 2, r, r, color);

                    // Nothing of the face is visible from behind. Otherwise the mouth opens to 2,
                    // 3 and 4 rows in turn as the frames advance.
                    if (direction != 4) {
                        fillEllipse(
                            image,
                            w / 2 - side,
                            h / 2 - r / 4,
                            std::max(1, r / 4),
                            std::max(1, r / 4),
                            (spec.kind == Kind::SKULL) ? DARK : rgb(40, 200, 60));
                        fillRect(
                            image,
                            w / 2 - side - r / 3,
                            h / 2 + r / 3,
                            std::max(2, r * 2 / 3),
                            2 + (int32_t) frame % 3,
                            DARK);
                    }
                    break;
                }

                case Kind::ROCKET: {
                    // Long from the side, round from the front and the back
                    const int32_t len = (direction == 0 || direction == 4)
                        ? 6
                        : 6 + (int32_t) (4 - std::abs(2 - (int32_t) direction)) * 5;
                    fillRect(image, w / 2 - len, h / 2 - 3, 2 * len, 6, spec.color);
                    fillEllipse(
                        image, w / 2 + ((direction == 4) ? 0 : -len), h / 2, 3, 3, glow(rgb(255, 160, 40), 120));
                    break;
                }

                // In the table only humanoids get here. A new kind with turning frames would be
                // drawn as a humanoid unless it gets a case of its own.
                default:
                    drawHumanoid(image, spec.color, direction, frame, bBright);
                    break;
            }

            // This has to come last, because a shape drawn afterwards could paint over the code.
            drawDirectionCode(image, direction);
            return image;
        }

        // Centres the picture on its thing and puts its base on the floor: a picture 56 high gets
        // a top offset of 52, and the renderer's 4 extra units make up the rest. The offsets are
        // read before the image is moved into the view, as its size cannot be relied on
        // afterwards.
        SpriteWriter::View viewOf(Image image) {
            SpriteWriter::View view;
            view.leftOffset = (int16_t) (image.width / 2);
            view.topOffset = (int16_t) ((int32_t) image.height - SPRITE_EXTRA_Z);
            view.image = std::move(image);
            return view;
        }
    }

    // Builds the complete resource for one table entry and throws WriterError for a number the
    // table does not hold.
    Bytes buildDemoSprite(const uint32_t resourceNum) {
        const SpriteSpec* const pSpec = std::find_if(std::begin(SPRITES), std::end(SPRITES), [&](const SpriteSpec& s) {
            return s.resourceNum == resourceNum;
        });

        if (pSpec == std::end(SPRITES))
            throw WriterError("the demo disc has no sprite " + std::to_string(resourceNum));

        const SpriteSpec& spec = *pSpec;
        std::vector<SpriteWriter::Frame> frames(spec.numFrames);

        for (uint32_t f = 0; f < spec.numFrames; ++f) {
            SpriteWriter::Frame& frame = frames[f];
            const bool bBright = isSet(spec.brightFrames, f);

            if (!isSet(spec.rotatingFrames, f)) {
                frame.views.push_back(viewOf(drawStill(spec, f, bBright)));
                continue;
            }

            frame.bEightViews = true;

            // The pictures are added in the order of their directions, so the index of a view
            // equals its direction. The map below depends on that.
            for (uint32_t d = 0; d <= 4; ++d) {
                frame.views.push_back(viewOf(drawTurning(spec, f, bBright, d)));
            }

            for (uint32_t d = 0; d < 8; ++d) {
                frame.viewOfDirection[d] = (d <= 4) ? d : 8 - d;
                frame.mirrored[d] = (d > 4);
            }
        }

        // All frames of a sprite share these options. Four bits tell only 16 values apart, which
        // leaves little room for extra shades in a drawing.
        CelEncoder::Options options;
        options.bitsPerPixel = 4;
        options.bCoded = true;
        options.bPacked = true;
        return SpriteWriter::buildSprite(frames, options);
    }

}

namespace DemoDisc {
    // Adds the sprites in table order, which is ascending by number. Each one is looked up again
    // by its number, so a repeated number would add the first entry's pictures twice.
    void addSprites(Content& content) {
        using namespace DemoSprites;

        for (const SpriteSpec& spec : SPRITES) {
            content.rez.add(spec.resourceNum, DemoDisc::TYPE_SPRITE, buildDemoSprite(spec.resourceNum));
        }
    }
}
