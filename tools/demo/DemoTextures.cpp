// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoDisc.h"
#include "DemoTextureArt.h"

#include <algorithm>
#include <functional>

// The wall textures and flats, and the texture information (resource 1) that lists them.
//
// Numbering: resource 1 is the information; wall texture i is resource FIRST_WALL_RESOURCE + i; flat i is
// resource FIRST_FLAT_RESOURCE + i. The program's tables fix a few of them: the skies are resources 32 to 34
// (walls 30 to 32), the switches are the wall pairs (39, 44), (40, 45), (41, 46), (42, 47), (43, 48) and
// (72, 73), and flats 4-6, 33-36 and 37-40 are animation frames. The themed textures of
// DemoThemeTextures.cpp follow the first 74 walls and 41 flats.
namespace DemoDisc {
    using namespace DiscWriter;

    namespace {
        using namespace DemoTextureArt;

        constexpr uint32_t FIRST_WALL_RESOURCE = 2;
        // addTextures() compares these two counts with what makeWalls() and makeFlats() return, so
        // a texture added before the themed ones needs its count raised here. It also shifts each
        // later number, which makeNames() in DemoTextureNames.cpp has to follow.
        constexpr uint32_t NUM_FIRST_WALLS = 74;    // Then the themed walls
        constexpr uint32_t NUM_FIRST_FLATS = 41;    // Then the themed flats

        // The walls may fill the numbers up to the first view border (rBACKGROUNDMASK, 119); the flats
        // follow the sprites (385 to 473)
        constexpr uint32_t LAST_WALL_RESOURCE = 118;
        constexpr uint32_t FIRST_FLAT_RESOURCE = 500;

        // Courses of 32 x 16 bricks, every other course shifted by half a brick. The tests run
        // from the outside in: two pixels of mortar at the right and bottom of a cell, then the
        // bevel, then the face.
        Indexed bricks(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 64, material);
            const int brickW = 32;
            const int brickH = 16;

            for (int y = 0; y < 64; ++y) {
                const int row = y / brickH;
                const int inY = y % brickH;

                for (int x = 0; x < 64; ++x) {
                    const int inX = (x + (row & 1) * brickW / 2) % brickW;
                    // Identifies the brick, so that all pixels of its face get the same tone from
                    // hash(). A course yields at most the values 0 to 2, and adding row * 7 keeps
                    // the courses apart: x 20, y 20 is row 1, (20 + 16) / 32 = 1, brick 8.
                    const int brick = ((x + (row & 1) * brickW / 2) / brickW) + row * 7;
                    int level;

                    if ((inY >= brickH - 2) || (inX >= brickW - 2)) {
                        level = 2 + jitter(x, y, seed, 1);    // Mortar
                    } else if (inY == 0 || inX == 0) {
                        level = 10;    // Lit top and left edges
                    } else if (inY == brickH - 3 || inX == brickW - 3) {
                        level = 5;    // Shadowed lower and right edges
                    } else {
                        level = 7 + (int32_t) (hash((uint32_t) brick, 0, seed) % 3) + jitter(x, y, seed + 1, 1);
                    }

                    // Limiting to WALL_TOP keeps noise from running into 14 and 15, which are
                    // accent colours and not brighter steps of the ramp.
                    t.set(x, y, clampLevel(level, WALL_TOP));
                }
            }

            return t;
        }

        // Blocks of 32 x 32 in a running bond. The noise is given a period of 128, the texture's
        // size, so the grain joins up when the wall repeats; the bevel then replaces the grain at
        // the block's borders.
        Indexed stoneBlocks(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(128, 128, material);

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    const int bx = (x + ((y / 32) % 2) * 16) % 32;
                    const int by = y % 32;
                    const int grain = (int32_t) smoothNoise(x, y, 8, 128, seed) / 40 + jitter(x, y, seed + 3, 1);
                    int level = 4 + grain;

                    if (bx == 0 || by == 0) {
                        level = 11;
                    } else if (bx == 1 || by == 1) {
                        level = 9;
                    } else if (bx >= 30 || by >= 30) {
                        level = 1;
                    }

                    t.set(x, y, clampLevel(level, WALL_TOP));
                }
            }

            return t;
        }

        // Panels of 32 x 64 with a bevel two pixels wide. The outermost lines are tested before
        // the inner ones, and light before dark, so a corner shared by two edges takes the level
        // of the earlier test.
        Indexed metalPanels(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material, rgb(250, 250, 230));

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int px = x % 32;
                    const int py = y % 64;
                    // The hash depends on y alone, so a whole row shares its tone and the surface
                    // shows horizontal streaks.
                    int level = 7 + (int32_t) (hash((uint32_t) y, 0, seed) % 2) +
                        jitter(x, y, seed, 1) / 2;    // Brushed rows

                    if (px == 0 || py == 0) {
                        level = 12;
                    } else if (px == 31 || py == 63) {
                        level = 2;
                    } else if (px == 1 || py == 1) {
                        level = 10;
                    } else if (px == 30 || py == 62) {
                        level = 4;
                    }

                    // Distance to the nearest rivet, whose centres are at columns 4 and 27 and
                    // rows 4 and 59 of the panel. A squared distance of up to 2 covers a 3 x 3
                    // block. Column 3, row 4 gives -1 + 0, the lit side; column 28, row 59 gives 1
                    // + 0, the shadow.
                    const int rx = (px < 16) ? px - 4 : px - 27;
                    const int ry = (py < 32) ? py - 4 : py - 59;

                    if (rx * rx + ry * ry <= 2) {
                        level = (rx + ry < 0) ? 14 : 3;    // Rivets: lit above, shadow below
                    }

                    // The limit is 14 here, not WALL_TOP, because the lit side of a rivet uses the
                    // first accent colour.
                    t.set(x, y, clampLevel(level, 14));
                }
            }

            return t;
        }

        // Panels of 16 x 32, four across and two down. Edges are set first, then the lamp block
        // and the vents overwrite the inside. Accent 14 is the lamp's full colour and 15 a shade
        // of it for an unlit lamp.
        Indexed techPanel(const uint32_t material, const uint32_t light, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 64, material, light, shade(light, 150));

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = 6 + jitter(x, y, seed, 1);

                    if (x % 16 == 0) {
                        level = 11;
                    } else if (x % 16 == 15) {
                        level = 2;
                    } else if (y % 32 == 0) {
                        level = 10;
                    } else if (y % 32 == 31) {
                        level = 3;
                    }

                    // A row of indicator lights in each panel, some lit
                    const int lx = x % 16;
                    const int ly = y % 32;

                    if (lx >= 5 && lx <= 10 && ly >= 6 && ly <= 9) {
                        // Hashing the panel's column and row instead of the pixel gives the whole
                        // 6 x 4 block one state; hashing x and y would make it speckled.
                        const bool bLit = hash((uint32_t) (x / 16), (uint32_t) (y / 32), seed) > 90;
                        level = bLit ? 14 : 15;
                    }

                    if (lx >= 3 && lx <= 12 && ly >= 14 && ly <= 26) {
                        // Dark lines at rows 14, 17, 20, 23 and 26 of the panel, with two lighter
                        // rows between them.
                        level = ((ly - 14) % 3 == 0) ? 3 : 8;    // Vent slots
                    }

                    t.set(x, y, clampLevel(level, 15));
                }
            }

            return t;
        }

        // Four vertical planks, 16 columns each, with a dark gap and a lit edge at the left of
        // each one.
        Indexed woodPlanks(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material);

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int plank = x / 16;
                    // Scaling x up and y down makes the noise change eight times faster across
                    // than along the plank, which draws it out into vertical grain. The plank
                    // number in the seed stops the grain from running on into the next plank.
                    const int grain = (int32_t) smoothNoise(x * 4, y / 2, 16, 256, seed + (uint32_t) plank) / 50;
                    int level = 5 + grain + (int32_t) (hash((uint32_t) plank, 1, seed) % 3);

                    if (x % 16 == 0) {
                        level = 1;
                    } else if (x % 16 == 1) {
                        level = 10;
                    }

                    if ((y % 64 == 10 || y % 64 == 11) && (x % 16 == 8)) {
                        level = 13;
                    }    // Nails

                    t.set(x, y, clampLevel(level, WALL_TOP));
                }
            }

            return t;
        }

        // Two scales of noise make the clouding, and veins are drawn along its contour lines. Both
        // have a period of 64, so the pattern tiles.
        Indexed marble(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 64, material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int n = (int32_t) smoothNoise(x, y, 16, 64, seed) +
                        (int32_t) smoothNoise(x, y, 4, 64, seed + 9) / 3;
                    // A vein appears where n % 64 is 30 to 34, a narrow band that recurs every 64
                    // steps of n. For n = 95 the remainder is 31 and the distance 1, a vein; for n
                    // = 200 it is 8 and the distance 24, so the level is 9 + 2 = 11.
                    const int vein = std::abs((n % 64) - 32);
                    int level = (vein < 3) ? 4 : 9 + n / 100;

                    if (x == 0 || y == 0) {
                        level = 12;
                    }
                    // Tested after the lit edge, so the dark edge wins in the two corners where
                    // both apply.
                    if (x == 63 || y == 63) {
                        level = 3;
                    }

                    t.set(x, y, clampLevel(level, WALL_TOP));
                }
            }

            return t;
        }

        // Four vertical pipes of 16 columns. The profile gives the roundness: brightest at column
        // 6, falling off to 1 at both sides, so neighbouring pipes are separated by a dark line.
        Indexed pipes(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material);

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int px = x % 16;
                    const int profile[16] = { 1, 4, 7, 9, 11, 12, 13, 12, 11, 10, 9, 8, 6, 5, 3, 1 };
                    int level = profile[px];

                    if (y % 64 >= 28 && y % 64 <= 33) {
                        // A collar is a bright row, four rows two levels darker than the pipe, and
                        // a dark row. At the pipe's outer columns 1 - 2 is below zero, which the
                        // clamp below brings back to 0.
                        level = (y % 64 == 28) ? 13 : ((y % 64 == 33) ? 2 : level - 2);    // Pipe collars
                    }

                    level += jitter(x, y, seed, 1) / 2;
                    t.set(x, y, clampLevel(level, WALL_TOP));
                }
            }

            return t;
        }

        // Draws frame, panel lines and the seam in one chain of tests, with the frame first so
        // that the horizontal lines stop at it. The warning band is laid over the result, between
        // the frame's sides.
        Indexed door(const uint32_t material, const uint32_t stripe, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material, stripe, rgb(30, 28, 24));

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = 7 + jitter(x, y, seed, 1);

                    if (x < 4 || x >= 60) {
                        level = (x == 0 || x == 60) ? 11 : 4;
                    }    // Frame
                    else if (y % 32 == 0) {
                        level = 10;
                    } else if (y % 32 == 31) {
                        level = 3;
                    } else if (x == 31 || x == 32) {
                        level = (x == 31) ? 2 : 10;
                    }    // The two leaves meet

                    if (y >= 104 && y < 120 && x >= 4 && x < 60) {
                        // Adding x and y makes the bands diagonal, eight pixels wide along a row.
                        // At x 4, y 104 the sum 108 / 8 = 13 is odd and takes the stripe colour;
                        // from x 8 on it is 14, the dark accent.
                        level = (((x + y) / 8) % 2) ? 14 : 15;    // Warning stripes
                    }

                    t.set(x, y, clampLevel(level, 15));
                }
            }

            return t;
        }

        // One picture of an off and on pair. Material and seed must be the same for both, so that
        // only the lever and the lamp's colour change when the game swaps the pictures.
        Indexed switchPanel(const uint32_t material, const bool bOn, const uint32_t seed) {
            const uint32_t light = bOn ? rgb(60, 240, 80) : rgb(230, 40, 30);
            Indexed t = wallWithRamp(64, 128, material, light, shade(light, 140));

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = 6 + jitter(x, y, seed, 1);

                    if (x % 32 == 0 || y % 64 == 0) {
                        level = 11;
                    } else if (x % 32 == 31 || y % 64 == 63) {
                        level = 2;
                    }

                    // The switch box with its lever and lamp
                    if (x >= 20 && x < 44 && y >= 40 && y < 88) {
                        // Dark at the top and left and light at the bottom and right, the reverse
                        // of the panel around it, so that the box looks sunk into the wall.
                        level = (x == 20 || y == 40) ? 3 : ((x == 43 || y == 87) ? 12 : 5);
                        // The lever is 16 rows high: rows 48 to 63 when on, 64 to 79 when off.
                        const int leverTop = bOn ? 48 : 64;

                        if (x >= 29 && x < 35 && y >= leverTop && y < leverTop + 16) {
                            level = (x == 29) ? 12 : 9;
                        }

                        // Drawn after the lever because the two overlap in the off position: the
                        // lamp starts at row 78 and covers the lever's last two rows.
                        if (x >= 28 && x < 36 && y >= 78 && y < 84) {
                            level = (y == 78) ? 15 : 14;
                        }
                    }

                    t.set(x, y, clampLevel(level, 15));
                }
            }

            return t;
        }

        // 256 columns (a quarter turn) by 128 rows: a sky gradient over a ridge of hills
        Indexed sky(const uint32_t zenith, const uint32_t horizon, const uint32_t hills, const uint32_t seed) {
            // The palette starts empty and is filled in the order the levels below rely on: 0 to 9
            // the gradient, 10 to 12 the near hills, 13 to 15 the far ones. The near hills get the
            // smaller shade factors and so stand out darker.
            Indexed t(256, 128);

            for (uint32_t i = 0; i < 10; ++i) {
                t.palette.push_back(mix(zenith, horizon, (int32_t) (i * 256 / 9)));
            }

            for (uint32_t i = 0; i < 6; ++i) {
                t.palette.push_back(shade(hills, 60 + (int32_t) i * 30));
            }

            for (int x = 0; x < 256; ++x) {
                // Two layers of hills that join up where the texture repeats
                const int far = 70 + (int32_t) smoothNoise(x, 0, 32, 256, seed) / 6;
                // The period of 256 equals the texture's width, which is what makes column 255
                // lead back into column 0.
                const int near = 92 + (int32_t) smoothNoise(x, 0, 16, 256, seed + 5) / 8;

                for (int y = 0; y < 128; ++y) {
                    // The gradient takes one step every ten rows and stays at 9 from row 90.
                    // Jitter on every third row only roughens the borders between the steps; it
                    // can give -1 at the top, hence the lower clamp below.
                    int level = std::min(9, y * 10 / 100 + jitter(x, y, seed + 7, 1) * ((y % 3) == 0));

                    // Near hills are tested first because they stand in front: below both skylines
                    // a pixel belongs to them. With near = 100, row 118 gives 10 + 18 / 8 = 12.
                    if (y >= near) {
                        level = 10 + std::min(2, (y - near) / 8);
                    } else if (y >= far) {
                        level = 13 + std::min(2, (y - far) / 10);
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        // A night sky: stars in a dark gradient over a far range of mountains with a few lit windows
        Indexed nightSky(const uint32_t zenith, const uint32_t horizon, const uint32_t range, const uint32_t seed) {
            // Palette layout: 0 to 8 the gradient, 9 the one light colour, 10 to 15 the mountains
            // from dark to lighter. Sixteen entries are all that a wall can hold.
            Indexed t(256, 128);

            for (uint32_t i = 0; i < 9; ++i) {
                t.palette.push_back(mix(zenith, horizon, (int32_t) (i * 256 / 8)));
            }

            t.palette.push_back(rgb(250, 245, 220));    // 9: stars and windows
            for (uint32_t i = 0; i < 6; ++i) {
                t.palette.push_back(shade(range, 50 + (int32_t) i * 25));
            }

            for (int x = 0; x < 256; ++x) {
                // The skyline adds a fine and a broad noise, both with a period of 256 columns, so
                // that it closes on itself.
                const int ridge = 84 + (int32_t) smoothNoise(x, 0, 16, 256, seed) / 10 +
                    (int32_t) smoothNoise(x, 0, 64, 256, seed + 1) / 12 - 20;

                for (int y = 0; y < 128; ++y) {
                    int level = std::min(8, y * 9 / 110);

                    // A star needs a hash below 3, so only a few pixels qualify, and those must
                    // lie above both the ridge and row 90.
                    if ((y < ridge) && (hash((uint32_t) x, (uint32_t) y, seed + 2) < 3) && (y < 90)) {
                        level = 9;
                    }

                    if (y >= ridge) {
                        level = 10 + std::min(5, (y - ridge) / 6);

                        // Halving both coordinates makes a window a block of 2 x 2 pixels.
                        // Starting more than six rows below the ridge keeps windows off the crest.
                        if ((y > ridge + 6) && (hash((uint32_t) (x / 2), (uint32_t) (y / 2), seed + 3) < 2)) {
                            level = 9;
                        }
                    }

                    // No clamp is needed: the gradient stays in 0 to 8, lights are 9 and mountains
                    // 10 to 15.
                    t.set(x, y, level);
                }
            }

            return t;
        }

        // A burning sky: a red gradient with drifting smoke over jagged peaks with glowing feet
        Indexed hellSky(const uint32_t zenith, const uint32_t horizon, const uint32_t peaks, const uint32_t seed) {
            // Palette layout: 0 to 8 the burning gradient, 9 to 13 the rock of the peaks, then the
            // two glow colours.
            Indexed t(256, 128);

            for (uint32_t i = 0; i < 9; ++i) {
                t.palette.push_back(mix(zenith, horizon, (int32_t) (i * 256 / 8)));
            }

            for (uint32_t i = 0; i < 5; ++i) {
                t.palette.push_back(shade(peaks, 40 + (int32_t) i * 30));
            }

            t.palette.push_back(rgb(255, 120, 20));    // 14: the glow at the peaks' feet
            t.palette.push_back(rgb(255, 220, 90));    // 15: its brightest

            for (int x = 0; x < 256; ++x) {
                // Peaks: a saw of straight flanks, 32 columns apart, of random heights
                const int tooth = x / 32, inTooth = x % 32;
                const int height = 30 + (int32_t) (hash((uint32_t) tooth, 0, seed) % 36);
                // The tooth after the last one is tooth 0 again (% 8), so the falling flank at the
                // right edge aims at the height that the repeated texture really continues with.
                const int nextHeight = 30 + (int32_t) (hash((uint32_t) ((tooth + 1) % 8), 0, seed) % 36);
                // Rises from 0 to the full height over 16 columns, then moves towards half the
                // next peak's height. With heights 40 and 60, column 8 gives 20, column 16 gives
                // 40 and column 24 gives 40 - 10 * 8 / 16 = 35.
                const int flank = (inTooth < 16) ? height * inTooth / 16
                                                 : height + (nextHeight / 2 - height) * (inTooth - 16) / 16;
                // Peaks are measured upwards from row 118 and are at least 8 high, so the ridge is
                // never lower than row 110. The glow from row 120 down therefore always lies on
                // rock, not on sky.
                const int ridge = 118 - std::max(flank + (int32_t) smoothNoise(x, 0, 4, 256, seed + 3) / 40 - 3, 8);

                for (int y = 0; y < 128; ++y) {
                    const int smoke = (int32_t) smoothNoise(x, y * 2, 32, 256, seed + 1) / 64 - 1;
                    // Smoke shifts the gradient by whole levels: at row 50 the base is 450 / 100 =
                    // 4, and smoke of -1 makes it 3. The clamp keeps it out of the rock colours,
                    // which begin at 9.
                    int level = std::clamp(y * 9 / 100 + smoke, 0, 8);

                    if (y >= ridge) {
                        level = 9 + std::min(4, (y - ridge) / 8);
                    }

                    if (y >= 120) {
                        level = (hash((uint32_t) x, (uint32_t) y, seed + 2) < 90) ? 15 : 14;
                    }

                    t.set(x, y, level);
                }
            }

            return t;
        }

        // A chequerboard of 16-pixel tiles. 64 holds an even number of them, so the light and dark
        // pattern carries on across the flat's edges.
        Indexed floorTiles(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const bool bDark = ((x / 16) + (y / 16)) & 1;
                    int level = (bDark ? 12 : 18) + jitter(x, y, seed, 2);

                    if (x % 16 == 0 || y % 16 == 0) {
                        level = 6;
                    } else if (x % 16 == 1 || y % 16 == 1) {
                        // Added to the level instead of replacing it, so that the lit edge of a
                        // dark tile stays darker than that of a light one.
                        level += 5;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Bars two pixels wide around 6 x 6 holes. The first line of a bar is six levels brighter
        // than the second, which makes it look raised, and every 32 pixels a plain bright line
        // marks the joint between sections.
        Indexed grate(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int gx = x % 8;
                    const int gy = y % 8;
                    int level = 3;    // The dark below

                    if (gx < 2 || gy < 2) {
                        level = 20 + (gx == 0 || gy == 0) * 6 + jitter(x, y, seed, 2);
                    }
                    if (x % 32 == 0 || y % 32 == 0) {
                        level = 28;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Coarse and fine noise are summed into lumps. With values of 200 and 90, n is 100 + 30 =
        // 130 and the level 6 + 10 = 16 before jitter.
        Indexed rock(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int n = (int32_t) smoothNoise(x, y, 16, 64, seed) / 2 +
                        (int32_t) smoothNoise(x, y, 4, 64, seed + 1) / 3;
                    int level = 6 + n / 12 + jitter(x, y, seed + 2, 2);

                    // Keeps the pixels whose noise is between 123 and 133. Such a narrow slice of
                    // a smooth field is a thin winding line, so the cracks are connected and do
                    // not appear as scattered dots.
                    if (std::abs((int32_t) smoothNoise(x, y, 8, 64, seed + 3) - 128) < 6) {
                        level = 3;
                    }    // Cracks

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Splits the 32 entries in two, 24 for the surround and 8 for the lamp, and so cannot use
        // flatWithRamp(). Levels from 24 up are lamp colours, running from the light's own colour
        // towards white.
        Indexed ceilingLight(const uint32_t material, const uint32_t light, const uint32_t seed) {
            Indexed t(64, 64);
            t.palette = ramp(material, 24, 30, 260);

            for (int i = 0; i < 8; ++i) {
                t.palette.push_back(mix(light, 0xFFFFFFFF, i * 32));
            }

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = 12 + jitter(x, y, seed, 2);
                    // Distance beyond the inner square of the lamp, zero within it. Summing the
                    // two gives the raised ring cut corners: 17 pixels straight out gives 5 and is
                    // ring, 16 out on both axes gives 4 + 4 and is not.
                    const int dx = std::max(std::abs(x - 32) - 12, 0);
                    const int dy = std::max(std::abs(y - 32) - 12, 0);

                    if (std::abs(x - 32) < 14 && std::abs(y - 32) < 14) {
                        // Two dark pixels of rim, then a glow that fades outwards: 31 next to the
                        // middle, and 31 - 11 * 7 / 12 = 25 at distance 11.
                        level = (std::abs(x - 32) >= 12 || std::abs(y - 32) >= 12)
                            ? 4
                            : 24 + 7 - std::max(std::abs(x - 32), std::abs(y - 32)) * 7 / 12;
                    } else if (dx + dy < 6) {
                        level = 18;
                    }
                    // Set last, so the line at 32 also crosses the lamp and divides it into four
                    // panes.
                    if (x % 32 == 0 || y % 32 == 0) {
                        level = 6;
                    }

                    t.set(x, y, std::clamp(level, 0, FLAT_TOP));
                }
            }

            return t;
        }

        // Eight boards of eight rows, running along x. Here x is scaled down and y up, the
        // opposite of woodPlanks(), so the grain follows the boards; each board has its own noise
        // seed and tone.
        Indexed woodFloor(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int board = y / 8;
                    const int grain = (int32_t) smoothNoise(x / 2, y * 4, 16, 256, seed + (uint32_t) board) / 24;
                    int level = 8 + grain + (int32_t) (hash((uint32_t) board, 3, seed) % 4);

                    if (y % 8 == 0) {
                        level = 4;
                    }
                    // One end joint per board, moved by 24 columns from board to board: x 0 for
                    // board 0, 40 for board 1, 16 for board 2. This way joints of neighbouring
                    // boards do not line up.
                    if ((x + board * 24) % 64 == 0) {
                        level = 5;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // One stud per 8 x 8 cell, with odd columns of cells moved down by half a cell so that the
        // studs are staggered.
        Indexed diamondPlate(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int cx = (x % 8) - 4;
                    const int cy = (y % 8) - 4 + (((x / 8) % 2) ? 4 : 0);
                    // Wraps the shifted row back to -4 ... 3. Since % keeps the sign of a negative
                    // number in C++, 8 is added before the second %. At x 4, y 0, cy is -4 and wy
                    // becomes 0, the centre of a stud; in the next column of cells the centre is
                    // at y 4.
                    const int wy = ((cy % 8) + 8) % 8 - 4;
                    int level = 14 + jitter(x, y, seed, 1);

                    if (std::abs(cx) + std::abs(wy) <= 2) {
                        // The upper left half of the stud is lit, the rest shaded.
                        level = (cx + wy < 0) ? 26 : 8;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // One frame of a rippling liquid: the noise moves diagonally by 'frame' steps and tiles every 64 pixels
        Indexed liquid(const uint32_t dark, const uint32_t bright, const uint32_t frame, const uint32_t seed) {
            Indexed t(64, 64);

            for (int i = 0; i < 32; ++i) {
                t.palette.push_back(mix(dark, bright, i * 256 / 31));
            }

            // A frame moves the noise by 16 of its 64 pixels, so a cycle of four frames closes:
            // the step after frame 3 would be 64, the same picture as frame 0.
            const int shift = (int) frame * 16;

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int a = (int32_t) smoothNoise(x + shift, y, 16, 64, seed);
                    const int b = (int32_t) smoothNoise(x, y + shift, 8, 64, seed + 1);
                    // Folds the sum into a triangle wave, which gives bright crests without hard
                    // edges. For a + b = 300 the remainder is 44 and the wave 20, so the level is
                    // 10 + 300 / 40 = 17.
                    const int wave = std::abs(((a + b) % 128) - 64);
                    t.set(x, y, std::clamp(wave / 2 + (a + b) / 40, 0, FLAT_TOP));
                }
            }

            return t;
        }

        //--------------------------------------------------------------------------------------------------------
        // Resource encoding
        //--------------------------------------------------------------------------------------------------------
        uint16_t paletteEntry(const uint32_t argb) {
            // The top bit is set in every entry, so that even black is stored as a value other
            // than 0.
            return (uint16_t) (0x8000u | CelEncoder::toRgb555(argb));
        }

        // Writes 16 palette entries, then the pixels at four bits each. The indexes must be 0 to
        // 15, as a larger one would spill over into its neighbour's nibble; the generators' clamps
        // see to that. A 64 x 64 wall takes 32 + 2048 bytes.
        Bytes encodeWall(const Indexed& t) {
            Bytes out;

            for (size_t i = 0; i < 16; ++i) {
                // A shorter palette is filled up with black, because the pixels have to start at a
                // fixed offset. Entries past the sixteenth would be left out.
                appendU16(out, paletteEntry((i < t.palette.size()) ? t.palette[i] : 0xFF000000));
            }

            // Column-major, two pixels a byte, the first in the high nibble
            std::vector<uint8_t> columnMajor;

            for (uint32_t x = 0; x < t.width; ++x) {
                for (uint32_t y = 0; y < t.height; ++y) {
                    columnMajor.push_back(t.index[(size_t) y * t.width + x]);
                }
            }

            // Reads two pixels per step and so needs an even number of them. With an even height a
            // column also begins on a byte of its own. Indexes 5 and 12 become 0x5C.
            for (size_t i = 0; i < columnMajor.size(); i += 2) {
                appendU8(out, (uint32_t) ((columnMajor[i] << 4) | columnMajor[i + 1]));
            }

            return out;
        }

        // Unlike a wall, a flat keeps one byte per pixel and its row order, after 32 palette
        // entries: 64 + 4096 bytes. The size is not recorded anywhere, so the picture has to be 64
        // x 64.
        Bytes encodeFlat(const Indexed& t) {
            Bytes out;

            for (size_t i = 0; i < 32; ++i) {
                appendU16(out, paletteEntry((i < t.palette.size()) ? t.palette[i] : 0xFF000000));
            }

            out.insert(out.end(), t.index.begin(), t.index.end());
            return out;
        }

        // The wall textures in number order
        std::vector<Indexed> makeWalls() {
            // Shared by most groups below. Each group starts at another entry, so that equal
            // numbers of different groups, such as BRICK1 and STONE1, do not have the same colour.
            const uint32_t materials[] = {
                rgb(150, 70, 50), rgb(120, 110, 100), rgb(90, 100, 120), rgb(140, 120, 80),
                rgb(80, 110, 80), rgb(130, 80, 110),  rgb(100, 90, 80),  rgb(160, 140, 120),
            };

            std::vector<Indexed> walls;
            for (uint32_t i = 0; i < 8; ++i) {
                walls.push_back(bricks(materials[i], 100 + i));
            }    // 0-7
            for (uint32_t i = 0; i < 8; ++i) {
                walls.push_back(stoneBlocks(materials[(i + 1) % 8], 200 + i));
            }    // 8-15
            for (uint32_t i = 0; i < 8; ++i) {
                walls.push_back(metalPanels(materials[(i + 2) % 8], 300 + i));
            }                                     // 16-23
            for (uint32_t i = 0; i < 6; ++i) {    // 24-29
                const uint32_t lights[] = { rgb(80, 200, 255), rgb(255, 200, 60), rgb(120, 255, 120) };
                walls.push_back(techPanel(rgb(90, 95, 105), lights[i % 3], 400 + i));
            }

            walls.push_back(sky(rgb(20, 40, 110), rgb(150, 180, 220), rgb(40, 60, 45), 500));    // 30: sky 1
            walls.push_back(nightSky(rgb(5, 5, 25), rgb(60, 40, 90), rgb(30, 30, 40), 501));     // 31: sky 2
            walls.push_back(hellSky(rgb(50, 0, 0), rgb(240, 80, 20), rgb(45, 20, 15), 502));     // 32: sky 3

            for (uint32_t i = 0; i < 6; ++i) {
                // Steps of three through eight materials visit 0, 3, 6, 1, 4 and 7, so no two of
                // the six planks share one.
                walls.push_back(woodPlanks(materials[(i * 3) % 8], 600 + i));
            }    // 33-38
            for (uint32_t i = 0; i < 5; ++i) {
                walls.push_back(switchPanel(materials[(i + 2) % 8], false, 700 + i));
            }    // 39-43: off
            // Repeats the loop above with the same materials and seeds. Both loops must stay
            // alike, and the second must follow directly, as the on picture is expected five
            // numbers after the off one.
            for (uint32_t i = 0; i < 5; ++i) {
                walls.push_back(switchPanel(materials[(i + 2) % 8], true, 700 + i));
            }                                     // 44-48: on
            for (uint32_t i = 0; i < 8; ++i) {    // 49-56
                const uint32_t stripes[] = { rgb(240, 200, 30), rgb(40, 90, 230), rgb(220, 40, 30), rgb(240, 200, 30) };
                // The stripe colours repeat after four doors: yellow, blue, red, yellow, then the
                // same again for the doors 53 to 56.
                walls.push_back(door(materials[(i + 2) % 8], stripes[i % 4], 800 + i));
            }
            for (uint32_t i = 0; i < 8; ++i) {
                walls.push_back(marble(materials[(i + 5) % 8], 900 + i));
            }    // 57-64
            for (uint32_t i = 0; i < 7; ++i) {
                walls.push_back(pipes(materials[(i + 3) % 8], 1000 + i));
            }                                                               // 65-71
            walls.push_back(switchPanel(rgb(90, 95, 105), false, 1100));    // 72: off
            walls.push_back(switchPanel(rgb(90, 95, 105), true, 1100));     // 73: on

            // The order of makeThemeWalls() carries on the numbering, and themeWallNames() must
            // list the names in that same order. The pictures are moved out of the temporary list,
            // which saves copying their pixels.
            for (NamedTexture& themed : makeThemeWalls()) {
                walls.push_back(std::move(themed.texture));
            }    // 74 on

            return walls;
        }

        // The flats in number order
        std::vector<Indexed> makeFlats() {
            const uint32_t water[2] = { rgb(10, 30, 90), rgb(120, 180, 255) };
            const uint32_t slime[2] = { rgb(10, 60, 10), rgb(150, 255, 90) };
            const uint32_t lava[2] = { rgb(90, 10, 0), rgb(255, 220, 80) };

            std::vector<Indexed> flats;
            flats.push_back(floorTiles(rgb(130, 120, 110), 1));    // 0
            flats.push_back(floorTiles(rgb(90, 100, 130), 2));     // 1
            flats.push_back(grate(rgb(120, 120, 130), 3));         // 2
            flats.push_back(rock(rgb(120, 100, 80), 4));           // 3
            // The frames of a liquid share colours and seed and differ only in the shift; another
            // seed per frame would make the surface jump instead of flow.
            for (uint32_t f = 0; f < 3; ++f) {
                flats.push_back(liquid(water[0], water[1], f, 5));
            }    // 4-6: water

            const uint32_t materials[] = { rgb(140, 110, 80), rgb(100, 100, 110), rgb(120, 90, 70),
                                           rgb(90, 110, 90),  rgb(150, 130, 110), rgb(110, 80, 90) };

            // Kind and material both follow i % 6, so flats of one kind differ by their seed
            // alone, for example 7 and 13, both ceiling lights. The cases must stay in the order
            // of KINDS in DemoTextureNames.cpp.
            for (uint32_t i = 7; i < 33; ++i) {    // 7-32
                const uint32_t m = materials[i % 6];

                switch (i % 6) {
                    case 0:
                        flats.push_back(floorTiles(m, i));
                        break;
                    case 1:
                        flats.push_back(ceilingLight(m, rgb(255, 240, 200), i));
                        break;
                    case 2:
                        flats.push_back(rock(m, i));
                        break;
                    case 3:
                        flats.push_back(diamondPlate(m, i));
                        break;
                    case 4:
                        flats.push_back(woodFloor(m, i));
                        break;
                    default:
                        flats.push_back(grate(m, i));
                        break;
                }
            }

            for (uint32_t f = 0; f < 4; ++f) {
                flats.push_back(liquid(slime[0], slime[1], f, 33));
            }    // 33-36: slime
            for (uint32_t f = 0; f < 4; ++f) {
                flats.push_back(liquid(lava[0], lava[1], f, 37));
            }    // 37-40: lava

            for (NamedTexture& themed : makeThemeFlats()) {
                flats.push_back(std::move(themed.texture));
            }    // 41 on

            return flats;
        }
    }

    // Draws all textures first and checks the counts before adding anything, so a mismatch leaves
    // the content untouched.
    void addTextures(Content& content) {
        const std::vector<Indexed> walls = makeWalls();
        const std::vector<Indexed> flats = makeFlats();

        const uint32_t numWalls = (uint32_t) walls.size();
        const uint32_t numFlats = (uint32_t) flats.size();

        // The last condition allows at most 117 walls, since resource 2 + 117 - 1 is 118. One more
        // would run into the view borders.
        if ((numWalls != NUM_FIRST_WALLS + themeWallNames().size()) ||
            (numFlats != NUM_FIRST_FLATS + themeFlatNames().size()) ||
            (FIRST_WALL_RESOURCE + numWalls - 1 > LAST_WALL_RESOURCE))
            throw DiscWriter::WriterError("the demo's texture tables are out of step with their counts");

        Bytes info;
        appendU32(info, numWalls);
        appendU32(info, FIRST_WALL_RESOURCE);
        appendU32(info, numFlats);
        appendU32(info, FIRST_FLAT_RESOURCE);

        // The index of a picture gives both its place in the information and its resource number,
        // so the two cannot drift apart.
        for (uint32_t i = 0; i < numWalls; ++i) {
            appendU32(info, walls[i].width);
            appendU32(info, walls[i].height);
            appendU32(info, 0);
            content.rez.add(FIRST_WALL_RESOURCE + i, TYPE_WALL, encodeWall(walls[i]));
        }

        // Flats get no entries of their own in the information: their count and first resource are
        // enough, as they all have one size.
        for (uint32_t i = 0; i < numFlats; ++i) {
            content.rez.add(FIRST_FLAT_RESOURCE + i, TYPE_FLAT, encodeFlat(flats[i]));
        }

        // Added last because the loop over the walls is still filling it; after the move, info
        // must not be used again.
        content.rez.add(1, TYPE_TEXTURE_INFO, std::move(info));
    }
}
