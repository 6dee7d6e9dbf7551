// SPDX-License-Identifier: GPL-2.0-or-later
// The automap on small maps: which lines it draws in which colour, its line walk pixel for pixel, its zoom and
// free camera, and the rule that keeps the view on the map

#include "support/FrameBufferScope.h"
#include "support/Scenario.h"

#include "Base/Fixed.h"
#include "GFX/Video.h"
#include "Map/MapData.h"
#include "Platform/Input.h"
#include "Things/MapObj.h"
#include "Things/Player.h"
#include "UI/Automap.h"
#include "World/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace TestSupport;

namespace {
    constexpr uint32_t BACKGROUND = 0;    // The map's background without a cheat flash

    // A room [0, 256] x [0, 128] with five small rooms along its north wall, each sharing a piece of it: equal
    // floors, a step up, a door, a teleporter and a secret line. The player starts in the middle.
    const std::string ROOM_WITH_ALCOVES = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                                          "sector main floor=0 ceiling=128\n"
                                          "  0 0\n  0 128\n  256 128\n  256 0\n  0 0\nend\n"
                                          "sector equal floor=0 ceiling=128\n"
                                          "  16 128\n  16 160\n  48 160\n  48 128\n  16 128\nend\n"
                                          "sector step floor=16 ceiling=128\n"
                                          "  64 128\n  64 160\n  96 160\n  96 128\n  64 128\nend\n"
                                          "sector door floor=0 ceiling=128\n"
                                          "  112 128\n  112 160\n  144 160\n  144 128 special=1\n  112 128\nend\n"
                                          "sector teleporter floor=0 ceiling=128 tag=7\n"
                                          "  160 128\n  160 160\n  192 160\n  192 128 special=97 tag=7\n"
                                          "  160 128\nend\n"
                                          "sector secret floor=0 ceiling=128\n"
                                          "  208 128\n  208 160\n  240 160\n  240 128 flags=secret\n  208 128\nend\n"
                                          "thing 128 64 90 1\n";

    // A square room with a square pillar in it: eight lines
    const std::string ROOM_WITH_PILLAR = "defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                                         "sector room floor=0 ceiling=128\n"
                                         "  0 0\n  0 1024\n  1024 1024\n  1024 0\n  0 0\n"
                                         "loop\n  448 448\n  576 448\n  576 576\n  448 576\n  448 448\nend\n"
                                         "thing 256 512 0 1\n";

    line_t* findLine(const double midX, const double midY) {
        for (uint32_t i = 0; i < gNumLines; ++i) {
            line_t& line = gpLines[i];

            if (((line.v1.x + (double) line.v2.x) / 131072.0 == midX) &&
                ((line.v1.y + (double) line.v2.y) / 131072.0 == midY))
                return &line;
        }

        ADD_FAILURE() << "no line has its middle at " << midX << ", " << midY;
        return nullptr;
    }

    // The framebuffer pixel of a map point, the map centred on (centreX, centreY) at zoom 1.0
    uint32_t pixelAt(
        const FrameBufferScope& fb,
        const uint32_t scale,
        const double x,
        const double y,
        const double centreX,
        const double centreY) {
        const int64_t fx = (int64_t) std::floor((x - centreX) * scale) + 160 * scale;
        const int64_t fy = 80 * (int64_t) scale - (int64_t) std::floor((y - centreY) * scale);
        return fb.pixels[(size_t) fy * Video::gScreenWidth + (size_t) fx];
    }

    void centreOn(player_t& player, const double x, const double y, const uint32_t scale) {
        player.AutomapFlags |= AF_ACTIVE;
        player.automapx = (Fixed) (x * 65536.0);
        player.automapy = (Fixed) (y * 65536.0);
        gMapScale = FRACUNIT * (Fixed) scale;
    }

    // The walk of a map line from the rules of its drawing, whole and unclipped: each pixel is then kept
    // only inside the map area of 320 x 160 reference pixels, whose centre is (160, 80) times the scale
    void drawReferenceLine(
        std::vector<uint32_t>& pixels,
        const uint32_t scale,
        int64_t x,
        int64_t y,
        int64_t x2,
        int64_t y2,
        const uint32_t color) {
        const int64_t w = 320 * (int64_t) scale;
        const int64_t h = 160 * (int64_t) scale;
        x += w / 2;
        x2 += w / 2;
        y = h / 2 - y;
        y2 = h / 2 - y2;

        const auto plot = [&](const int64_t px, const int64_t py) {
            if ((px >= 0) && (px < w) && (py >= 0) && (py < h)) {
                pixels[(size_t) (py * Video::gScreenWidth + px)] = color;
            }
        };

        plot(x, y);
        const int64_t ax = std::abs(x2 - x);
        const int64_t ay = std::abs(y2 - y);
        const int64_t sx = (x2 < x) ? -1 : 1;
        const int64_t sy = (y2 < y) ? -1 : 1;
        int64_t err = 0;

        if (ax >= ay) {
            while (x != x2) {
                x += sx;
                err += ay;
                if (err >= ax) {
                    y += sy;
                    err -= ax;
                }
                plot(x, y);
            }
        } else {
            while (y != y2) {
                y += sy;
                err += ax;
                if (err >= ay) {
                    x += sx;
                    err -= ay;
                }
                plot(x, y);
            }
        }
    }

    double units(const Fixed value) {
        return value / 65536.0;
    }
}

// Which lines are drawn and in what colour, for each kind of line, seen or not, hidden or not, with and without
// the reveal cheat's two steps and the map power
TEST(AutomapTest, WhichLinesAreDrawnAndInWhatColour) {
    enum class Reveal {
        NONE,
        LINES,
        LINES_AND_THINGS,
        MAP_POWER
    };

    struct Kind {
        const char* pName;
        double midX, midY;
        uint16_t color;
    };

    const Kind KINDS[] = {
        { "one-sided", 128, 0, COLOR_RED },      { "equal floors", 32, 128, COLOR_BROWN },
        { "a step", 80, 128, COLOR_YELLOW },     { "a door", 128, 128, COLOR_BLUE },
        { "teleporter", 176, 128, COLOR_GREEN }, { "secret", 224, 128, COLOR_RED },
    };

    struct Case {
        const char* pName;
        uint32_t flags;    // ML_MAPPED, ML_DONTDRAW
        Reveal reveal;
        bool bDrawn;
        bool bOwnColour;    // Else light grey
    };

    const Case CASES[] = {
        { "not seen", 0, Reveal::NONE, false, false },
        { "seen", ML_MAPPED, Reveal::NONE, true, true },
        { "seen, hidden", ML_MAPPED | ML_DONTDRAW, Reveal::NONE, false, false },
        { "hidden", ML_DONTDRAW, Reveal::NONE, false, false },
        { "not seen, revealed", 0, Reveal::LINES, true, false },
        { "seen, revealed", ML_MAPPED, Reveal::LINES, true, true },
        { "hidden, revealed", ML_DONTDRAW, Reveal::LINES, true, false },
        { "not seen, lines and things revealed", 0, Reveal::LINES_AND_THINGS, true, false },
        { "not seen, map power", 0, Reveal::MAP_POWER, true, false },
        { "seen and hidden, map power", ML_MAPPED | ML_DONTDRAW, Reveal::MAP_POWER, true, true },
    };

    for (const uint32_t scale : { 1u, 3u }) {
        FrameBufferScope fb(scale, 0, 0xDEADBEEF);
        Scenario game(ROOM_WITH_ALCOVES);

        for (const Case& c : CASES) {
            for (const Kind& kind : KINDS) {
                SCOPED_TRACE(std::string(kind.pName) + ", " + c.pName + ", scale " + std::to_string(scale));

                for (uint32_t i = 0; i < gNumLines; ++i) {
                    gpLines[i].flags &= ~(ML_MAPPED | ML_DONTDRAW);
                }

                line_t* const pLine = findLine(kind.midX, kind.midY);
                ASSERT_TRUE(pLine);
                pLine->flags |= c.flags;
                gShowAllAutomapLines = (c.reveal == Reveal::LINES) || (c.reveal == Reveal::LINES_AND_THINGS);
                gShowAllAutomapThings = (c.reveal == Reveal::LINES_AND_THINGS);
                game.player().powers[pw_allmap] = (c.reveal == Reveal::MAP_POWER) ? 1 : 0;
                centreOn(game.player(), 128, 64, scale);
                AM_Drawer();

                const uint32_t expected = (!c.bDrawn) ? BACKGROUND
                    : c.bOwnColour                    ? Video::rgba5551ToScreenCol(kind.color)
                                                      : Video::rgba5551ToScreenCol(COLOR_LIGHTGREY);
                EXPECT_EQ(pixelAt(fb, scale, kind.midX, kind.midY, 128, 64), expected);
            }
        }
    }
}

// Things are lilac triangles at the second reveal step only, the player is the green arrow
TEST(AutomapTest, ThingsAtTheSecondRevealStepAndThePlayerArrow) {
    FrameBufferScope fb(1, 0, 0xDEADBEEF);
    Scenario game(ROOM_WITH_ALCOVES + "thing 200 40 0 2035\n");
    const uint32_t lilac = Video::rgba5551ToScreenCol(COLOR_LILAC);

    // The triangle's lowest corner lies 16 units below the thing
    for (const bool bThings : { false, true }) {
        gShowAllAutomapLines = true;
        gShowAllAutomapThings = bThings;
        centreOn(game.player(), 128, 64, 1);
        AM_Drawer();
        EXPECT_EQ(pixelAt(fb, 1, 200, 40 - 16, 128, 64) == lilac, bThings);
    }

    // The player faces north: the arrow's nose lies 32 units ahead, its back corners 135 degrees either side,
    // 32 * sin 45 behind (the fine sine and cosine tables round it a pixel down at most)
    const uint32_t green = Video::rgba5551ToScreenCol(COLOR_GREEN);
    int32_t top = INT32_MAX, bottom = INT32_MIN, left = INT32_MAX, right = INT32_MIN;

    for (int32_t y = 0; y < 160; ++y) {
        for (int32_t x = 0; x < 320; ++x) {
            if (fb.pixels[(size_t) y * 320 + (size_t) x] == green) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }

    EXPECT_NEAR(80 - top, 32, 1);
    EXPECT_NEAR(80 - bottom, -22.6, 1);
    EXPECT_NEAR(left - 160, -22.6, 1);
    EXPECT_NEAR(right - 160, 22.6, 1);
}

// The line walk draws exactly the pixels of the whole walk that fall in the map area, however far outside it a
// line starts and ends
TEST(AutomapTest, TheLineWalkDrawsThePixelsOfTheWholeWalkInsideTheMapArea) {
    struct Line {
        const char* pName;
        int32_t x1, y1, x2, y2;
    };

    const Line LINES[] = {
        { "a point", 7, 7, 7, 7 },
        { "a tie", 0, 0, 50, 50 },
        { "a tie backwards", -10, 20, -60, -30 },
        { "shallow", -100, -3, 120, 17 },
        { "shallow backwards", 5, 5, -150, -40 },
        { "steep", 3, -70, 20, 75 },
        { "steep backwards", -2, 60, -30, -77 },
        { "across, beyond both sides", -200, 10, 300, 10 },
        { "down, beyond both sides", 40, -300, 41, 300 },
        { "corner to corner, beyond", -170, -90, 170, 90 },
        { "out through the right edge", 150, 0, 400, 1 },
        { "in through the top edge", 30, 1000, -20, 5 },
        { "wholly outside", 200, 0, 300, 50 },
        { "far beyond, shallow", -100000, -1234, 100000, 777 },
        { "far beyond, steep", -33, -100000, 41, 99999 },
        { "far beyond, steep, on the edge", -1000, -90000, 500, 90000 },
    };

    for (const uint32_t scale : { 1u, 3u }) {
        FrameBufferScope fb(scale, 0, 0x00123456);
        Scenario game(ROOM_WITH_ALCOVES);

        for (const Line& line : LINES) {
            SCOPED_TRACE(std::string(line.pName) + ", scale " + std::to_string(scale));
            const int32_t s = (int32_t) scale;
            fb.pixels.assign(fb.pixels.size(), 0x00123456);
            std::vector<uint32_t> expected = fb.pixels;
            drawReferenceLine(
                expected, scale, line.x1 * s, line.y1 * s, line.x2 * s, line.y2 * s, Video::rgba5551ToScreenCol(31));
            DrawLine(line.x1 * s, line.y1 * s, line.x2 * s, line.y2 * s, 31);

            uint32_t numDiffering = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                numDiffering += (expected[i] != fb.pixels[i]);
            }
            EXPECT_EQ(numDiffering, 0u);
        }

        // Ends at the limits of 32-bit coordinates: only what falls in the area is walked
        fb.pixels.assign(fb.pixels.size(), 0x00123456);
        DrawLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 31);
        DrawLine(INT32_MIN, 0, INT32_MAX, 1, 31);
        EXPECT_EQ(fb.pixels[(size_t) (80 * scale) * Video::gScreenWidth + 160 * scale], Video::rgba5551ToScreenCol(31));
    }
}

// At zoom 1.0 and render scale 12, far corners of a level far apart are 40,000 units from the centre, past what
// 32-bit arithmetic holds; the walls near the player still land where they are
TEST(AutomapTest, NoOverflowAtTheClosestZoomAndRenderScale12) {
    constexpr uint32_t SCALE = 12;
    FrameBufferScope fb(SCALE, 0, 0xDEADBEEF);
    Scenario game("defaults floorpic=FLOOR ceilingpic=CEIL wall=WALL\n"
                  "sector hall floor=0 ceiling=128\n  -20000 -20000\n  -20000 20000\n  20000 20000\n  20000 -20000\n"
                  "  -20000 -20000\nend\n"
                  "thing -19950 -19950 0 1\n");
    gShowAllAutomapLines = true;
    centreOn(game.player(), -19950, -19950, SCALE);
    AM_Drawer();

    const uint32_t grey = Video::rgba5551ToScreenCol(COLOR_LIGHTGREY);
    EXPECT_EQ(pixelAt(fb, SCALE, -20000, -19950, -19950, -19950), grey);
    EXPECT_EQ(pixelAt(fb, SCALE, -19950, -20000, -19950, -19950), grey);
}

// The zoom of one tick at full and half deflection, and its limits
TEST(AutomapTest, ZoomStepsAndLimits) {
    FrameBufferScope fb(2, 0);

    struct Case {
        const char* pInput;
        Fixed factor;    // The factor in 16.16, truncated
    };

    const Case CASES[] = {
        { "automap-zoom-in", 66846 },
        { "automap-zoom-out", 64250 },
        { "zoom=-0.5", 66191 },
        { "zoom=0.5", 64893 },
        { "zoom=-2", 66846 },
        { "zoom=3 automap-zoom-in", 64250 },
        { "automap-zoom-in automap-zoom-out", 65536 },
    };

    for (const Case& c : CASES) {
        SCOPED_TRACE(c.pInput);
        Scenario game(ROOM_WITH_PILLAR);
        game.play(std::string("0 automap\n2 ") + c.pInput + "\n");
        game.run(2);
        ASSERT_TRUE(game.player().isAutomapActive());
        EXPECT_EQ(gUnscaledMapScale, START_MAP_SCALE);
        game.run(1);
        EXPECT_EQ(gUnscaledMapScale, fixed16Mul(c.factor, START_MAP_SCALE));
        EXPECT_EQ(gMapScale, 2 * START_MAP_SCALE) << "the drawing scale shows the zoom a tick later";
        game.run(1);
        EXPECT_EQ(gMapScale, 2 * gUnscaledMapScale);
    }

    struct Limit {
        const char* pInput;
        Fixed limit;
    };

    const Limit LIMITS[] = {
        { "automap-zoom-in", MAXSCALES },
        { "automap-zoom-out", MINSCALES },
        { "zoom=-0.5", MAXSCALES },
        { "zoom=0.5", MINSCALES },
    };

    for (const Limit& limit : LIMITS) {
        SCOPED_TRACE(limit.pInput);
        Scenario game(ROOM_WITH_PILLAR);
        game.play(std::string("0 automap\n2-800 ") + limit.pInput + "\n");
        game.run(800);
        EXPECT_EQ(gUnscaledMapScale, limit.limit);
    }
}

// The free camera moves 32 units a tick at the start zoom while the player stands still, and the view follows the
// player again once it is switched off
TEST(AutomapTest, TheFreeCameraStepAndItsEnd) {
    FrameBufferScope fb(1, 0);
    Scenario game(ROOM_WITH_PILLAR);
    player_t& player = game.player();
    game.play("0 automap\n2 automap-free-cam\n"
              "4 forward\n5 strafe-right\n6 strafe=0.5\n7 move=0.25 turn-left\n8 backward strafe-left turn=-0.5\n"
              "10 automap-free-cam\n");
    game.run(4);
    ASSERT_TRUE(player.AutomapFlags & AF_FREE_CAM);
    EXPECT_EQ(Input::getGameActivity(), Input::GameActivity::AUTOMAP_FREE_CAMERA) << "the mouse is let go";
    const double x = units(player.automapx);
    const double y = units(player.automapy);

    struct Step {
        double dx, dy;
    };

    const Step STEPS[] = { { 0, 32 }, { 32, 0 }, { 16, 0 }, { -32, -8 }, { -32, -32 } };
    double expectedX = x, expectedY = y;

    for (const Step& step : STEPS) {
        game.run(1);
        expectedX += step.dx;
        expectedY += step.dy;
        EXPECT_EQ(units(player.automapx), expectedX);
        EXPECT_EQ(units(player.automapy), expectedY);
    }

    EXPECT_EQ(units(game.body().x), 256.0) << "the player stands still while the camera moves";
    EXPECT_EQ(units(game.body().y), 512.0);

    game.run(3);
    EXPECT_FALSE(player.AutomapFlags & AF_FREE_CAM);
    EXPECT_EQ(units(player.automapx), expectedX) << "the view comes back on the tick after";
    game.run(1);
    EXPECT_EQ(player.automapx, game.body().x);
    EXPECT_EQ(player.automapy, game.body().y);
    EXPECT_EQ(Input::getGameActivity(), Input::GameActivity::PLAYING);
}

// Drawn each tick, the free camera stops where it would show fewer than five lines; never drawn, it stops at the
// edge of the coordinates
TEST(AutomapTest, TheViewStaysOnTheMap) {
    FrameBufferScope fb(1, 0);

    {
        Scenario game(ROOM_WITH_PILLAR);
        gShowAllAutomapLines = true;
        game.play("0 automap\n2 automap-free-cam\n4-400 strafe-left\n");
        std::vector<double> xs;

        for (uint32_t tick = 0; tick < 400; ++tick) {
            game.run(1);
            AM_Drawer();
            xs.push_back(units(game.player().automapx));
        }

        EXPECT_LT(xs[100], xs[10]) << "the camera moves at first";
        EXPECT_EQ(xs[399], xs[300]) << "then stops";
        EXPECT_GT(xs[399], -4000.0);
    }

    Scenario game(ROOM_WITH_PILLAR);
    game.play("0 automap\n2 automap-free-cam\n4-1000 strafe-right automap-zoom-out\n");
    game.run(1000);
    EXPECT_EQ(game.player().automapx, FRACMAX);
}

TEST(AutomapTest, TheToggleIsRefusedWhileTheOptionsMenuIsOpen) {
    Scenario game(ROOM_WITH_PILLAR);
    game.player().AutomapFlags |= AF_OPTIONSACTIVE;
    game.play("0 automap\n");
    game.run(2);
    EXPECT_FALSE(game.player().isAutomapActive());

    game.player().AutomapFlags &= ~AF_OPTIONSACTIVE;
    game.play("0 automap\n");
    game.run(2);
    EXPECT_TRUE(game.player().isAutomapActive());

    game.play("0 automap\n");
    game.run(2);
    EXPECT_FALSE(game.player().isAutomapActive());
}
