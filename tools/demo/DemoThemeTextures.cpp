// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoTextureArt.h"

#include <cmath>
#include <functional>

// The wall textures and flats that give each part of the episode a look of its own: canyon cliffs and
// volcanic rock, flesh, gothic stone and stained glass, computer consoles, crates, glazed tiles, rusted
// plates, girders, hexagonal panels, concrete, hazard stripes and wall lights; sand, grass, ash, carpets,
// marble, a teleporter pad, cobbles.
namespace DemoTextureArt {
    namespace {
        // Palettes of two materials: 'na' shades of a, then 'nb' shades of b
        std::vector<uint32_t> twoRamps(
            const uint32_t a,
            const uint32_t na,
            const uint32_t b,
            const uint32_t nb,
            const int32_t darkest = 40,
            const int32_t lightest = 300) {
            std::vector<uint32_t> colors = ramp(a, na, darkest, lightest);
            const std::vector<uint32_t> second = ramp(b, nb, darkest, lightest);
            colors.insert(colors.end(), second.begin(), second.end());
            return colors;
        }

        // Whether (x, y) lies inside a pointed arch centred on column cx, 'halfWidth' wide on each side, whose
        // sides rise straight from 'bottom' up to 'spring' and then curve in to meet at the point 'top'
        bool insidePointedArch(
            const int32_t x,
            const int32_t y,
            const int32_t cx,
            const int32_t halfWidth,
            const int32_t top,
            const int32_t spring,
            const int32_t bottom) {
            if ((y > bottom) || (y < top) || (std::abs(x - cx) >= halfWidth))
                return false;

            if (y >= spring)
                return true;

            // Two arcs, each centred on the far side's spring point, meeting above the centre
            const int64_t r = (int64_t) 2 * halfWidth;
            const int64_t dy = spring - y;
            const int64_t dLeft = (int64_t) (x - (cx + halfWidth)), dRight = (int64_t) (x - (cx - halfWidth));
            const int64_t rise = (int64_t) (spring - top);
            const int64_t rr = std::max<int64_t>(r * r, rise * rise + (int64_t) halfWidth * halfWidth);
            return (dLeft * dLeft + dy * dy < rr) && (dRight * dRight + dy * dy < rr);
        }

        // Squared distances to the nearest and second nearest centre of a hexagonal grid of cells 'w' wide
        // (rows 'w' apart, every other row shifted by half a cell), wrapping every 'period' pixels; 'cell' is the
        // nearest centre's number
        void hexDistances(
            const int32_t x,
            const int32_t y,
            const int32_t w,
            const int32_t period,
            int64_t& nearest,
            int64_t& second,
            uint32_t& cell) {
            nearest = second = INT64_MAX;
            const int32_t rows = period / w;

            for (int32_t row = y / w - 1; row <= y / w + 1; ++row) {
                for (int32_t col = x / w - 1; col <= x / w + 1; ++col) {
                    const int32_t cx = col * w + ((((row % rows) + rows) % 2) ? w / 2 : 0);
                    const int32_t cy = row * w;
                    const int64_t d = (int64_t) (x - cx) * (x - cx) + (int64_t) (y - cy) * (y - cy);

                    if (d < nearest) {
                        second = nearest;
                        nearest = d;
                        cell = (uint32_t) ((((col % rows) + rows) % rows) + (((row % rows) + rows) % rows) * rows);
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
        }

        //----------------------------------------------------------------------------------------------------
        // Walls
        //----------------------------------------------------------------------------------------------------

        // Rock strata of a cliff: bands of shades whose boundaries wander, cut by cracks; a non-zero 'glow'
        // fills the cracks' cores with a glowing colour
        Indexed cliff(const uint32_t material, const uint32_t glow, const uint32_t seed) {
            Indexed t = wallWithRamp(128, 128, material, glow ? glow : 0, glow ? shade(glow, 150) : 0);

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    const int offset = (int32_t) smoothNoise(x, 0, 64, 128, seed) / 10 +
                        (int32_t) smoothNoise(x, 0, 16, 128, seed + 4) / 40;
                    const int yy = (y + offset) % 128;
                    const int band = yy / 16;
                    int level = 4 + (int32_t) (hash((uint32_t) band, 0, seed) % 5) +
                        (int32_t) smoothNoise(x, y, 8, 128, seed + 1) / 80 + jitter(x, y, seed + 2, 1);

                    if (yy % 16 == 0) {
                        level = 2;    // The shadow under a ledge
                    } else if (yy % 16 == 1) {
                        level = 11;    // Its lit edge
                    }

                    const int crack = std::abs((int32_t) smoothNoise(x, y / 4, 16, 128, seed + 3) - 128);

                    if (crack < 4) {
                        level = (glow && (crack < 2)) ? 14 + (int32_t) (hash((uint32_t) x, (uint32_t) y, seed) & 1) : 1;
                    }

                    t.set(x, y, clampLevel(level, glow ? 15 : WALL_TOP));
                }
            }

            return t;
        }

        // Living tissue: lumps of shades, dark veins and, with 'bBoils', glistening boils
        Indexed flesh(const uint32_t material, const uint32_t vein, const bool bBoils, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material, vein, shade(material, 330));

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int n = (int32_t) smoothNoise(x, y, 16, 64, seed);
                    int level = 3 + n / 30 + (int32_t) smoothNoise(x, y, 4, 64, seed + 1) / 70;
                    const int veinDist = std::abs((int32_t) smoothNoise(x, y, 16, 64, seed + 2) - 128);

                    if (veinDist < 2) {
                        level = 14;
                    } else if (veinDist < 5) {
                        level = 1;
                    } else if (n > 215) {
                        level = 12;
                    }

                    if (bBoils) {
                        const int bx = (x % 32) - 16, by = (y % 32) - 16 + ((x / 32) % 2) * 8;
                        const int d = bx * bx + by * by;

                        if (d < 20) {
                            level = (bx + by < -2) ? 15 : 10;
                        } else if (d < 30) {
                            level = 2;
                        }
                    }

                    t.set(x, y, clampLevel(level, 15));
                }
            }

            return t;
        }

        // Dressed stone blocks 32 x 16 with mortar, the ground of the gothic walls (levels 3 to 10)
        int32_t gothicStone(const int32_t x, const int32_t y, const uint32_t seed) {
            const int row = y / 16;
            const int bx = (x + (row % 2) * 16) % 32, by = y % 16;

            if ((bx == 0) || (by == 0))
                return 2;
            if ((bx == 1) || (by == 1))
                return 9;

            return 5 + (int32_t) (hash((uint32_t) ((x + (row % 2) * 16) / 32), (uint32_t) row, seed) % 3) +
                jitter(x, y, seed + 1, 1);
        }

        // A pointed arch carved into the stone: a recess with a lit left rim and a shadowed right one
        Indexed gothicArch(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material);

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = gothicStone(x, y, seed);
                    const bool bOuter = insidePointedArch(x, y, 32, 24, 6, 44, 127);
                    const bool bInner = insidePointedArch(x, y, 32, 20, 12, 48, 127);

                    if (bInner) {
                        level = 5 + (int32_t) smoothNoise(x, y, 8, 64, seed + 2) / 90 - (y < 24 ? 1 : 0);
                    } else if (bOuter) {
                        level = (x < 32) ? 12 : 1;
                    }

                    t.set(x, y, clampLevel(level, WALL_TOP));
                }
            }

            return t;
        }

        // Large blocks under a carved band of rings and, with 'bSkulls', a band of skulls instead
        Indexed gothicFrieze(const uint32_t material, const bool bSkulls, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material, rgb(20, 10, 10), shade(material, 330));

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = gothicStone(x, y, seed);

                    if ((y >= 40) && (y < 72)) {
                        const int cx = (x % 32) - 16, cy = y - 56;
                        const int d = cx * cx + cy * cy;
                        level = 4 + jitter(x, y, seed + 3, 1);

                        if ((y == 40) || (y == 71)) {
                            level = (y == 40) ? 12 : 2;
                        } else if (bSkulls) {
                            const bool bHead = ((cx * cx) * 4 / 5 + (cy + 2) * (cy + 2) < 100) && (cy < 8);
                            const bool bJaw = (std::abs(cx) < 6) && (cy >= 6) && (cy < 12);
                            const bool bEye = ((cx + 4) * (cx + 4) + (cy + 1) * (cy + 1) < 7) ||
                                ((cx - 4) * (cx - 4) + (cy + 1) * (cy + 1) < 7);
                            const bool bTooth = bJaw && (cy >= 8) && ((cx + 6) % 3 == 0);

                            if (bEye || bTooth) {
                                level = 14;
                            } else if (bHead || bJaw) {
                                level = (cx + cy < -4) ? 15 : 10;
                            }
                        } else if ((d >= 64) && (d < 144)) {
                            level = (cy < 0) ? 11 : 6;
                        } else if (d < 16) {
                            level = 12;
                        }
                    }

                    t.set(x, y, clampLevel(level, 15));
                }
            }

            return t;
        }

        // A niche with a burning candle
        Indexed gothicNiche(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material, rgb(255, 230, 120), rgb(240, 120, 30));

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = gothicStone(x, y, seed);

                    if (insidePointedArch(x, y, 32, 14, 30, 58, 100)) {
                        // The flame lights the niche round it
                        const int d = (int32_t) std::sqrt((double) ((x - 32) * (x - 32) + (y - 74) * (y - 74)));
                        level = std::max(2, 10 - d / 3);
                        const int fx = x - 32, fy = y - 74;

                        if ((fy > 0) && (fy <= 24) && (std::abs(fx) <= 3)) {
                            level = (fx < 0) ? 13 : 11;    // The candle
                        } else if ((fy <= 0) && (fy > -12) && (std::abs(fx) * 12 < 3 * (12 + fy))) {
                            level = (std::abs(fx) * 12 < 1 * (12 + fy)) ? 14 : 15;    // The flame
                        }
                    } else if ((y == 101) && (std::abs(x - 32) < 16)) {
                        level = 12;    // The sill
                    }

                    t.set(x, y, clampLevel(level, 15));
                }
            }

            return t;
        }

        // A pointed window of leaded glass in a stone frame: stone in levels 0-7, glass in 8-15
        Indexed stainedGlass(const uint32_t stone, const std::vector<uint32_t>& glass, const uint32_t seed) {
            Indexed t(64, 128);
            t.palette = ramp(stone, 8, 50, 260);
            t.palette.insert(t.palette.end(), glass.begin(), glass.end());

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = std::clamp(gothicStone(x, y, seed) - 3, 0, 7);

                    if (insidePointedArch(x, y, 32, 22, 6, 42, 120)) {
                        level = 0;    // The lead

                        if (insidePointedArch(x, y, 32, 20, 9, 44, 117)) {
                            // Diamonds of glass 12 by 16 between leads
                            const int u = x + 64 * 4, v = y;
                            const int du = u % 12, dv = v % 16;
                            const int diag1 = std::abs(du * 16 - dv * 12), diag2 = std::abs(du * 16 - (16 - dv) * 12);

                            if ((diag1 > 14) && (diag2 > 14)) {
                                const uint32_t pane =
                                    hash((uint32_t) ((u + v) / 14), (uint32_t) ((u - v + 256) / 14), seed);
                                level = 8 + (int32_t) (pane % 8);
                            }
                        }
                    }

                    t.set(x, y, level);
                }
            }

            return t;
        }

        // Computer screens in a bezel: 'kind' 0 is four screens of text, 1 a rack of lamps and two tape reels,
        // 2 a wide map display, 3 a keyboard console
        Indexed computer(const uint32_t bezel, const uint32_t screen, const uint32_t kind, const uint32_t seed) {
            const uint32_t width = (kind == 2) ? 128 : 64;
            const uint32_t height = (kind == 1) ? 128 : 64;
            Indexed t(width, height);
            t.palette = ramp(bezel, 8, 40, 280);
            const std::vector<uint32_t> glow = ramp(screen, 6, 30, 320);
            t.palette.insert(t.palette.end(), glow.begin(), glow.end());
            t.palette.push_back(rgb(255, 60, 40));     // 14: a red lamp
            t.palette.push_back(rgb(255, 220, 60));    // 15: an amber lamp

            for (int y = 0; y < (int) height; ++y) {
                for (int x = 0; x < (int) width; ++x) {
                    int level = 4 + jitter(x, y, seed, 1);

                    if ((x % 32 == 0) || (y % 32 == 0)) {
                        level = 6;
                    } else if ((x % 32 == 31) || (y % 32 == 31)) {
                        level = 1;
                    }

                    if (kind == 0) {
                        const int sx = x % 32, sy = y % 32;

                        if ((sx >= 4) && (sx < 28) && (sy >= 5) && (sy < 26)) {
                            level = 8;    // The dark screen
                            const int line = (sy - 7) / 3;
                            const int length = 4 +
                                (int32_t) (hash((uint32_t) (x / 32 + line * 3), (uint32_t) (y / 32), seed) % 16);

                            if (((sy - 7) % 3 == 0) && (sy >= 7) && (sx - 6 < length) && (sx >= 6) &&
                                (hash((uint32_t) x, (uint32_t) y, seed + 1) > 60)) {
                                level = 12;    // A line of text
                            }
                        } else if ((sx >= 3) && (sx < 29) && (sy >= 4) && (sy < 27)) {
                            level = 2;
                        }
                    } else if (kind == 1) {
                        const int sx = x % 64, sy = y;

                        if (sy < 56) {
                            const int lx = (sx - 6) % 8, ly = (sy - 6) % 8;

                            if ((sx >= 6) && (sx < 58) && (sy >= 6) && (lx < 4) && (ly < 4)) {
                                const uint32_t lamp = hash((uint32_t) ((sx - 6) / 8), (uint32_t) ((sy - 6) / 8), seed);
                                level = (lamp < 60) ? 14 : (lamp < 110) ? 15 : (lamp < 180) ? 12 : 2;
                            }
                        } else if (sy < 120) {
                            for (const int cx : { 18, 46 }) {
                                const int d = (sx - cx) * (sx - cx) + (sy - 86) * (sy - 86);

                                if (d < 144) {
                                    level = (d < 9) ? 7 : ((d < 100) ? 3 + (d / 12) % 3 : 6);
                                }
                            }
                        }
                    } else if (kind == 2) {
                        if ((x >= 4) && (x < 124) && (y >= 4) && (y < 60)) {
                            level = 8 + (int32_t) smoothNoise(x, y, 16, 128, seed) / 128;

                            if ((x % 12 == 4) || (y % 12 == 4)) {
                                level = 10;    // The grid
                            }

                            const int coast = std::abs((int32_t) smoothNoise(x, y, 32, 128, seed + 2) - 128);

                            if (coast < 3) {
                                level = 13;
                            }

                            if (hash((uint32_t) (x / 4), (uint32_t) (y / 4), seed + 3) < 4) {
                                level = 14;    // Marks
                            }
                        } else if ((x >= 2) && (x < 126) && (y >= 2) && (y < 62)) {
                            level = 1;
                        }
                    } else {
                        if (y >= 24) {
                            const int kx = (x + ((y - 24) / 8) * 3) % 8, ky = (y - 24) % 8;
                            level = ((kx < 6) && (ky < 6)) ? ((ky == 0) ? 7 : 5) : 1;

                            if ((y >= 56) || (x < 2) || (x >= 62)) {
                                level = 3;
                            }
                        } else if ((y >= 4) && (y < 20) && (x >= 4) && (x < 60)) {
                            const uint32_t lamp = hash((uint32_t) (x / 6), 0, seed);
                            level = ((x % 6) < 4) && (y >= 8) && (y < 14) ? ((lamp < 80)        ? 14
                                                                                 : (lamp < 160) ? 13
                                                                                                : 9)
                                                                          : 2;
                        }
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        // A wooden crate (or, with 'bMetal', a ribbed metal one) 64 x 64
        Indexed crate(const uint32_t material, const bool bMetal, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 64, material, rgb(230, 200, 60), rgb(20, 20, 20));

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level;
                    const bool bFrame = (x < 6) || (x >= 58) || (y < 6) || (y >= 58);

                    if (bMetal) {
                        level = ((x / 4) % 2) ? 8 : 6;
                        level += jitter(x, y, seed, 1);

                        if (bFrame) {
                            level = ((x == 0) || (y == 0)) ? 12 : ((x == 63) || (y == 63)) ? 2 : 10;
                        }

                        // A stencilled mark in the middle
                        const int cx = x - 32, cy = y - 32;

                        if ((std::abs(cx) < 12) && (std::abs(cy) < 12) && ((std::abs(cx) + std::abs(cy)) % 8 < 3) &&
                            (std::abs(cx) + std::abs(cy) < 14)) {
                            level = 14;
                        }
                    } else {
                        const int grain = (int32_t) smoothNoise(x * 4, y / 2, 16, 256, seed) / 60;
                        level = 5 + grain + ((y % 13 == 0) ? -3 : 0);

                        if (bFrame) {
                            level = 8 + grain / 2 + (((x < 6) || (x >= 58)) ? 1 : 0);

                            if ((x == 0) || (y == 0) || (x == 63) || (y == 63)) {
                                level = 2;
                            }
                        } else if (std::abs(x - y) < 4) {
                            level = 9 + grain / 2;    // The diagonal brace
                        }

                        if (((x == 3) || (x == 60)) && ((y == 3) || (y == 60))) {
                            level = 13;    // Nails
                        }
                    }

                    t.set(x, y, clampLevel(level, 15));
                }
            }

            return t;
        }

        // Glazed tiles 16 x 16 with grout; 'grime' (0..8) darkens them toward the bottom; 'bCracked' breaks a few
        Indexed glazedTiles(const uint32_t material, const int32_t grime, const bool bCracked, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 64, material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int tx = x % 16, ty = y % 16;
                    const uint32_t tile = hash((uint32_t) (x / 16), (uint32_t) (y / 16), seed);
                    int level = 9 + (int32_t) (tile % 2);

                    if ((tx == 0) || (ty == 0)) {
                        level = 4;
                    } else if ((tx <= 3) && (ty <= 3) && (tx + ty <= 4)) {
                        level = 13;    // Glaze highlight
                    } else if ((tx == 15) || (ty == 15)) {
                        level = 7;
                    }

                    level -= grime * y / 64 + (grime ? (int32_t) smoothNoise(x, y, 8, 64, seed + 1) / 100 : 0);

                    if (bCracked) {
                        if (tile < 24) {
                            level = 2 + jitter(x, y, seed + 2, 1);    // A missing tile
                        } else if (std::abs((int32_t) smoothNoise(x, y, 16, 64, seed + 3) - 128) < 2) {
                            level = 3;
                        }
                    }

                    t.set(x, y, clampLevel(level, WALL_TOP));
                }
            }

            return t;
        }

        // Rusted metal plates 32 x 64 with seams and rivets: metal in levels 0-7, rust in 8-15
        Indexed rustedPlates(const uint32_t metal, const uint32_t rust, const int32_t rustiness, const uint32_t seed) {
            Indexed t(64, 128);
            t.palette = twoRamps(metal, 8, rust, 8, 50, 280);

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int px = x % 32, py = y % 64;
                    const int streak = (int32_t) smoothNoise(x, y / 16, 4, 64, seed) / 2 +
                        (int32_t) smoothNoise(x, y, 16, 64, seed + 1) / 2 + y / 4;
                    const bool bRust = streak + rustiness > 200;
                    int level = bRust ? 10 + (int32_t) smoothNoise(x, y, 4, 64, seed + 2) / 80
                                      : 4 + jitter(x, y, seed, 1);

                    if ((px == 0) || (py == 0)) {
                        level = bRust ? 13 : 6;
                    } else if ((px == 31) || (py == 63)) {
                        level = bRust ? 8 : 1;
                    }

                    const int rx = (px < 16) ? px - 4 : px - 27, ry = (py < 32) ? py - 4 : py - 59;

                    if (rx * rx + ry * ry <= 2) {
                        level = (rx + ry < 0) ? 7 : 0;
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        // Steel girders: two columns and two beams an open frame of cross braces, against the dark behind
        Indexed girders(const uint32_t material, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 128, material, rgb(10, 10, 12), rgb(25, 25, 30));

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = ((x + y) % 7 == 0) ? 15 : 14;    // The dark behind
                    const int by = y % 64;
                    const bool bColumn = (x < 8) || (x >= 56);
                    const bool bBeam = (by < 8);
                    const int u = x - 8, v = by - 8;
                    const bool bBrace = (u >= 0) && (u < 48) && (v >= 0) && (v < 56) &&
                        ((std::abs(u * 56 - v * 48) < 200) || (std::abs(u * 56 - (56 - v) * 48) < 200));

                    if (bColumn) {
                        const int cx = (x < 8) ? x : x - 56;
                        level = (cx == 0) ? 12 : (cx == 7) ? 2 : ((cx == 3) || (cx == 4)) ? 9 : 6;
                    } else if (bBeam) {
                        level = (by == 0) ? 12 : (by == 7) ? 2 : 7;
                    } else if (bBrace) {
                        level = 5 + jitter(x, y, seed, 1);
                    }

                    if ((bColumn || bBeam) && ((x % 8 == 4) && (by % 8 == 4))) {
                        level = 11;    // Rivets
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        // Hexagonal panels with glowing seams (levels 14 and 15)
        Indexed hexPanels(const uint32_t material, const uint32_t glow, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 64, material, glow, shade(glow, 170));

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int64_t nearest = 0, second = 0;
                    uint32_t cell = 0;
                    hexDistances(x, y, 16, 64, nearest, second, cell);
                    const double edge = std::sqrt((double) second) - std::sqrt((double) nearest);
                    int level = 6 + (int32_t) (hash(cell, 0, seed) % 4) + jitter(x, y, seed + 1, 1);

                    if (edge < 1.0) {
                        level = 14;
                    } else if (edge < 2.0) {
                        level = 15;
                    } else if (edge < 3.0) {
                        level = 2;
                    } else if (nearest < 6) {
                        level = 12;
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        // Poured concrete: form seams, tie holes, water stains; with 'bHazard' a band of hazard stripes below
        Indexed concrete(const uint32_t material, const bool bHazard, const uint32_t seed) {
            Indexed t = wallWithRamp(64, 64, material, rgb(240, 190, 30), rgb(30, 28, 20));

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int stain = (int32_t) smoothNoise(x, 0, 8, 64, seed) > 170 ? y / 16 : 0;
                    int level = 8 + (int32_t) smoothNoise(x, y, 8, 64, seed + 1) / 100 + jitter(x, y, seed + 2, 1) -
                        stain;

                    if (y % 32 == 0) {
                        level = 4;
                    } else if (y % 32 == 1) {
                        level = 11;
                    }

                    const int hx = (x % 32) - 16, hy = (y % 32) - 16;

                    if (hx * hx + hy * hy <= 2) {
                        level = 2;    // Tie holes
                    }

                    if (bHazard && (y >= 48)) {
                        level = (y == 48) ? 2 : ((((x + y) / 8) % 2) ? 14 : 15);
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        // Dark volcanic rock split by cracks of glowing lava: rock in levels 0-9, glow in 10-15
        Indexed magma(const uint32_t rock, const uint32_t seed) {
            Indexed t(128, 64);
            t.palette = ramp(rock, 10, 30, 220);

            for (int i = 0; i < 6; ++i) {
                t.palette.push_back(mix(rgb(150, 20, 0), rgb(255, 240, 120), i * 256 / 5));
            }

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 128; ++x) {
                    int level = 2 + (int32_t) smoothNoise(x, y, 8, 64, seed) / 40 + jitter(x, y, seed + 1, 1);
                    const int crack = std::abs((int32_t) smoothNoise(x, y, 16, 64, seed + 2) - 128);

                    if (crack < 6) {
                        level = 15 - crack;
                    } else if (crack < 9) {
                        level = 1;
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        // Diagonal hazard stripes, worn at the edges: yellow in levels 8-15, black in 0-7
        Indexed hazardStripes(const uint32_t seed) {
            Indexed t(64, 64);
            t.palette = twoRamps(rgb(40, 38, 34), 8, rgb(230, 180, 30), 8, 60, 280);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const bool bYellow = ((x + y) / 16) % 2 == 0;
                    const int wear = (hash((uint32_t) x, (uint32_t) y, seed) < 20) ? -3 : 0;
                    int level = (bYellow ? 12 : 4) + jitter(x, y, seed + 1, 1) + wear;

                    if ((y < 2) || (y >= 62)) {
                        level = (y == 0) ? 6 : 1;
                    }

                    t.set(x, y, std::clamp(level, bYellow ? 8 : 0, bYellow ? 15 : 7));
                }
            }

            return t;
        }

        // A recessed wall light: a tube behind a grille in a metal frame
        Indexed wallLight(const uint32_t frame, const uint32_t light, const uint32_t seed) {
            Indexed t(64, 128);
            t.palette = ramp(frame, 10, 40, 260);
            const std::vector<uint32_t> glow = ramp(light, 6, 120, 340);
            t.palette.insert(t.palette.end(), glow.begin(), glow.end());

            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = 5 + jitter(x, y, seed, 1);

                    if ((x == 0) || (y == 0)) {
                        level = 8;
                    } else if ((x == 63) || (y == 127)) {
                        level = 1;
                    }

                    if ((x >= 20) && (x < 44) && (y >= 12) && (y < 116)) {
                        const int d = std::abs(x - 32);
                        level = 15 - d / 2;

                        if ((y % 12 == 0) || (x == 20) || (x == 43)) {
                            level = 2;    // The grille
                        }
                    } else if ((x >= 17) && (x < 47) && (y >= 9) && (y < 119)) {
                        level = ((x < 20) || (y < 12)) ? 9 : 3;
                    }

                    t.set(x, y, std::clamp(level, 0, 15));
                }
            }

            return t;
        }

        //----------------------------------------------------------------------------------------------------
        // Flats
        //----------------------------------------------------------------------------------------------------

        // Wind-blown sand in ripples
        Indexed sand(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int warp = (int32_t) smoothNoise(x, y, 16, 64, seed) / 16;
                    const int ripple = (y + x / 4 + warp) % 8;
                    const int level = 14 + ((ripple < 2) ? 5 : (ripple > 5) ? -4 : 0) + jitter(x, y, seed + 1, 2);
                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Grass: blades of many shades, darker in clumps
        Indexed grass(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int clump = (int32_t) smoothNoise(x, y, 16, 64, seed) / 20;
                    int level = 6 + clump + jitter(x, y, seed + 1, 5);

                    if (hash((uint32_t) x, (uint32_t) (y / 3), seed + 2) < 30) {
                        level += 8;    // A lit blade
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Volcanic ash and cinders; with 'bEmbers' a few glowing specks (levels 28 to 31)
        Indexed ash(const uint32_t material, const bool bEmbers, const uint32_t seed) {
            Indexed t(64, 64);
            t.palette = ramp(material, 28, 30, 240);

            for (int i = 0; i < 4; ++i) {
                t.palette.push_back(mix(rgb(200, 40, 0), rgb(255, 220, 80), i * 85));
            }

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = 8 + (int32_t) smoothNoise(x, y, 8, 64, seed) / 20 + jitter(x, y, seed + 1, 3);

                    if (hash((uint32_t) x, (uint32_t) y, seed + 2) < 12) {
                        level = 2;    // Cinders
                    }

                    level = std::clamp(level, 0, 27);

                    if (bEmbers && (hash((uint32_t) x, (uint32_t) y, seed + 3) < 5)) {
                        level = 28 + (int32_t) (hash((uint32_t) x, (uint32_t) y, seed + 4) % 4);
                    }

                    t.set(x, y, level);
                }
            }

            return t;
        }

        // Hexagonal floor tiles
        Indexed hexFloor(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int64_t nearest = 0, second = 0;
                    uint32_t cell = 0;
                    hexDistances(x, y, 16, 64, nearest, second, cell);
                    const double edge = std::sqrt((double) second) - std::sqrt((double) nearest);
                    int level = 14 + (int32_t) (hash(cell, 1, seed) % 6) + jitter(x, y, seed, 2);

                    if (edge < 1.5) {
                        level = 4;
                    } else if (edge < 2.5) {
                        level += 6;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // A carpet with a border and a medallion: the ground in levels 0-23, the pattern in 24-31
        Indexed carpet(const uint32_t ground, const uint32_t pattern, const uint32_t seed) {
            Indexed t(64, 64);
            t.palette = twoRamps(ground, 24, pattern, 8, 40, 280);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int cx = std::abs(x - 32), cy = std::abs(y - 32);
                    int level = 10 + jitter(x, y, seed, 2);

                    if ((cx + cy >= 18) && (cx + cy < 22)) {
                        level = 29;
                    } else if (cx + cy < 8) {
                        level = 27 + (cx + cy) % 3;
                    } else if ((x % 64 < 3) || (y % 64 < 3)) {
                        level = 26;
                    } else if ((cx + cy) % 6 == 0) {
                        level = 14;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Concrete floor slabs 32 x 32 with seams and stains
        Indexed concreteFloor(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int level = 15 + (int32_t) smoothNoise(x, y, 16, 64, seed) / 40 + jitter(x, y, seed + 1, 2);

                    if ((x % 32 == 0) || (y % 32 == 0)) {
                        level = 6;
                    } else if ((x % 32 == 1) || (y % 32 == 1)) {
                        level += 4;
                    }

                    if (std::abs((int32_t) smoothNoise(x, y, 32, 64, seed + 2) - 100) < 10) {
                        level -= 5;    // A stain
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Living floor
        Indexed fleshFloor(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int n = (int32_t) smoothNoise(x, y, 16, 64, seed);
                    int level = 6 + n / 14 + jitter(x, y, seed + 1, 2);

                    if (std::abs((int32_t) smoothNoise(x, y, 16, 64, seed + 2) - 128) < 4) {
                        level = 3;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Squares of two veined marbles, 32 x 32: the first in levels 0-15, the second in 16-31
        Indexed marbleChecks(const uint32_t dark, const uint32_t light, const uint32_t seed) {
            Indexed t(64, 64);
            t.palette = twoRamps(dark, 16, light, 16, 30, 280);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const bool bLight = ((x / 32) + (y / 32)) % 2 != 0;
                    const int n = (int32_t) smoothNoise(x, y, 16, 64, seed) +
                        (int32_t) smoothNoise(x, y, 4, 64, seed + 1) / 3;
                    const int vein = std::abs((n % 64) - 32);
                    int level = (vein < 3) ? 4 : 9 + n / 80;

                    if ((x % 32 == 0) || (y % 32 == 0)) {
                        level = 2;
                    }

                    t.set(x, y, std::clamp(level, 0, 15) + (bLight ? 16 : 0));
                }
            }

            return t;
        }

        // A teleporter pad: a glowing ring on dark metal (the metal in levels 0-19, the glow in 20-31)
        Indexed teleporterPad(const uint32_t metal, const uint32_t glow, const uint32_t seed) {
            Indexed t(64, 64);
            t.palette = ramp(metal, 20, 30, 220);
            const std::vector<uint32_t> light = ramp(glow, 12, 90, 330);
            t.palette.insert(t.palette.end(), light.begin(), light.end());

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const double d = std::sqrt((double) ((x - 32) * (x - 32) + (y - 32) * (y - 32)));
                    int level = 8 + jitter(x, y, seed, 2);

                    if (std::fabs(d - 24.0) < 4.0) {
                        level = 31 - (int32_t) (std::fabs(d - 24.0) * 2.5);
                    } else if (std::fabs(d - 12.0) < 2.0) {
                        level = 27 - (int32_t) (std::fabs(d - 12.0) * 3.0);
                    } else if (d < 6.0) {
                        level = 25;
                    } else if ((d > 28.0) && ((x % 8 == 0) || (y % 8 == 0))) {
                        level = 4;
                    }

                    t.set(x, y, std::clamp(level, 0, FLAT_TOP));
                }
            }

            return t;
        }

        // The top of a wooden crate
        Indexed crateTop(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int grain = (int32_t) smoothNoise(x / 2, y * 4, 16, 256, seed) / 24;
                    int level = 10 + grain + ((x % 16 == 0) ? -6 : 0);

                    if ((x < 5) || (x >= 59) || (y < 5) || (y >= 59)) {
                        level = 18 + grain / 2;

                        if ((x == 0) || (y == 0) || (x == 63) || (y == 63)) {
                            level = 4;
                        }
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        // Ceiling panels 32 x 32, every other one with a light strip (the light in levels 24-31)
        Indexed ceilingPanels(const uint32_t material, const uint32_t light, const uint32_t seed) {
            Indexed t(64, 64);
            t.palette = ramp(material, 24, 30, 240);
            const std::vector<uint32_t> glow = ramp(light, 8, 160, 340);
            t.palette.insert(t.palette.end(), glow.begin(), glow.end());

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int px = x % 32, py = y % 32;
                    int level = 12 + jitter(x, y, seed, 2);

                    if ((px == 0) || (py == 0)) {
                        level = 4;
                    } else if ((px == 1) || (py == 1)) {
                        level = 18;
                    }

                    if ((((x / 32) + (y / 32)) % 2 == 0) && (px >= 6) && (px < 26) && (py >= 12) && (py < 20)) {
                        level = (py == 12) || (py == 19) ? 6 : 31 - std::abs(py - 16) * 2;
                    }

                    t.set(x, y, std::clamp(level, 0, FLAT_TOP));
                }
            }

            return t;
        }

        // Cobblestones: rounded stones of a jittered grid with dark gaps
        Indexed cobbles(const uint32_t material, const uint32_t seed) {
            Indexed t = flatWithRamp(material);

            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    int64_t nearest = INT64_MAX, second = INT64_MAX;
                    uint32_t stone = 0;

                    for (int gy = y / 16 - 1; gy <= y / 16 + 1; ++gy) {
                        for (int gx = x / 16 - 1; gx <= x / 16 + 1; ++gx) {
                            const uint32_t wx = (uint32_t) ((gx + 4) % 4), wy = (uint32_t) ((gy + 4) % 4);
                            const int cx = gx * 16 + 8 + (int32_t) (hash(wx, wy, seed) % 9) - 4;
                            const int cy = gy * 16 + 8 + (int32_t) (hash(wx, wy, seed + 1) % 9) - 4;
                            const int64_t d = (int64_t) (x - cx) * (x - cx) + (int64_t) (y - cy) * (y - cy);

                            if (d < nearest) {
                                second = nearest;
                                nearest = d;
                                stone = wx + wy * 4;
                            } else if (d < second) {
                                second = d;
                            }
                        }
                    }

                    const double edge = std::sqrt((double) second) - std::sqrt((double) nearest);
                    int level = 12 + (int32_t) (hash(stone, 2, seed) % 8) + jitter(x, y, seed + 3, 2) -
                        (int32_t) std::sqrt((double) nearest) / 3;

                    if (edge < 2.0) {
                        level = 3;
                    }

                    t.set(x, y, clampLevel(level, FLAT_TOP));
                }
            }

            return t;
        }

        using Maker = std::function<Indexed()>;

        struct NamedMaker {
            const char* name;
            Maker make;
        };

        // The themed walls in number order, after the first 74
        std::vector<NamedMaker> wallMakers() {
            const std::vector<uint32_t> glassBlueRed = {
                rgb(20, 40, 140),  rgb(40, 90, 220), rgb(150, 20, 30), rgb(220, 50, 50),
                rgb(230, 190, 60), rgb(90, 30, 140), rgb(40, 150, 90), rgb(210, 220, 255),
            };
            const std::vector<uint32_t> glassGreenGold = {
                rgb(20, 90, 40),  rgb(60, 170, 80), rgb(200, 150, 30), rgb(250, 210, 90),
                rgb(120, 40, 20), rgb(30, 80, 150), rgb(170, 60, 160), rgb(240, 240, 200),
            };

            return {
                { "CLIFF1", [] { return cliff(rgb(170, 95, 65), 0, 1200); } },
                { "CLIFF2", [] { return cliff(rgb(95, 92, 98), 0, 1201); } },
                { "CLIFF3", [] { return cliff(rgb(175, 145, 85), 0, 1202); } },
                { "CLIFF4", [] { return cliff(rgb(70, 55, 50), rgb(255, 140, 30), 1203); } },
                { "FLESH1", [] { return flesh(rgb(160, 60, 55), rgb(60, 0, 10), false, 1210); } },
                { "FLESH2", [] { return flesh(rgb(150, 80, 70), rgb(70, 10, 20), true, 1211); } },
                { "FLESH3", [] { return flesh(rgb(120, 60, 110), rgb(40, 0, 40), false, 1212); } },
                { "GOTHIC1", [] { return gothicArch(rgb(120, 115, 105), 1220); } },
                { "GOTHIC2", [] { return gothicFrieze(rgb(110, 105, 100), false, 1221); } },
                { "GOTHIC3", [] { return gothicNiche(rgb(105, 100, 95), 1222); } },
                { "GOTHIC4", [] { return gothicFrieze(rgb(100, 80, 75), true, 1223); } },
                { "GLASS1", [=] { return stainedGlass(rgb(115, 110, 100), glassBlueRed, 1230); } },
                { "GLASS2", [=] { return stainedGlass(rgb(100, 95, 90), glassGreenGold, 1231); } },
                { "COMP1", [] { return computer(rgb(110, 115, 120), rgb(60, 230, 90), 0, 1240); } },
                { "COMP2", [] { return computer(rgb(120, 120, 110), rgb(80, 200, 255), 1, 1241); } },
                { "COMP3", [] { return computer(rgb(100, 105, 115), rgb(60, 120, 255), 2, 1242); } },
                { "COMP4", [] { return computer(rgb(90, 95, 100), rgb(255, 200, 80), 3, 1243); } },
                { "CRATE1", [] { return crate(rgb(170, 130, 80), false, 1250); } },
                { "CRATE2", [] { return crate(rgb(120, 90, 60), false, 1251); } },
                { "CRATE3", [] { return crate(rgb(90, 110, 90), true, 1252); } },
                { "TILEW1", [] { return glazedTiles(rgb(180, 200, 210), 0, false, 1260); } },
                { "TILEW2", [] { return glazedTiles(rgb(110, 170, 130), 5, false, 1261); } },
                { "TILEW3", [] { return glazedTiles(rgb(190, 175, 140), 3, true, 1262); } },
                { "RUST1", [] { return rustedPlates(rgb(110, 115, 120), rgb(150, 75, 35), 0, 1270); } },
                { "RUST2", [] { return rustedPlates(rgb(100, 110, 100), rgb(140, 80, 40), 60, 1271); } },
                { "RUST3", [] { return rustedPlates(rgb(90, 90, 100), rgb(160, 70, 30), 120, 1272); } },
                { "GIRDER1", [] { return girders(rgb(120, 125, 130), 1280); } },
                { "GIRDER2", [] { return girders(rgb(200, 160, 50), 1281); } },
                { "HEX1", [] { return hexPanels(rgb(70, 90, 100), rgb(80, 255, 230), 1290); } },
                { "HEX2", [] { return hexPanels(rgb(80, 70, 100), rgb(200, 120, 255), 1291); } },
                { "HEX3", [] { return hexPanels(rgb(100, 85, 60), rgb(255, 180, 60), 1292); } },
                { "CONC1", [] { return concrete(rgb(140, 138, 130), false, 1300); } },
                { "CONC2", [] { return concrete(rgb(110, 112, 108), false, 1301); } },
                { "CONC3", [] { return concrete(rgb(130, 128, 122), true, 1302); } },
                { "MAGMA1", [] { return magma(rgb(90, 60, 50), 1310); } },
                { "MAGMA2", [] { return magma(rgb(70, 65, 70), 1311); } },
                { "WARN1", [] { return hazardStripes(1320); } },
                { "LIGHTW1", [] { return wallLight(rgb(110, 115, 120), rgb(170, 220, 255), 1330); } },
                { "LIGHTW2", [] { return wallLight(rgb(100, 95, 95), rgb(255, 70, 50), 1331); } },
            };
        }

        // The themed flats in number order, after the first 41
        std::vector<NamedMaker> flatMakers() {
            return {
                { "SAND1", [] { return sand(rgb(200, 170, 110), 1400); } },
                { "SAND2", [] { return sand(rgb(180, 110, 70), 1401); } },
                { "GRASS1", [] { return grass(rgb(70, 130, 50), 1410); } },
                { "GRASS2", [] { return grass(rgb(100, 120, 50), 1411); } },
                { "ASH1", [] { return ash(rgb(90, 85, 85), false, 1420); } },
                { "ASH2", [] { return ash(rgb(80, 60, 55), true, 1421); } },
                { "HEXF1", [] { return hexFloor(rgb(90, 110, 120), 1430); } },
                { "HEXF2", [] { return hexFloor(rgb(110, 95, 120), 1431); } },
                { "CARPET1", [] { return carpet(rgb(150, 25, 30), rgb(230, 180, 60), 1440); } },
                { "CARPET2", [] { return carpet(rgb(30, 50, 140), rgb(200, 200, 210), 1441); } },
                { "CONCF1", [] { return concreteFloor(rgb(140, 138, 132), 1450); } },
                { "CONCF2", [] { return concreteFloor(rgb(110, 115, 110), 1451); } },
                { "FLESHF1", [] { return fleshFloor(rgb(150, 60, 55), 1460); } },
                { "MARBF1", [] { return marbleChecks(rgb(60, 60, 70), rgb(220, 215, 200), 1470); } },
                { "MARBF2", [] { return marbleChecks(rgb(40, 80, 60), rgb(170, 200, 180), 1471); } },
                { "TELE1", [] { return teleporterPad(rgb(80, 85, 95), rgb(90, 255, 230), 1480); } },
                { "CRATEF1", [] { return crateTop(rgb(170, 130, 80), 1490); } },
                { "CEILT1", [] { return ceilingPanels(rgb(100, 105, 115), rgb(190, 230, 255), 1500); } },
                { "CEILT2", [] { return ceilingPanels(rgb(90, 85, 85), rgb(255, 80, 60), 1501); } },
                { "COBBLE1", [] { return cobbles(rgb(120, 115, 110), 1510); } },
            };
        }

        std::vector<NamedTexture> makeAll(const std::vector<NamedMaker>& makers) {
            std::vector<NamedTexture> textures;

            for (const NamedMaker& maker : makers) {
                textures.push_back({ maker.name, maker.make() });
            }

            return textures;
        }

        std::vector<std::string> namesOf(const std::vector<NamedMaker>& makers) {
            std::vector<std::string> names;

            for (const NamedMaker& maker : makers) {
                names.emplace_back(maker.name);
            }

            return names;
        }
    }

    std::vector<NamedTexture> makeThemeWalls() {
        return makeAll(wallMakers());
    }

    std::vector<NamedTexture> makeThemeFlats() {
        return makeAll(flatMakers());
    }

    const std::vector<std::string>& themeWallNames() {
        static const std::vector<std::string> NAMES = namesOf(wallMakers());
        return NAMES;
    }

    const std::vector<std::string>& themeFlatNames() {
        static const std::vector<std::string> NAMES = namesOf(flatMakers());
        return NAMES;
    }
}
